#!/usr/bin/env bash
# Configures and builds (ccache, Ninja); extra arguments go to the build.
#   VVB_BUILD_DIR   build folder (default build)
#   VVB_BUILD_TYPE  Debug (default) or Release
#   VVB_SANITIZE    ON for an AddressSanitizer and UndefinedBehaviorSanitizer build
#   VVB_BENCH       ON to build the benchmarks too (see scripts/bench.sh)
#   VVB_CCACHE      OFF to compile without the compiler cache
#   CXX             the compiler (default c++; clang++ where installed for the sanitizer build)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${VVB_BUILD_DIR:-build}
build_type=${VVB_BUILD_TYPE:-Debug}
sanitize=${VVB_SANITIZE:-OFF}
bench=${VVB_BENCH:-OFF}
launcher=ccache
[ "${VVB_CCACHE:-ON}" = OFF ] && launcher=

# The sanitizer build compiles with Clang where it is installed with its sanitizer runtime: it
# compiles and instruments the code in half the time GCC takes, and its tests run no slower.
compiler=${CXX:-c++}
if [ "$sanitize" = ON ] && [ -z "${CXX:-}" ] && command -v clang++ >/dev/null \
   && [ -f "$(clang++ -print-file-name=libclang_rt.asan-$(uname -m).a)" ]; then
  compiler=clang++
fi
compiler=$(command -v "$compiler")

cached() { sed -n "s/^$1:[A-Z]*=//p" "$build_dir/CMakeCache.txt" 2>/dev/null; }
# A folder configured for another compiler is configured anew: CMake keeps the first one.
if [ -f "$build_dir/CMakeCache.txt" ] && [ "$(cached CMAKE_CXX_COMPILER)" != "$compiler" ]; then
  rm -rf "$build_dir/CMakeCache.txt" "$build_dir/CMakeFiles" "$build_dir/build.ninja"
fi
# A changed build type, sanitizer or benchmark choice reconfigures the folder instead of building the old one.
if [ ! -f "$build_dir/build.ninja" ] || [ "$(cached CMAKE_BUILD_TYPE)" != "$build_type" ] \
   || [ "$(cached VVB_SANITIZE)" != "$sanitize" ] || [ "$(cached VVB_BUILD_BENCH)" != "$bench" ] \
   || [ "$(cached CMAKE_CXX_COMPILER_LAUNCHER)" != "$launcher" ]; then
  cmake -S . -B "$build_dir" -G Ninja \
    -DCMAKE_CXX_COMPILER="$compiler" \
    -DCMAKE_BUILD_TYPE="$build_type" \
    -DVVB_SANITIZE="$sanitize" \
    -DVVB_BUILD_BENCH="$bench" \
    -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher"
fi
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
# Paths relative to the checkout, so every clone and work tree shares one cache.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-time_macros,include_file_mtime,include_file_ctime}
cmake --build "$build_dir" "$@"
