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
# Each command started here costs a process (tens of milliseconds under the sanitizers' load,
# at every one of the suite's hundreds of runs): the script starts only the folders' mkdir,
# the program and the clean-up.
here=${BASH_SOURCE[0]%/*}
[ "$here" = "${BASH_SOURCE[0]}" ] && here=.
case $here in
  /*) ;;
  *) here=$PWD/$here ;;
esac
screens=$here/screens.json
# Folders no one else may enter (Qt ignores a runtime folder that others may), made by this
# run alone: mkdir fails on a name that exists, even as a link, and another name is tried.
for attempt in 1 2 3 4 5 6 7 8; do
  root=${TMPDIR:-/tmp}/vvb-test.$$.$RANDOM$RANDOM
  if mkdir -m 700 "$root" "$root/home" "$root/home/Documents" "$root/config" "$root/data" \
           "$root/cache" "$root/runtime" "$root/tmp" 2>/dev/null; then
    break
  fi
  root=
done
if [ -z "$root" ]; then
  echo "$0: cannot make a folder for the run in ${TMPDIR:-/tmp}" >&2
  exit 1
fi
trap 'rm -rf "$root"' EXIT
export HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data" \
       XDG_CACHE_HOME="$root/cache" XDG_RUNTIME_DIR="$root/runtime" \
       XDG_DOCUMENTS_DIR="$root/home/Documents" \
       TMPDIR="$root/tmp" \
       QT_QPA_PLATFORM="${VVB_QPA_PLATFORM:-offscreen:configfile=$screens}" QT_QUICK_BACKEND=software \
       QT_LOGGING_RULES="${QT_LOGGING_RULES:-vvb.*.debug=true}" \
       VVB_ISOLATED="$root"
cd "$root" || exit 1
"$program" "$@"
