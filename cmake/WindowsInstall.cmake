# The Windows installer (NSIS, through CPack): the program beside the DLLs and plugins it loads, with its
# catalogues, installed for the current user alone. Included by Install.cmake for Windows builds only.

# Beside the program, where Qt looks for its plugins first: the window system, the native style and TLS
# through Schannel. No image format plugin: every picture the program shows is a PNG, which Qt Gui reads.
set(_horolan_qt_plugins
    platforms Qt6::QWindowsIntegrationPlugin
    styles Qt6::QWindowsVistaStylePlugin
    tls Qt6::QSchannelBackendPlugin)
while(_horolan_qt_plugins)
    list(POP_FRONT _horolan_qt_plugins _folder _plugin)
    install(IMPORTED_RUNTIME_ARTIFACTS ${_plugin}
        LIBRARY DESTINATION ${HOROLAN_INSTALL_PROGRAM_DIR}/${_folder} COMPONENT horolan
        RUNTIME DESTINATION ${HOROLAN_INSTALL_PROGRAM_DIR}/${_folder} COMPONENT horolan)
endwhile()

# The DLLs these load (Qt, QtKeychain, libstdc++, libgcc, winpthread), never Windows' own.
get_target_property(_horolan_qt_core Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(_horolan_qt_bin "${_horolan_qt_core}" DIRECTORY)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
    OUTPUT_VARIABLE _horolan_libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(_horolan_gcc_dir "${_horolan_libstdcxx}" DIRECTORY)
install(CODE "
    set(HOROLAN_OBJDUMP \"${CMAKE_OBJDUMP}\")
    set(HOROLAN_STRIP \"${CMAKE_STRIP}\")
    set(HOROLAN_DLL_DIRS \"${_horolan_qt_bin};${_horolan_gcc_dir};/usr/${HOROLAN_MINGW}/lib\")
    set(HOROLAN_PROGRAM_DIR \"${HOROLAN_INSTALL_PROGRAM_DIR}\")" COMPONENT horolan)
install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/WindowsDlls.cmake COMPONENT horolan)

set(CPACK_GENERATOR NSIS)
# Our own installer script (packaging/windows/NSIS.template.in): the stock one installs for all users.
list(APPEND CMAKE_MODULE_PATH ${CMAKE_SOURCE_DIR}/packaging/windows)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Horolan)
# The key of Windows' list of installed programs; the user's settings sit beside the vendor's name instead.
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY horolan)
set(CPACK_NSIS_PACKAGE_NAME Horolan)
set(CPACK_NSIS_DISPLAY_NAME Horolan)
set(CPACK_NSIS_MUI_ICON ${CMAKE_SOURCE_DIR}/resources/horolan.ico)
set(CPACK_NSIS_MUI_UNIICON ${CMAKE_SOURCE_DIR}/resources/horolan.ico)
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
set(CPACK_NSIS_EXECUTABLE makensis)
set(CPACK_PACKAGE_FILE_NAME horolan-${PROJECT_VERSION}-windows-x86_64)
# The installer script's own values: the program and the Run value it writes (src/app/autostart_win.cpp).
set(CPACK_HOROLAN_PROGRAM horolan.exe)
set(CPACK_HOROLAN_RUN_VALUE Horolan)
