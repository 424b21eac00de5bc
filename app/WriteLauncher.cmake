# Writes the launcher entry with the program's absolute installed path, at
# install time, when the prefix is final. Run from the install script with
# COMPARE_APP_ID, COMPARE_PROGRAM, COMPARE_BINDIR, LAUNCHER_IN, LAUNCHER_OUT.
if(IS_ABSOLUTE "${COMPARE_BINDIR}")
    set(program "${COMPARE_BINDIR}/${COMPARE_PROGRAM}")
else()
    set(program "${CMAKE_INSTALL_PREFIX}/${COMPARE_BINDIR}/${COMPARE_PROGRAM}")
endif()

# A path with reserved characters is quoted as the desktop entry format
# asks: \ " ` $ escaped inside the quotes, then every \ doubled again for the
# string value itself; a % is always doubled.
set(exec "${program}")
if(exec MATCHES "[] \t\n\"'\\\\><~|&;$*?#()`[]")
    string(REGEX REPLACE "([\\\\\"`$])" "\\\\\\1" exec "${exec}")
    string(REPLACE "\\" "\\\\" exec "${exec}")
    set(exec "\"${exec}\"")
endif()
string(REPLACE "%" "%%" COMPARE_EXEC "${exec}")
configure_file("${LAUNCHER_IN}" "${LAUNCHER_OUT}" @ONLY)
