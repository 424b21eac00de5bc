# How Qt for Windows is configured: the modules and plugins Compare and its
# tests use (Core, Gui, Widgets, Test; the windows platform; the Windows 11
# and Vista styles), with only the features they reach, as
# static libraries. Read with cmake -C by windows/qt/build-qt; a change here
# builds Qt again. Qt's sources are not changed: a feature that Qt's own
# sources reach without asking whether it is built stays on, and says so.
set(CMAKE_BUILD_TYPE Release CACHE STRING "")
# Linked into the program, which is then one file that needs only Windows'
# own DLLs.
set(BUILD_SHARED_LIBS OFF CACHE BOOL "")
# Every function and datum in a section of its own, so that a program's link
# (--gc-sections) keeps only what it reaches; the work folder's path, which
# names the cache, written as the fixed one build-qt gives
# (COMPARE_QT_BUILT_AT, FOLDER=FIXED).
set(CMAKE_C_FLAGS "-ffunction-sections -fdata-sections -ffile-prefix-map=${COMPARE_QT_BUILT_AT}" CACHE STRING "")
set(CMAKE_CXX_FLAGS "-ffunction-sections -fdata-sections -ffile-prefix-map=${COMPARE_QT_BUILT_AT}" CACHE STRING "")
set(QT_BUILD_EXAMPLES OFF CACHE BOOL "")
set(QT_BUILD_TESTS OFF CACHE BOOL "")
set(QT_BUILD_BENCHMARKS OFF CACHE BOOL "")
# No bill of materials of Qt's own (SPDX): the delivery's .buildinfo names
# every package that built it.
set(QT_GENERATE_SBOM OFF CACHE BOOL "")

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

# What the program, its tests and the styles it draws with do not reach. A
# static link keeps only what is reachable, but a style, a platform theme or
# a metaobject reaches much: each of these takes code out of Compare.exe, and
# its compilation out of the build.
foreach(feature
        # Widgets the window and its box do not show.
        calendarwidget columnview datawidgetmapper datetimeedit dial dockwidget fontcombobox
        keysequenceedit lcdnumber listwidget mdiarea menubar scroller sizegrip
        splashscreen splitter statusbar tablewidget textbrowser toolbox
        treewidget undoview rubberband syntaxhighlighter completer fscompleter
        # Dialogs it never opens.
        colordialog errormessage filedialog fontdialog progressdialog wizard
        # The HTML reader, effects, tips: it shows no rich text and no tips.
        texthtmlparser effects statustip whatsthis
        # Documents, pictures and files it neither reads nor writes.
        textmarkdownreader textmarkdownwriter textodfwriter pdf picture movie
        imageformat_ppm imageformat_xbm desktopservices filesystemmodel filesystemwatcher
        mimetype xmlstream
        # FreeType: the windows platform draws text with Windows' own font
        # engines. (Without it Qt builds no offscreen platform, which no
        # program here uses on Windows.)
        freetype
        # The Fusion style: on Windows, Qt takes Windows' own.
        style-fusion
        # Desktop services a one-window calculator has no use for.
        systemtrayicon sessionmanager gestures undocommand undostack undogroup translation
        # Models and dates beyond what the kept widgets need.
        sortfilterproxymodel identityproxymodel transposeproxymodel concatenatetablesproxymodel
        stringlistmodel datetimeparser timezone hijricalendar islamiccivilcalendar jalalicalendar
        # Painting in 16 bits and in floating point per channel: windows,
        # their backing stores and the icons are 8-bit ARGB.
        raster-64bit raster-fp
        # Image extras nothing here calls: masks guessed from a picture, the
        # text chunks of image files.
        image_heuristic_mask image_text imageio-text-loading
        # Memory and semaphores shared between processes, and the
        # permissions of mobile and macOS systems.
        sharedmemory systemsemaphore permissions
        # SHA-3 unrolled for speed: the Direct3D back end hashes a few
        # shaders with it, once.
        sha3-fast)
    # Qt's names for them have dashes where its settings have underscores.
    string(REPLACE "-" "_" feature "${feature}")
    set(FEATURE_${feature} OFF CACHE BOOL "")
endforeach()

# Kept on purpose, and said so, so that the configuration stops if one of
# them is lost to the list above.
foreach(feature
        # What users of the window rely on: reading it out (UI Automation),
        # the edit menu and clipboard of the boxes, dragging text into them,
        # input methods, the keyboard's shortcuts, and sharp text at any scale.
        accessibility clipboard contextmenu menu action draganddrop im shortcut highdpiscaling
        validator wheelevent cursor
        # The Windows 11 and Windows 10 (Vista) looks, light and dark.
        style-windows style-windowsvista style-windows11
        # Named by the Windows styles' own sources, which do not build without
        # them (they look widgets up by class).
        combobox commandlinkbutton graphicsview graphicseffect inputdialog itemviews listview
        messagebox radiobutton tableview textedit treeview progressbar tabbar tabwidget toolbar
        mainwindow
        # Tooltips, which the program shows none of: from Qt 6.11 on, the
        # widgets' and the style sheets' sources use the tooltip label outside
        # the feature's guards (13 KB of Compare.exe with Qt 6.8).
        tooltip
        # Style sheets, which the program sets none of, and the CSS reader
        # under them: the Windows 11 style asks the application for its sheet.
        style-stylesheet cssparser
        # The widgets the program shows: the form, and the error box with its
        # scrolling message (a scroll bar is a slider).
        groupbox label lineedit pushbutton dialog scrollarea scrollbar slider
        # Reading the command line; the application tests' runs of the
        # program; the registry, through which the windows platform reads
        # the screens' settings.
        commandlineparser process settings
        # Regular expressions: Qt 6.8 does not configure without PCRE2 (and
        # from Qt 6.11 the feature is always on). The program uses none, so
        # a link keeps only what Qt itself reaches.
        regularexpression
        # Complex scripts in the boxes and the message (Arabic, Hebrew,
        # Indic), and the PNG icons.
        harfbuzz png)
    string(REPLACE "-" "_" feature "${feature}")
    set(FEATURE_${feature} ON CACHE BOOL "")
endforeach()

# Smaller code: Qt's -Os. Faster to build: Qt's sources compiled in batches
# (a unity build), which gives the same bytes from build to build.
set(FEATURE_optimize_size ON CACHE BOOL "")
set(QT_UNITY_BUILD ON CACHE BOOL "")

# Bundled, so a program needs nothing of MinGW's but its runtime.
foreach(library zlib png freetype harfbuzz pcre2 doubleconversion jpeg)
    set(FEATURE_system_${library} OFF CACHE BOOL "")
endforeach()

# Were the MIME database built (mimetype), QtCore would carry it gzipped.
# CMake's own archiving writes the time of the build into the gzip header,
# and with it into every program; `gzip -n` leaves it out, so that Qt built
# anywhere, at any time, gives the same bytes.
set(QT_AVOID_CMAKE_ARCHIVING_API ON CACHE BOOL "")
