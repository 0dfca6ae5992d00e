#!/usr/bin/env bash
# Installs the Debian packages that building and testing Cantrelle needs (Debian 12, as root).
# With the argument `windows`, also what the 64-bit Windows cross build and its test under Wine
# need (scripts/build-windows.sh).
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config ccache patch
    juce-modules-source fst-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev
    xvfb xauth x11-apps x11-utils imagemagick fonts-liberation
    libasound2-dev libfreetype-dev libpng-dev libjpeg-dev libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev
    libxtst-dev libx11-xcb-dev libxcb1-dev
    # what the prebuilt plug-in validators run on (scripts/validate-plugins.sh)
    libflac12 libvorbisenc2 libvorbisfile3 libjpeg62-turbo
)

if [ "${1:-}" = "windows" ]; then
    packages+=(mingw-w64 libz-mingw-w64-dev wine64 dpkg-dev)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
