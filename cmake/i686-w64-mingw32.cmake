set(QUIBEX_MINGW_ARCH i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
# ctest runs the 32-bit test programs under Wine's 32-bit loader.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-exec --32)

# ASLR with relocations kept, and DEP: ld 2.40 does both by default, and says so here.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -s -Wl,--dynamicbase,--nxcompat")
# Every processor that runs a current Windows has SSE2; the cipher relies on it.
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
