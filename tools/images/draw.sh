#!/usr/bin/env bash
# Redraws the built-in pictures into res/images/ and rewrites the resource file
# src/app/orvane_images.qrc (and src/app/widgets/widgets_images.qrc for the
# shared controls). Run after changing DrawImages.cpp; commit both.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build/images-tool
cmake -S tools/images -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 >/dev/null
QT_QPA_PLATFORM=offscreen "$build/DrawImages" res/images src/app/orvane_images.qrc
echo "Pictures written to res/images/"
