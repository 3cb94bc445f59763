# Cross-compiling udcsplit.exe for 64-bit Windows with Debian's MinGW-w64, in its POSIX-threads
# flavour (package g++-mingw-w64-x86-64-posix), which std::thread needs.
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(UDCSPLIT_MINGW_TRIPLET x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${UDCSPLIT_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${UDCSPLIT_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${UDCSPLIT_MINGW_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${UDCSPLIT_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The programs run where no DLL of ours is: the C and C++ runtimes and winpthread go into the
# executable.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Tests and tools run the executables under Wine.
find_program(UDCSPLIT_WINE wine)
if(UDCSPLIT_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${UDCSPLIT_WINE})
endif()
