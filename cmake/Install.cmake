# Install layout, desktop integration and the Debian package. Only the program is installed (component
# "horolan"); the stand-in, tests, benchmarks and fuzzers never are.
include(GNUInstallDirs)

# The program loads the framework's catalogues from applicationDirPath()/translations. On Linux the
# executable therefore lives in a private directory next to its catalogues and bin/ holds a relative
# symlink to it: applicationDirPath() comes from /proc/self/exe, which the kernel resolves past the link.
# On Windows everything sits in the one install folder, as Windows programs do.
if(WIN32)
    set(HOROLAN_INSTALL_PROGRAM_DIR .)
elseif(APPLE)
    set(HOROLAN_INSTALL_PROGRAM_DIR ${CMAKE_INSTALL_BINDIR})
else()
    set(HOROLAN_INSTALL_PROGRAM_DIR lib/horolan)
endif()

# Framework catalogues, made as windeployqt does: one qt_<lang>.qm from the module catalogues the program
# uses. The distribution's qt_de.qm is only a list of dependencies (Script, Multimedia, XmlPatterns too)
# and fails to load when any of them is missing.
# Every interface language but English, whose texts the framework has built in.
set(HOROLAN_QT_LANGUAGES ${HOROLAN_LANGUAGES})
list(REMOVE_ITEM HOROLAN_QT_LANGUAGES en)
if(CMAKE_CROSSCOMPILING)
    # A cross-built framework comes without catalogues: the host's are the same texts.
    set(_horolan_qt_translations /usr/share/qt${HOROLAN_QT_MAJOR}/translations)
