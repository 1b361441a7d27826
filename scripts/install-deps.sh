#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  # compilers and build tools
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev lld
  # tests and benchmarks (python3 runs the source-tree check among the tests)
  libgtest-dev libgmock-dev libbenchmark-dev python3
  # window, input, OpenGL (Mesa's llvmpipe serves headless runs), shaders, audio
  libsdl2-dev libgl-dev libgl1-mesa-dri libegl-mesa0 libmojoshader-dev libfaudio-dev
  # files, pictures, sound streams, network
  zlib1g-dev libjpeg62-turbo-dev libvorbis-dev libogg-dev libcurl4-openssl-dev libssl-dev
  # xWMA music tracks: decoded to PCM with libavcodec (Debian's FAudio has no WMA decoder)
  libavcodec-dev
  # the desktop portal's file chooser over D-Bus (libdbus-1), and a private bus for its tests (dbus-daemon)
  libdbus-1-dev dbus-daemon
  # the file chooser the program starts itself when no desktop portal answers (choosing a face picture or
  # a title picture in the editor): without it, or kdialog, the editor can only say that none is there
  zenity
  # the tools that render our font sets
  libfreetype-dev fonts-ipafont-gothic
  # sharing: the access token kept in the desktop's keyring (Secret Service through libsecret)
  libsecret-1-dev
  # sharing tests: a loopback HTTP/HTTPS server that checks every signed request
  libcpp-httplib-dev
  # CI's start of the built game in a real window: a virtual X display, clicks, and pictures of the window
  xvfb xdotool imagemagick
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ "${#missing[@]}" -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
