# How Qt for Windows is configured: the modules and plugins Compare and its
# tests use (Core, Gui, Widgets, Test; the windows and offscreen platforms;
# the Vista style), as static libraries, and nothing else. Read with cmake -C
# by windows/build-qt; a change here builds Qt again.
set(CMAKE_BUILD_TYPE Release CACHE STRING "")
# Linked into the program, which is then one file that needs only Windows'
# own DLLs.
set(BUILD_SHARED_LIBS OFF CACHE BOOL "")
# Every function and datum in a section of its own, so that a program's link
# (--gc-sections) keeps only what it reaches.
set(CMAKE_C_FLAGS "-ffunction-sections -fdata-sections" CACHE STRING "")
set(CMAKE_CXX_FLAGS "-ffunction-sections -fdata-sections" CACHE STRING "")
set(QT_BUILD_EXAMPLES OFF CACHE BOOL "")
set(QT_BUILD_TESTS OFF CACHE BOOL "")
set(QT_BUILD_BENCHMARKS OFF CACHE BOOL "")

# No OpenGL at all: widgets paint in software. Said as the configure option
# as well, and with dynamic OpenGL loading off, which the windows plugin
# would otherwise still compile in (and fail to).
set(INPUT_opengl no CACHE STRING "")

# DirectWrite and Direct2D stay on, as Qt builds them for MinGW by default:
# Qt 6.8's font database for Windows does not build without them.
foreach(feature sql network dbus xml printsupport concurrent opengl dynamicgl vulkan
                tabletevent jpeg gif ico)
    set(FEATURE_${feature} OFF CACHE BOOL "")
endforeach()

# Bundled, so a program needs nothing of MinGW's but its runtime.
foreach(library zlib png freetype harfbuzz pcre2 doubleconversion jpeg)
    set(FEATURE_system_${library} OFF CACHE BOOL "")
endforeach()

# QtCore carries the MIME database gzipped. CMake's own archiving writes the
# time of the build into the gzip header, and with it into every program;
# `gzip -n` leaves it out, so that Qt built anywhere, at any time, gives the
# same bytes.
set(QT_AVOID_CMAKE_ARCHIVING_API ON CACHE BOOL "")
