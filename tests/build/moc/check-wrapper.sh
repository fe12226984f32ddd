#!/usr/bin/env bash
# The test programs' moc writes what the full moc writes, for files whose classes name Qt's
# enums, complete types and interfaces (tests/moc-own-headers.in says why it could differ): each
# header of the given folder.
#   check-wrapper.sh <wrapper> <moc> <folder> <include folder>...
set -u
wrapper=$1 moc=$2 inputs=$3
shift 3
includes=()
for dir in "$@"; do includes+=("-I$dir"); done
out=$(mktemp -d) || exit 1
trap 'rm -rf "$out"' EXIT
failed=0
for input in "$inputs"/*.h; do
  rm -f "$out"/*
  "$moc" "${includes[@]}" -o "$out/full.moc" "$input" || exit 1
  if ! "$wrapper" "${includes[@]}" -o "$out/wrapped.moc" "$input"; then
    echo "the test programs' moc stopped on $input, which the full moc reads"
    failed=1
  elif ! cmp -s "$out/full.moc" "$out/wrapped.moc"; then
    echo "the test programs' moc wrote other code for $input than the full moc:"
    diff "$out/full.moc" "$out/wrapped.moc" | head -20
    failed=1
  elif [ -e "$out/wrapped.moc.json" ]; then
    echo "the test programs' moc left its description of $input behind"
    failed=1
  else
    echo "same as the full moc: $input"
  fi
done
exit $failed
