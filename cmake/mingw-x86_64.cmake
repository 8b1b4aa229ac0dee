# 64-bit Windows (x86_64): for hosts and systems that run no 32-bit code.
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(VANTREL_TRIPLE x86_64-w64-mingw32)
set(VANTREL_WINE_ARCH win64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
