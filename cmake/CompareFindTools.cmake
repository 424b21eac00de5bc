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

# Says that tests are left out for want of something the set-up installs
# (scripts/setup-debian). With COMPARE_REQUIRE_EVERY_TEST, where the set-up
# has run on a system of nothing but Debian's packages (a root of
# scripts/debian-root), that is an error in the set-up: the configuration
# fails. Tests left out by design (under a sanitizer, in a root) say so with
# a plain message instead.
#   compare_left_out(TEXT)
option(COMPARE_REQUIRE_EVERY_TEST "Fail where tests are left out for want of a tool the set-up installs" OFF)
function(compare_left_out text)
    if(COMPARE_REQUIRE_EVERY_TEST)
        message(SEND_ERROR "${text}: scripts/setup-debian should have installed it here")
    else()
        message(STATUS "${text}")
    endif()
endfunction()
