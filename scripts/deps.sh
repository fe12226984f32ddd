#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; costs nothing when all are present.
set -euo pipefail

packages=(
  cmake ninja-build g++ ccache
  # The sanitizer build of the tests compiles with Clang, and its runtime (scripts/build.sh).
  clang libclang-rt-dev
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  # Only the sanitizer build's tests use it: they empty Qt Quick's image cache before the
  # leak check (tests/CMakeLists.txt).
  qt6-declarative-private-dev
  qt6-5compat-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-shapes qml6-module-qtquick-dialogs qml6-module-qtquick-layouts
  qml6-module-qtquick-window qml6-module-qtqml-workerscript qml6-module-qtqml
  qml6-module-qtqml-models qml6-module-qt5compat-graphicaleffects
  libgl-dev libvulkan-dev libxkbcommon-dev libbenchmark-dev
  zlib1g-dev python3
  # The captions' family, "Helvetica", is drawn with Nimbus Sans, a font of its metrics; the
  # tests of what controls draw run with it and with DejaVu Sans (tests/CMakeLists.txt).
  fonts-urw-base35 fonts-dejavu-core fontconfig
)

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
