#!/usr/bin/env bash
# Redraws the built-in pictures into res/images/ and rewrites the resource file
# src/app/orvane_images.qrc, the shared controls', scene and fixture editors' into
# their libraries' own resource files (src/widgets, src/scenes, src/fixtures),
# and Nimbra Remote's into res/remote/ and src/remote/nimbra_images.qrc.
# Run after changing a drawing; commit all.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build/images-tool
cmake -S tools/images -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 >/dev/null
QT_QPA_PLATFORM=offscreen "$build/DrawImages" res/images src/app/orvane_images.qrc
QT_QPA_PLATFORM=offscreen "$build/DrawRemote" res/remote src/remote/nimbra_images.qrc
echo "Pictures written to res/images/ and res/remote/"
