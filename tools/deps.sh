#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need,
# only those still missing. Waits for another apt run to let go of the lock.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qtbase5-dev qtbase5-dev-tools qtmultimedia5-dev libqt5svg5-dev
    qttranslations5-l10n           # Qt's own buttons and file dialogs in the program's language
    libavformat-dev libavcodec-dev libavutil-dev libswresample-dev libswscale-dev
    librtmidi-dev libmbedtls-dev libftdi1-dev zlib1g-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev
    iproute2 util-linux umockdev libumockdev-dev
    imagemagick fonts-liberation   # the GIF effect folders are drawn at build time; text tests draw "Arial" with Liberation
    fonts-wqy-microhei             # Chinese, Korean and Japanese letters, so the windows are checked in those languages
    ffmpeg                         # the media tests make their clips with it
)
# The run list also carries a virtual display for screenshots of the windows (tools/images/shoot.sh)
# and the Liberation fonts that stand in for "Arial" in them.
if [ "${1:-}" = "--run" ]; then packages+=(libqt5multimedia5-plugins xvfb xauth fonts-liberation xdotool); fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
    --no-install-recommends "${missing[@]}"
