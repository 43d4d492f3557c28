set(QUIBEX_MINGW_ARCH x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-exec)
# ASLR with relocations kept and a 64-bit address range, and DEP: ld 2.40 does all
# three by default, and says so here.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -s -Wl,--dynamicbase,--nxcompat,--high-entropy-va")
