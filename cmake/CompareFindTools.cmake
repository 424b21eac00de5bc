# The programs a group of tests needs: each found as COMPARE_TOOL_<name>
# (non-identifier characters as "_"), and those not found listed in the
# variable named by OUT, for the message that leaves the tests out.
#   compare_find_tools(OUT tool...)
include_guard(GLOBAL)

function(compare_find_tools out)
    set(missing "")
    foreach(tool IN LISTS ARGN)
        string(MAKE_C_IDENTIFIER "COMPARE_TOOL_${tool}" variable)
        find_program(${variable} ${tool})
        if(NOT ${variable})
            list(APPEND missing ${tool})
        endif()
    endforeach()
    set(${out} "${missing}" PARENT_SCOPE)
endfunction()
