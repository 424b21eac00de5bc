# Debian's tools read the version and its date from debian/changelog, and
# the name and homepage from debian/upstream/metadata; the build reads
# them from CMakeLists.txt: they must agree. Run as
#   cmake -DDEBIAN=…/debian -DVERSION=… -DDATE=YYYY-MM-DD -DNAME=… -DHOMEPAGE=… -P ProductFacts.cmake
cmake_minimum_required(VERSION 3.25)
# The version and date of the first entry, as dpkg reads them.
find_program(DPKG_PARSECHANGELOG dpkg-parsechangelog REQUIRED)
foreach(field IN ITEMS Version Date)
    execute_process(COMMAND "${DPKG_PARSECHANGELOG}" -l "${DEBIAN}/changelog" -S ${field}
        OUTPUT_VARIABLE changelog_${field} OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endforeach()
set(changelog_version "${changelog_Version}")
execute_process(COMMAND date -u -d "${changelog_Date}" +%Y-%m-%d
    OUTPUT_VARIABLE changelog_date OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
if(NOT changelog_version STREQUAL VERSION OR NOT changelog_date STREQUAL DATE)
    message(FATAL_ERROR "debian/changelog says ${changelog_version} of ${changelog_date}; CMakeLists.txt says ${VERSION} of ${DATE}")
endif()
file(READ "${DEBIAN}/upstream/metadata" metadata)
foreach(field IN ITEMS "Name: ${NAME}" "Documentation: ${HOMEPAGE}")
    string(FIND "${metadata}" "\n${field}\n" at)
    if(at LESS 0)
        message(FATAL_ERROR "debian/upstream/metadata lacks \"${field}\"")
    endif()
endforeach()
message(STATUS "debian/ and CMakeLists.txt agree: ${NAME} ${VERSION} of ${DATE}, ${HOMEPAGE}")
