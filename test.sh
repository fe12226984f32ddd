#!/usr/bin/env bash
# Installs what is missing, checks that a fresh clone builds and starts the editor, builds the
# tests once, under AddressSanitizer and UndefinedBehaviorSanitizer, and runs every test
# there: any finding fails the test that ran into it.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
jobs=$(nproc)

# A checkout that is itself a fresh clone (CI's) is checked where it stands, in the build the
# tests need anyway: a clone of it would compile everything a second time.
build_dir=${VVB_TEST_BUILD_DIR:-build-asan}
if ./scripts/is-fresh-clone.sh; then
  # The batches name their sources by absolute path, so a clone in a folder of its own finds
  # nothing of theirs in the compiler cache: it would only store, at a tenth more each.
  VVB_BUILD_DIR=$build_dir VVB_SANITIZE=ON VVB_CCACHE=OFF ./scripts/build.sh
  ./scripts/check-fresh-clone.sh "$build_dir"
else
  ./scripts/check-fresh-clone.sh
  VVB_BUILD_DIR=$build_dir VVB_SANITIZE=ON ./scripts/build.sh
fi
# Freed memory waits in a quarantine of 64 MB, not 256, before it is used again: a use after
# free is still caught across far more than a test frees between two steps, and a test of the
# canvas touches half the fresh pages (each one a fault, most of the suite's system time).
quarantine=quarantine_size_mb=64
# Free memory stays with the allocator rather than going back to the system every few seconds:
# each page given back faults in again at its next use, and beside other processes the faults
# and the flushes of the address space that give it back cost a fifth of a canvas test's time.
keep=allocator_release_to_os_interval_ms=-1
# Allocation stacks follow frame pointers: Qt's libraries keep none, so a stack ends at the
# first of Qt's frames, yet every allocation of ours is named by its own frames. The slow
# unwinder would reach Qt's callers too, at two and a half times the run; nothing the tests
# leave needs them: the test programs free Qt Quick's image cache before they end, so no
# leak is suppressed (tests/lsan.supp is for the editor run by hand).
if grep -qx 'VVB_PURGE_IMAGE_CACHE:INTERNAL=ON' "$build_dir/CMakeCache.txt"; then
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1:$quarantine:$keep}
else
  # Where they cannot (tests/CMakeLists.txt says when), the cache's own allocations are
  # suppressed, and only the slow unwinder reaches the frames of Qt's that name them.
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1:fast_unwind_on_malloc=0:malloc_context_size=10:$quarantine:$keep}
  export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan-image-cache.supp:print_suppressions=0}
fi
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Many tests wait on timers, sockets and other processes for most of their time (the online
# tests on polls a second apart and reconnects): twice as many at once as there are cores
# keeps the cores busy while they wait.
(cd "$build_dir" && ctest --output-on-failure -j"$((jobs * 2))")
