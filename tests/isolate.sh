#!/usr/bin/env bash
# Runs a program with a fresh, private home so settings, the Documents folder, data, cache,
# temporary files and the log file never touch the user's, and go with the run even when the
# program crashes; headless on the screens of screens.json (VVB_QPA_PLATFORM=xcb to watch a run).
# The one list of these folders: a test program run by hand starts itself again through here.
set -u
if [ $# -eq 0 ]; then
  echo "usage: $0 <program> [argument]..." >&2
  exit 2
fi
program=$1
shift
# The program runs inside the fresh folder: a path relative to where it was called from
# must still name it.
case $program in
  /*) ;;
  */*) program=$PWD/$program ;;
esac
# The headless screens: a desktop that holds every canvas the tests make, first, so windows open
# there, and a laptop's beside it for the tests of a screen smaller than the canvas.
screens="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/screens.json"
root=$(mktemp -d "${TMPDIR:-/tmp}/vvb-test.XXXXXX") || exit 1
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/home/Documents" "$root/config" "$root/data" "$root/cache" "$root/runtime" "$root/tmp" || exit 1
# Qt ignores a runtime folder that others may enter.
chmod 700 "$root/runtime"
export HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data" \
       XDG_CACHE_HOME="$root/cache" XDG_RUNTIME_DIR="$root/runtime" \
       XDG_DOCUMENTS_DIR="$root/home/Documents" \
       TMPDIR="$root/tmp" \
       QT_QPA_PLATFORM="${VVB_QPA_PLATFORM:-offscreen:configfile=$screens}" QT_QUICK_BACKEND=software \
       QT_LOGGING_RULES="${QT_LOGGING_RULES:-vvb.*.debug=true}" \
       VVB_ISOLATED="$root"
cd "$root" || exit 1
"$program" "$@"
