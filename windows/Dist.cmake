# Makes the Windows delivery in DIST, as a user receives it:
#   NAME/                   Compare.exe and licences\, as the zip holds them
#   NAME.zip                that folder
#   Compare-VERSION-setup.exe   the installer of the same files
#   compare-VERSION-source.tar.gz   the sources of this version (git archive)
#   qt6-base_*                      the source package of the Qt built in,
#                                   as Debian publishes it
#   SHA256SUMS              the hashes of all of them
#   NAME.buildinfo          the packages it was built with, as Debian's
#                           .buildinfo lists them, for anyone rebuilding it
# The same commit gives the same bytes, wherever and whenever it is built:
# every time written is the last commit's (SOURCE_DATE_EPOCH, when set), and
# the zip is written in a fixed order with fixed attributes. With a
# code-signing certificate (COMPARE_SIGN_PKCS12 in the environment, see
# SIGN_SCRIPT) the program, the uninstaller and the installer are signed.
# Run by the dist target with cmake -P.
cmake_minimum_required(VERSION 3.25)

foreach(variable PROGRAM SOURCE_DIR VERSION DIST NAME OBJDUMP PYTHON MAKENSIS NSIS_SCRIPT NSIS_DEFINES NSIS_FILES LICENCES
                 QT_SOURCE_PACKAGE SIGN_SCRIPT HOMEPAGE)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "Dist.cmake needs -D${variable}=...")
    endif()
endforeach()

# The time every output carries. In a git checkout git must answer: a git
# that refuses the checkout (another user's, say) would leave the delivery
# without its time and its sources.
if(EXISTS "${SOURCE_DIR}/.git")
    set(git_checkout TRUE)
else()
    set(git_checkout FALSE)
endif()
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(epoch "$ENV{SOURCE_DATE_EPOCH}")
elseif(git_checkout)
    execute_process(COMMAND git -C "${SOURCE_DIR}" log -1 --format=%ct
        OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_VARIABLE git_error RESULT_VARIABLE git_failed)
    if(git_failed)
        message(FATAL_ERROR "git cannot read ${SOURCE_DIR}: ${git_error}")
    endif()
else()
    set(epoch 0)
    message(STATUS "Not a git checkout and no SOURCE_DATE_EPOCH: the outputs carry the time 0")
endif()
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")

