# Cross-builds the programs for 64-bit Windows with Debian's MinGW-w64
# (g++-mingw-w64-x86-64-posix):
#   cmake -S . -B build/windows -G Ninja -DBFM_TESTS=OFF \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# The C and C++ runtimes are linked statically, so the .exe files run on a
# bare Windows (or wine) without MinGW's DLLs beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(BFM_MINGW_PREFIX x86_64-w64-mingw32)
# The posix flavour carries the thread model that std::thread and friends need.
find_program(CMAKE_C_COMPILER NAMES ${BFM_MINGW_PREFIX}-gcc-posix ${BFM_MINGW_PREFIX}-gcc)
find_program(CMAKE_CXX_COMPILER NAMES ${BFM_MINGW_PREFIX}-g++-posix ${BFM_MINGW_PREFIX}-g++)
find_program(CMAKE_RC_COMPILER NAMES ${BFM_MINGW_PREFIX}-windres)
if(NOT CMAKE_CXX_COMPILER)
  message(FATAL_ERROR "MinGW-w64 C++ compiler not found: install g++-mingw-w64-x86-64-posix")
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${BFM_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
