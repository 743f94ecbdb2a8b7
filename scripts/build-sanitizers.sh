#!/usr/bin/env bash
# Builds the sanitizer configurations next to the main build:
#   <root>/rtsan  processBlock under RealtimeSanitizer (clang)
#   <root>/tsan   the concurrency stress tests (processor, host calls off the message thread, and the window opened and closed while audio runs) under ThreadSanitizer
#   <root>/fuzz   libFuzzer targets under AddressSanitizer and UndefinedBehaviorSanitizer (clang)
# Usage: scripts/build-sanitizers.sh <root>
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:?build root}
jobs=$(nproc)
common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DULKA_BUILD_PLUGIN=OFF -DULKA_BUILD_BENCH=OFF)
clang=(-DCMAKE_C_COMPILER=clang-22 -DCMAKE_CXX_COMPILER=clang++-22)

configure() {
  local dir=$1; shift
  cmake -S "$root" -B "$out/$dir" "${common[@]}" "$@" >/dev/null
}

configure rtsan "${clang[@]}" -DULKA_BUILD_TESTS=OFF -DULKA_RTSAN=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=realtime" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=realtime"
configure tsan -DULKA_BUILD_TESTS=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -g" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread"
configure fuzz "${clang[@]}" -DULKA_BUILD_TESTS=OFF -DULKA_FUZZ=ON \
  -DCMAKE_C_FLAGS="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -g" \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -g -fsanitize-ignorelist=$root/fuzz/ubsan-ignore.txt" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"

# Each build makes only what its checks run: the real-time check needs the
# processor's layers alone (no window), the thread checks the processor's and
# the window's test programs, the fuzz build its fuzz targets.
fuzz_targets=()
for source in "$root"/fuzz/*Fuzz.cpp; do
  stem=$(basename "$source" .cpp)
  fuzz_targets+=("ulka_fuzz_$stem")
done

cmake --build "$out/rtsan" -j "$jobs" --target ulka_rtsan_check
cmake --build "$out/tsan" -j "$jobs" --target ulka_instrument_tests ulka_editor_tests
cmake --build "$out/fuzz" -j "$jobs" --target "${fuzz_targets[@]}"
