# The Qt major version and everything that depends on it, chosen in one place. The rest of the tree uses
# the versionless targets (Qt::Core, Qt::lupdate, ...), the version-free variables and targets set here.
set(HOROLAN_QT_MAJOR 5 CACHE STRING "Qt major version to build with: 5 or 6")
set_property(CACHE HOROLAN_QT_MAJOR PROPERTY STRINGS 5 6)

set(HOROLAN_QT_COMPONENTS Core Gui Widgets Network DBus Test LinguistTools)
if(HOROLAN_QT_MAJOR STREQUAL 5)
    set(HOROLAN_QT_MINIMUM 5.15)
elseif(HOROLAN_QT_MAJOR STREQUAL 6)
    set(HOROLAN_QT_MINIMUM 6.4)
else()
    message(FATAL_ERROR "HOROLAN_QT_MAJOR must be 5 or 6, not ${HOROLAN_QT_MAJOR}")
endif()

# The versionless functions (qt_add_translation, qt_add_resources) pick their major by this.
set(QT_DEFAULT_MAJOR_VERSION ${HOROLAN_QT_MAJOR})
set(HOROLAN_QT Qt${HOROLAN_QT_MAJOR})
find_package(${HOROLAN_QT} ${HOROLAN_QT_MINIMUM} REQUIRED COMPONENTS ${HOROLAN_QT_COMPONENTS})
find_package(${HOROLAN_QT}Keychain REQUIRED)
find_package(PkgConfig REQUIRED)
# The monthly report's text module (poppler) is optional: without it the report is searched in its raw
# bytes only. Debian has no poppler for Windows.
if(WIN32)
    set(HOROLAN_PDFTEXT OFF)
else()
    pkg_check_modules(HOROLAN_POPPLER REQUIRED IMPORTED_TARGET poppler-qt${HOROLAN_QT_MAJOR})
    set(HOROLAN_PDFTEXT ON)
endif()

# The host's resource compiler compresses with zstd when it can; a cross-built framework without zstd could
# not read that.
set(HOROLAN_RCC_OPTIONS)
if(CMAKE_CROSSCOMPILING)
    set(HOROLAN_RCC_OPTIONS --no-zstd)
    set(CMAKE_AUTORCC_OPTIONS --no-zstd)
endif()

# Tools without a versionless target in Qt 5.15.
set(HOROLAN_QT_RCC ${HOROLAN_QT}::rcc)
set(HOROLAN_QT_QMAKE ${HOROLAN_QT}::qmake)

# The libraries' headers carry the major in their names; sources include them through these macros.
add_library(horolan_keychain INTERFACE)
target_link_libraries(horolan_keychain INTERFACE ${HOROLAN_QT}Keychain::${HOROLAN_QT}Keychain)
target_compile_definitions(horolan_keychain INTERFACE
    HOROLAN_KEYCHAIN_HEADER="qt${HOROLAN_QT_MAJOR}keychain/keychain.h")

if(HOROLAN_PDFTEXT)
    add_library(horolan_poppler INTERFACE)
    target_link_libraries(horolan_poppler INTERFACE PkgConfig::HOROLAN_POPPLER)
    target_compile_definitions(horolan_poppler INTERFACE HOROLAN_POPPLER_HEADER="poppler-qt${HOROLAN_QT_MAJOR}.h")
endif()

message(STATUS "Building with Qt ${${HOROLAN_QT}_VERSION}")
