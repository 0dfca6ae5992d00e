#!/usr/bin/env bash
# Builds both plug-ins in Release and installs them where Linux hosts look for them.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCANTRELLE_BUILD_TESTS=OFF
cmake --build build-release --target Cantrelle_VST3 Cantrelle_VST

artefacts=build-release/plugin/Cantrelle_artefacts/Release
mkdir -p "$HOME/.vst3" "$HOME/.vst"
rm -rf "$HOME/.vst3/Cantrelle.vst3"
cp -r "$artefacts/VST3/Cantrelle.vst3" "$HOME/.vst3/"
cp "$artefacts/VST/Cantrelle.so" "$HOME/.vst/Cantrelle.so"
# The help page that the plug-in's connection check opens (the VST3 bundle holds its own copy).
cp "$artefacts/VST/Cantrelle-Host-Settings.html" "$HOME/.vst/"

echo "Installed:"
echo "  VST3:    $HOME/.vst3/Cantrelle.vst3"
echo "  VST 2.4: $HOME/.vst/Cantrelle.so"
echo "  Help:    $HOME/.vst/Cantrelle-Host-Settings.html (and inside the VST3 bundle)"
