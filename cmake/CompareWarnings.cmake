# The project's warnings, for every target of it: linked privately as
# Compare::warnings. Included by each project that builds our sources (the
# whole program, the fuzzer, the core on Windows); core/ built on its own
# does without.
include_guard(GLOBAL)
add_library(compare_warnings INTERFACE)
add_library(Compare::warnings ALIAS compare_warnings)
if(MSVC)
    target_compile_options(compare_warnings INTERFACE /W4 /utf-8) # sources are UTF-8
else()
    target_compile_options(compare_warnings INTERFACE -Wall -Wextra -Wpedantic)
endif()
