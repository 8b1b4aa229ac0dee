# Cross build for Windows with Debian's mingw-w64 (posix thread model).
# The caller sets VANTREL_TRIPLE and VANTREL_WINE_ARCH first.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${VANTREL_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VANTREL_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VANTREL_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${VANTREL_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Everything the executables need goes inside them: no MinGW DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# Test programs run under Wine, in the prefix of their own flavour.
set(CMAKE_CROSSCOMPILING_EMULATOR env VANTREL_WINE_ARCH=${VANTREL_WINE_ARCH}
    bash ${CMAKE_CURRENT_LIST_DIR}/../tools/wine.sh)
# Builds of one commit are identical wherever and whenever they are made.
set(CMAKE_PROJECT_INCLUDE ${CMAKE_CURRENT_LIST_DIR}/reproducible.cmake)
