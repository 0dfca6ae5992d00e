#!/usr/bin/env bash
# Cross-builds the 64-bit Windows deliverables with Debian's mingw-w64 and puts them into one
# folder, ready to copy to a Windows machine:
#
#   out/windows/Cantrelle.vst3   the VST3 bundle (copy to C:\Program Files\Common Files\VST3)
#   out/windows/Cantrelle.dll    the VST 2.4 plug-in (copy to the host's VST 2 folder)
#   out/windows/Cantrelle-Host-Settings.html
#                                the help page that the plug-in opens (copy it next to Cantrelle.dll;
#                                the VST3 bundle holds its own copy)
#
# Runs unattended on Debian 12 as root (or with sudo). Everything comes from Debian: the compilers,
# zlib, and the source packages of libpng and libjpeg-turbo, which are built here as static
# libraries since Debian has no MinGW packages of them (built once, then kept in the build tree).
#
# Environment:
#   CANTRELLE_WIN64_BUILD_DIR   the cross build folder (default build-win64)
#   CANTRELLE_NATIVE_BUILD_DIR  a native build of this project whose build-time generators the
#                               cross build runs (default: one of its own, <build>/native-generators)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${CANTRELLE_WIN64_BUILD_DIR:-build-win64}
native=${CANTRELLE_NATIVE_BUILD_DIR:-$build/native-generators}
deps=$build/mingw-deps
prefix=$PWD/$deps/prefix
out=out/windows
jobs=$(nproc)
triplet=x86_64-w64-mingw32

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

scripts/install-deps.sh windows

# Adds source entries for Debian's own repositories (the same suites and components as their
# binary entries) when apt knows no source packages yet.
enable_debian_sources()
{
    if apt-cache showsrc libpng1.6 2>/dev/null | grep '^Package:' >/dev/null; then
        return
    fi

    local entries
    entries=$(
        {
            # One-line entries: "deb [options] uri suite components..."
            cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null \
                | awk '$1 == "deb" && /debian\.org/ { $1 = "deb-src"; print }'

            # deb822 stanzas with "Types: deb".
            for f in /etc/apt/sources.list.d/*.sources; do
                [ -e "$f" ] || continue
                awk '
                    function flush() {
                        if (types ~ /(^| )deb( |$)/ && uris ~ /debian\.org/ && enabled != "no")
                        {
                            n = split(uris, u, " "); m = split(suites, s, " ")
                            for (i = 1; i <= n; ++i)
                                for (j = 1; j <= m; ++j)
                                    print "deb-src" (signedby != "" ? " [signed-by=" signedby "]" : "") \
                                          " " u[i] " " s[j] " " components
                        }
                        types = uris = suites = components = signedby = enabled = ""
                    }
                    /^#/ { next }
                    /^[ \t]*$/ { flush(); next }
                    {
                        key = tolower($1); sub(/:$/, "", key)
                        value = $0; sub(/^[^:]*:[ \t]*/, "", value)
                        if (key == "types") types = value
                        else if (key == "uris") uris = value
                        else if (key == "suites") suites = value
                        else if (key == "components") components = value
                        else if (key == "signed-by") signedby = value
                        else if (key == "enabled") enabled = tolower(value)
                    }
                    END { flush() }' "$f"
            done
        } | sort -u)

    if [ -z "$entries" ]; then
        echo "No Debian repository found in apt's sources to take source packages from." >&2
        exit 1
    fi

    echo "== Enabling Debian source packages"
    echo "$entries" | $SUDO tee /etc/apt/sources.list.d/cantrelle-debian-sources.list >/dev/null
    $SUDO apt-get update -qq
}

# Builds one CMake project for Windows into the prefix.
build_dependency()
{
    local source=$1
    local name=$2
    shift 2
    cmake -S "$source" -B "$deps/build/$name" -G Ninja -Wno-dev \
          -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-mingw64.cmake" \
          -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >/dev/null
    cmake --build "$deps/build/$name" -j "$jobs" >/dev/null
    cmake --install "$deps/build/$name" >/dev/null
}

# Fetches and unpacks a Debian source package into $deps/src: the newest version that apt knows,
# or the next older one when a mirror lacks part of it.
fetch_source()
{
    local package=$1 version
    for version in $(apt-cache showsrc "$package" | awk '/^Version:/ { print $2 }' | sort -r -V -u); do
        if (cd "$deps/src" && apt-get source "$package=$version") >>"$deps/apt-source.log" 2>&1; then
            return
        fi
    done
    cat "$deps/apt-source.log" >&2
    echo "Could not fetch the source package $package." >&2
    exit 1
}

# Static libpng and libjpeg-turbo for MinGW, from Debian's source packages.
build_image_libraries()
{
    if [ -f "$prefix/.complete" ]; then
        return
    fi

    enable_debian_sources

    echo "== Building static libpng and libjpeg-turbo for Windows"
    rm -rf "$deps"
    mkdir -p "$deps/src"
    fetch_source libpng1.6
    fetch_source libjpeg-turbo

    local png jpeg
    png=$(find "$deps/src" -mindepth 1 -maxdepth 1 -type d -name 'libpng1.6-*' | head -n 1)
    jpeg=$(find "$deps/src" -mindepth 1 -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n 1)

    build_dependency "$png" libpng -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
                                   -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON
    # The headers go into a folder of their own: include/jpeglib.h is our wrapper (below).
    build_dependency "$jpeg" libjpeg -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF \
                                     -DWITH_TURBOJPEG=OFF -DCMAKE_INSTALL_INCLUDEDIR="$prefix/include/libjpeg"

    # JUCE compiles its JPEG reader with JPEG_INTERNALS, which needs jpegint.h; and it includes
    # jpeglib.h inside a namespace of its own, where `boolean` (declared globally by windows.h on
    # this platform) must be visible.
    cp "$jpeg/jpegint.h" "$prefix/include/libjpeg/"
    cat > "$prefix/include/jpeglib.h" <<'EOF'
/* Generated by scripts/build-windows.sh: libjpeg-turbo's jpeglib.h, with windows.h's global
   `boolean` made visible inside the namespace that JUCE includes this header in. */
#include "libjpeg/jpeglib.h"
typedef ::boolean boolean;
EOF
    touch "$prefix/.complete"
}

build_image_libraries

echo "== Native build of the build-time generators ($native)"
if [ ! -f "$native/CMakeCache.txt" ]; then
    cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release \
          -DCANTRELLE_BUILD_TESTS=OFF -DCANTRELLE_BUILD_PLUGINS=OFF
fi
cmake --build "$native" -j "$jobs" --target cantrelle_generators

echo "== Cross build for 64-bit Windows ($build)"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-mingw64.cmake" \
      -DJUCE_DIR=/usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5 \
      -DCANTRELLE_MINGW_PREFIX="$prefix" \
      -DCANTRELLE_NATIVE_BUILD_DIR="$(cd "$native" && pwd)"
cmake --build "$build" -j "$jobs" --target Cantrelle_VST3 Cantrelle_VST

artefacts=$build/plugin/Cantrelle_artefacts/Release
rm -rf "$out"
mkdir -p "$out"
cp -r "$artefacts/VST3/Cantrelle.vst3" "$out/"
cp "$artefacts/VST/Cantrelle.dll" "$out/"
cp "$artefacts/VST/Cantrelle-Host-Settings.html" "$out/"

echo "Windows deliverables (64-bit):"
echo "  VST3:    $out/Cantrelle.vst3"
echo "  VST 2.4: $out/Cantrelle.dll"
echo "  Help:    $out/Cantrelle-Host-Settings.html (and inside the VST3 bundle)"
