# Cross build for 64-bit Windows with Debian's MinGW-w64 (the POSIX thread model, which std::thread needs).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(HOROLAN_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${HOROLAN_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${HOROLAN_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${HOROLAN_MINGW}-windres)
# The Windows Qt and its neighbours come from CMAKE_PREFIX_PATH (or CMAKE_FIND_ROOT_PATH); the host's
# libraries and headers must never be taken.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${HOROLAN_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
