# 32-bit Windows (i686): the release flavour.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(VANTREL_TRIPLE i686-w64-mingw32)
set(VANTREL_WINE_ARCH win32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