else()
    get_target_property(_horolan_qmake ${HOROLAN_QT_QMAKE} IMPORTED_LOCATION)
    execute_process(COMMAND ${_horolan_qmake} -query QT_INSTALL_TRANSLATIONS
        OUTPUT_VARIABLE _horolan_qt_translations OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
set(HOROLAN_QT_TRANSLATIONS_DIR "${_horolan_qt_translations}"
    CACHE PATH "Directory holding the framework's qtbase_<lang>.qm catalogues")

set(_horolan_qt_qm)
# The languages whose framework catalogue is made and installed (the install test expects exactly these).
set(HOROLAN_QT_MADE_LANGUAGES)
foreach(lang IN LISTS HOROLAN_QT_LANGUAGES)
    set(_src ${HOROLAN_QT_TRANSLATIONS_DIR}/qtbase_${lang}.qm)
    if(NOT EXISTS ${_src})
        message(WARNING "${_src} not found (Debian: qttranslations5-l10n, qt6-translations-l10n): the framework's own texts stay English")
        continue()
    endif()
    set(_out ${CMAKE_BINARY_DIR}/qt-translations/qt_${lang}.qm)
    add_custom_command(OUTPUT ${_out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/qt-translations
        COMMAND Qt::lconvert -o ${_out} ${_src}
        DEPENDS ${_src}
        COMMENT "Framework catalogue qt_${lang}.qm")
    list(APPEND _horolan_qt_qm ${_out})
    list(APPEND HOROLAN_QT_MADE_LANGUAGES ${lang})
endforeach()

# A copy beside the built executable too, so a run from the build tree gets the same texts (built after
# the program, as the target names its directory).
if(_horolan_qt_qm)
    add_custom_target(horolan_qt_translations ALL
        COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:horolan>/translations
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_horolan_qt_qm} $<TARGET_FILE_DIR:horolan>/translations/
        DEPENDS ${_horolan_qt_qm}
        VERBATIM)
endif()

install(TARGETS horolan RUNTIME DESTINATION ${HOROLAN_INSTALL_PROGRAM_DIR} COMPONENT horolan)
# The modules the program loads late, in a folder of their own beside it (a shared object right in
# lib/horolan would make the package run ldconfig for a library nobody links).
if(HOROLAN_MODULES)
    install(TARGETS ${HOROLAN_MODULES} LIBRARY DESTINATION ${HOROLAN_INSTALL_PROGRAM_DIR}/modules COMPONENT horolan)
endif()
install(FILES ${_horolan_qt_qm} DESTINATION ${HOROLAN_INSTALL_PROGRAM_DIR}/translations COMPONENT horolan)

if(UNIX AND NOT APPLE)
    file(RELATIVE_PATH _horolan_link_target /usr/${CMAKE_INSTALL_BINDIR} /usr/${HOROLAN_INSTALL_PROGRAM_DIR}/horolan)
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
    file(CREATE_LINK ${_horolan_link_target} ${CMAKE_BINARY_DIR}/packaging/horolan SYMBOLIC)
    install(FILES ${CMAKE_BINARY_DIR}/packaging/horolan DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT horolan)

    # The desktop entry and the metainfo, the latter with the release filled in, side by side in the build
    # tree, where the metadata test validates them as installed.
    set(HOROLAN_APPSTREAM_ID example.ostrel_software.horolan)
    configure_file(${CMAKE_SOURCE_DIR}/packaging/${HOROLAN_APPSTREAM_ID}.desktop
        ${CMAKE_BINARY_DIR}/packaging/${HOROLAN_APPSTREAM_ID}.desktop
        COPYONLY)
    configure_file(${CMAKE_SOURCE_DIR}/packaging/${HOROLAN_APPSTREAM_ID}.metainfo.xml
        ${CMAKE_BINARY_DIR}/packaging/${HOROLAN_APPSTREAM_ID}.metainfo.xml @ONLY)
    install(FILES ${CMAKE_BINARY_DIR}/packaging/${HOROLAN_APPSTREAM_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT horolan)
    install(FILES ${CMAKE_BINARY_DIR}/packaging/${HOROLAN_APPSTREAM_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT horolan)

    # The icon in the sizes desktops use and as SVG, all drawn by scripts/draw-images from one painting.
    set(HOROLAN_ICON_SIZES 48 64 128 256)
    foreach(_size IN LISTS HOROLAN_ICON_SIZES)
        install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/horolan-${_size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps RENAME horolan.png
            COMPONENT horolan)
    endforeach()
    install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/horolan.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT horolan)

    # What Debian asks of a package: a machine-readable copyright that points at the system's copy of the
    # licence, a changelog and a manual page (both compressed without a time stamp, so builds repeat), and
    # the overrides for the server's own spellings that the program shows verbatim.
    # The package's own revision: a package of an upstream release, with a Debian changelog of its own.
    set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
    install(FILES ${CMAKE_SOURCE_DIR}/packaging/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR}
        COMPONENT horolan)
    execute_process(COMMAND date -u -R -d ${HOROLAN_RELEASE_DATE}
        OUTPUT_VARIABLE HOROLAN_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE)
    configure_file(${CMAKE_SOURCE_DIR}/packaging/debian/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog.Debian
        @ONLY)
    configure_file(${CMAKE_SOURCE_DIR}/packaging/debian/horolan.1 ${CMAKE_BINARY_DIR}/packaging/horolan.1 @ONLY)
    find_program(HOROLAN_GZIP gzip REQUIRED)
    set(_horolan_gz)
    foreach(_doc changelog.Debian horolan.1)
        add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/${_doc}.gz
            COMMAND ${HOROLAN_GZIP} -9 -n -c ${CMAKE_BINARY_DIR}/packaging/${_doc} > ${CMAKE_BINARY_DIR}/packaging/${_doc}.gz
            DEPENDS ${CMAKE_BINARY_DIR}/packaging/${_doc}
            COMMENT "Compressing ${_doc}")
        list(APPEND _horolan_gz ${CMAKE_BINARY_DIR}/packaging/${_doc}.gz)
    endforeach()
    add_custom_target(horolan_package_docs ALL DEPENDS ${_horolan_gz})
    install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DOCDIR}
        COMPONENT horolan)
    install(FILES ${CMAKE_BINARY_DIR}/packaging/horolan.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT horolan)
    install(FILES ${CMAKE_SOURCE_DIR}/packaging/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME horolan COMPONENT horolan)
endif()

set(CPACK_PACKAGE_NAME horolan)
set(CPACK_PACKAGE_VENDOR "ostrel-software")
set(CPACK_PACKAGE_CONTACT "ostrel-software <horolan@ostrel-software.example>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://ostrel-software.example/horolan/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop client for the evoApps time recording server")
# Wrapped as Debian's control files want it (CPack indents every line).
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Horolan signs in to an evoApps server with the user's web credentials and\n"
    "works on one day at a time: clocking in and out, switching between projects,\n"
    "posting working time to projects, subprojects and work packages, and showing\n"
    "the flexitime balance and holidays from the monthly report.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_STRIP_FILES ON)
# Only the program's component, whatever else the tree may install.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};horolan;/")

if(WIN32)
    include(cmake/WindowsInstall.cmake)
else()
    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION utils)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    # Dependencies come from the shared libraries the executable links (dpkg-shlibdeps).
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    # A Secret Service provider keeps the password in the desktop's keyring; without one it is encrypted.
    set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gnome-keyring")
    # Installed-Size as dpkg counts it (CPack counts the bin link as a second copy of the program).
    set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/DebInstalledSize.cmake)
endif()
include(CPack)