set(stage "${DIST}/${NAME}")
file(REMOVE_RECURSE "${stage}")
file(MAKE_DIRECTORY "${stage}")
file(COPY "${PROGRAM}" DESTINATION "${stage}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
get_filename_component(program_name "${PROGRAM}" NAME)

# One file: it may import only what every Windows has.
set(windows_dlls advapi32 authz comdlg32 d2d1 d3d9 d3d11 d3d12 dcomp dwmapi dwrite dxgi gdi32 imm32 kernel32 mpr msvcrt
                 netapi32 ntdll ole32 oleaut32 runtimeobject setupapi shcore shell32 shlwapi uiautomationcore user32 userenv
                 uxtheme version winmm ws2_32 wtsapi32)
execute_process(COMMAND "${OBJDUMP}" -p "${stage}/${program_name}" OUTPUT_VARIABLE headers COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${headers}")
set(imported "")
foreach(import IN LISTS imports)
    string(REGEX REPLACE "^DLL Name: (.+)\\.[dD][lL][lL]$" "\\1" name "${import}")
    string(STRIP "${name}" name)
    string(TOLOWER "${name}" name)
    list(APPEND imported "${name}")
    if(NOT name IN_LIST windows_dlls AND NOT name MATCHES "^api-ms-win-")
        message(FATAL_ERROR "${program_name} imports ${name}.dll, which Windows does not ship: "
                            "it would not start on its own")
    endif()
endforeach()
list(SORT imported)
list(JOIN imported ", " imported)
message(STATUS "${program_name} imports only Windows' own: ${imported}")
# And takes them from System32 alone, never from the folder it lies in.
execute_process(COMMAND "${PYTHON}" "${CMAKE_CURRENT_LIST_DIR}/load-config.py" show "${stage}/${program_name}"
    OUTPUT_VARIABLE load_flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
if(NOT load_flags STREQUAL "DependentLoadFlags 0x800")
    message(FATAL_ERROR "${program_name} may load DLLs from its own folder: ${load_flags}, "
                        "not LOAD_LIBRARY_SEARCH_SYSTEM32 (0x800)")
endif()
message(STATUS "${program_name} loads its DLLs from System32 alone")

# Signed before it is packed, so that the zip and the installer hold the
# signed program.
if(DEFINED ENV{COMPARE_SIGN_PKCS12})
    execute_process(COMMAND "${SIGN_SCRIPT}" "${stage}/${program_name}" Compare "${HOMEPAGE}" COMMAND_ERROR_IS_FATAL ANY)
    list(APPEND NSIS_DEFINES "-DSIGN=${SIGN_SCRIPT}")
else()
    message(STATUS "Unsigned: no code-signing certificate given (COMPARE_SIGN_PKCS12)")
endif()

file(MAKE_DIRECTORY "${stage}/licences")
foreach(entry IN LISTS LICENCES)
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 name)
    list(GET pair 1 path)
    file(COPY_FILE "${path}" "${stage}/licences/${name}")
endforeach()

# The installer installs exactly these files and removes exactly them again.
# Not CPack's NSIS generator: the zip needs this staged folder anyway
# (make-zip.py says why it is not CPack's), and CPack would stage a second
# copy, sign it in a script of its own and hand our installer script the
# same two lists this loop writes.
file(GLOB_RECURSE files RELATIVE "${stage}" "${stage}/*")
list(SORT files)
set(install "")
set(uninstall "")
set(folders "")
set(bytes 0)
foreach(file IN LISTS files)
    get_filename_component(folder "${file}" DIRECTORY)
    string(REPLACE "/" "\\" windows_file "${file}")
    string(REPLACE "/" "\\" windows_folder "${folder}")
    string(APPEND install "SetOutPath \"$INSTDIR\\${windows_folder}\"\nFile \"/oname=$INSTDIR\\${windows_file}\" \"${stage}/${file}\"\n")
    string(APPEND uninstall "Delete \"$INSTDIR\\${windows_file}\"\n")
    if(folder AND NOT folder IN_LIST folders)
        list(APPEND folders "${folder}")
    endif()
    file(SIZE "${stage}/${file}" size)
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
message(STATUS "Staged ${count} files, ${kilobytes} KB, in ${stage}")

# The installer keeps each file's time and the zip writes the epoch: the
# same either way.
execute_process(COMMAND touch --no-dereference "--date=@${epoch}" ${files} WORKING_DIRECTORY "${stage}"
    COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${PYTHON}" "${CMAKE_CURRENT_LIST_DIR}/make-zip.py" "${DIST}/${NAME}.zip" "${stage}"
    "${NAME}" COMMAND_ERROR_IS_FATAL ANY)

set(outputs "${NAME}.zip" "Compare-${VERSION}-setup.exe")
execute_process(COMMAND "${MAKENSIS}" -V2 -INPUTCHARSET UTF8 ${NSIS_DEFINES} "-DFILES=${NSIS_FILES}"
    "-DOUTFILE=${DIST}/Compare-${VERSION}-setup.exe" "${NSIS_SCRIPT}" COMMAND_ERROR_IS_FATAL ANY)

# The sources of exactly this program, for relinking it with another Qt (Qt
# is LGPL); git's archive is the same for the same commit.
set(source_archive "compare-${VERSION}-source.tar.gz")
file(REMOVE "${DIST}/${source_archive}")
if(git_checkout)
    execute_process(COMMAND git -C "${SOURCE_DIR}" archive --format=tar.gz "--prefix=compare-${VERSION}/"
        "--output=${DIST}/${source_archive}" HEAD ERROR_VARIABLE git_error RESULT_VARIABLE git_failed)
    if(git_failed)
        message(FATAL_ERROR "git cannot archive ${SOURCE_DIR}: ${git_error}")
    endif()
    list(APPEND outputs "${source_archive}")
    execute_process(COMMAND git -C "${SOURCE_DIR}" status --porcelain --untracked-files=no OUTPUT_VARIABLE changed)
    if(changed)
        message(WARNING "The source archive holds the last commit; the work tree has changes it does not hold")
    endif()
else()
    message(WARNING "No source archive: ${SOURCE_DIR} is not a git checkout")
endif()

# Qt's own source, as Debian publishes it, which its licence asks us to offer
# for as long as the program is given out: Debian's archive drops a version
# when a point release replaces it. Qt-source.txt names these files.
file(GLOB qt_source_files RELATIVE "${QT_SOURCE_PACKAGE}" "${QT_SOURCE_PACKAGE}/*")
if(NOT qt_source_files)
    message(FATAL_ERROR "No source package of Qt in ${QT_SOURCE_PACKAGE} (windows/qt/build-qt puts it there)")
endif()
list(SORT qt_source_files)
foreach(file IN LISTS qt_source_files)
    file(COPY_FILE "${QT_SOURCE_PACKAGE}/${file}" "${DIST}/${file}")
    list(APPEND outputs "${file}")
endforeach()

list(APPEND outputs "${NAME}/${program_name}")
set(sums "")
foreach(output IN LISTS outputs)
    file(SHA256 "${DIST}/${output}" hash)
    string(APPEND sums "${hash}  ${output}\n")
endforeach()
file(WRITE "${DIST}/SHA256SUMS" "${sums}")
message(STATUS "In ${DIST}:\n${sums}")

# What it was built with: the same packages give the same bytes. The Qt
# built into the program is that of Debian's qt6-base source the host's Qt
# tools come from (windows/qt/build-qt).
find_program(dpkg_query dpkg-query)
if(dpkg_query)
    execute_process(COMMAND "${dpkg_query}" -W "-f=\${source:Version}" qt6-base-dev-tools OUTPUT_VARIABLE qt_source)
    execute_process(COMMAND "${dpkg_query}" -W "-f=\${db:Status-Abbrev} \${Package} (= \${Version})\n"
        OUTPUT_VARIABLE installed COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "(^|\n)ii  [^\n]+" installed "${installed}")
    list(TRANSFORM installed REPLACE "^\n?ii  " " ")
    list(SORT installed)
    list(JOIN installed ",\n" installed)
    execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE architecture OUTPUT_STRIP_TRAILING_WHITESPACE)
    file(READ /etc/debian_version debian_version)
    string(STRIP "${debian_version}" debian_version)
    file(WRITE "${DIST}/${NAME}.buildinfo"
        "Format: 1.0\nSource: compare\nVersion: ${VERSION}\nBuild-Origin: Debian ${debian_version}\n"
        "Build-Architecture: ${architecture}\nQt-Source: qt6-base (= ${qt_source})\n"
        "Installed-Build-Depends:\n${installed}\n")
else()
    message(STATUS "No record of the packages built with: not a Debian system")
endif()
