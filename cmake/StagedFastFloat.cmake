# fast_float for a cross build: headers only, but its Debian package config
# names /usr/include, which would put the host's C library in front of the
# target's. Its headers are staged on their own and found from there.
include_guard(GLOBAL)
set(COMPARE_FAST_FLOAT_HEADERS /usr/include/fast_float CACHE PATH "fast_float's header folder")
set(staged "${CMAKE_BINARY_DIR}/staged-fast-float")
file(COPY "${COMPARE_FAST_FLOAT_HEADERS}" DESTINATION "${staged}/include")
file(WRITE "${staged}/FastFloatConfig.cmake" "
if(NOT TARGET FastFloat::fast_float)
    add_library(FastFloat::fast_float INTERFACE IMPORTED)
    set_target_properties(FastFloat::fast_float PROPERTIES INTERFACE_INCLUDE_DIRECTORIES \"${staged}/include\")
endif()
")
set(FastFloat_DIR "${staged}" CACHE PATH "" FORCE)
