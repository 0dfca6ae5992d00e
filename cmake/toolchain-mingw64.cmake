# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (the -posix compilers, which give
# std::thread and std::mutex). scripts/build-windows.sh uses it; by hand:
#
#   cmake -S . -B build-win64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake \
#         -DJUCE_DIR=/usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5 \
#         -DCANTRELLE_MINGW_PREFIX=<prefix with static libpng and libjpeg> \
#         -DCANTRELLE_NATIVE_BUILD_DIR=<native build of this project with its generators built>

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CANTRELLE_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${CANTRELLE_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${CANTRELLE_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${CANTRELLE_MINGW_TRIPLET}-windres)

# Libraries that Debian does not package for MinGW (libpng, libjpeg) are built into a prefix of
# our own; the try_compile projects that CMake runs see the same setting.
set(CANTRELLE_MINGW_PREFIX "" CACHE PATH "Prefix holding the static MinGW builds of libpng and libjpeg")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CANTRELLE_MINGW_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${CANTRELLE_MINGW_TRIPLET})
if(CANTRELLE_MINGW_PREFIX)
    list(PREPEND CMAKE_FIND_ROOT_PATH ${CANTRELLE_MINGW_PREFIX})
endif()

# Libraries, headers and packages come from the Windows side only; programs (the build tools, and
# JUCE's juceaide) from the build machine.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# zlib from libz-mingw-w64-dev comes with an import library too: take the static one.
set(ZLIB_USE_STATIC_LIBS ON)

# Everything linked statically, so that no MinGW runtime DLL (libstdc++, libgcc, winpthread) has
# to be shipped next to the plug-ins; the plug-in DLLs without the symbol table (Windows debuggers
# do not read it, and it nearly doubles their size).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -s")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -s")
