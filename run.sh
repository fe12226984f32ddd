#!/usr/bin/env bash
# Installs what is missing, builds, and starts the editor (arguments are passed on).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
build_dir=${VVB_BUILD_DIR:-build}
if [ ! -x "$build_dir/viviza-builder" ]; then
  echo "run.sh: building the editor in $build_dir before its first start;"
  echo "run.sh: a first build takes about five minutes, later ones only what changed."
fi
./scripts/build.sh --target viviza-builder
exec "$build_dir/viviza-builder" "$@"
