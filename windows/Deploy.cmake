# Stages Compare for Windows as a user receives it: the program, the DLLs it
# loads (found by reading the import tables, so exactly those), Qt's
# plugins, and every licence that comes with them. Also writes, for the
# installer, the list of files to install and remove and their total size.
# Run by the dist target with cmake -P.
cmake_minimum_required(VERSION 3.25)

foreach(variable PROGRAM STAGE QT_PLUGINS PLUGINS SEARCH_DIRS OBJDUMP LICENCES NSIS_FILES)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "Deploy.cmake needs -D${variable}=...")
    endif()
endforeach()

file(REMOVE_RECURSE "${STAGE}")
file(MAKE_DIRECTORY "${STAGE}")
file(COPY "${PROGRAM}" DESTINATION "${STAGE}")
get_filename_component(program_name "${PROGRAM}" NAME)

set(modules "")
foreach(plugin IN LISTS PLUGINS)
    get_filename_component(folder "${plugin}" DIRECTORY)
    file(COPY "${QT_PLUGINS}/${plugin}" DESTINATION "${STAGE}/${folder}")
    list(APPEND modules "${STAGE}/${plugin}")
endforeach()

set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND "${OBJDUMP}")
file(GET_RUNTIME_DEPENDENCIES
    EXECUTABLES "${STAGE}/${program_name}"
    MODULES ${modules}
    DIRECTORIES ${SEARCH_DIRS}
    RESOLVED_DEPENDENCIES_VAR resolved
    UNRESOLVED_DEPENDENCIES_VAR unresolved
    # Windows' own API sets are never files of their own.
    PRE_EXCLUDE_REGEXES "^api-ms-" "^ext-ms-")
file(COPY ${resolved} DESTINATION "${STAGE}")
# What is left unresolved is Windows' own (KERNEL32.dll, USER32.dll...):
# none of it may be a file of Qt's or MinGW's, which would be missing.
foreach(dll IN LISTS unresolved)
    if(dll MATCHES "^(Qt6|lib)")
        message(FATAL_ERROR "${dll} is needed but was not found in ${SEARCH_DIRS}")
    endif()
endforeach()

file(MAKE_DIRECTORY "${STAGE}/licences")
foreach(entry IN LISTS LICENCES)
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 name)
    list(GET pair 1 path)
    file(COPY_FILE "${path}" "${STAGE}/licences/${name}")
endforeach()

# The installer installs exactly these files and removes exactly them again.
file(GLOB_RECURSE files RELATIVE "${STAGE}" "${STAGE}/*")
list(SORT files)
set(install "")
set(uninstall "")
set(folders "")
set(bytes 0)
foreach(file IN LISTS files)
    get_filename_component(folder "${file}" DIRECTORY)
    string(REPLACE "/" "\\" windows_file "${file}")
    string(REPLACE "/" "\\" windows_folder "${folder}")
    string(APPEND install "SetOutPath \"$INSTDIR\\${windows_folder}\"\nFile \"/oname=$INSTDIR\\${windows_file}\" \"${STAGE}/${file}\"\n")
    string(APPEND uninstall "Delete \"$INSTDIR\\${windows_file}\"\n")
    if(folder AND NOT folder IN_LIST folders)
        list(APPEND folders "${folder}")
    endif()
    file(SIZE "${STAGE}/${file}" size)
    math(EXPR bytes "${bytes} + ${size}")
endforeach()
list(SORT folders ORDER DESCENDING) # deepest first
foreach(folder IN LISTS folders)
    string(REPLACE "/" "\\" windows_folder "${folder}")
    string(APPEND uninstall "RMDir \"$INSTDIR\\${windows_folder}\"\n")
endforeach()
math(EXPR kilobytes "(${bytes} + 1023) / 1024")
file(WRITE "${NSIS_FILES}" "!macro InstallFiles\n${install}!macroend\n!macro RemoveFiles\n${uninstall}!macroend\n"
    "!define INSTALLED_SIZE_KB ${kilobytes}\n")
list(LENGTH files count)
message(STATUS "Staged ${count} files, ${kilobytes} KB, in ${STAGE}")
