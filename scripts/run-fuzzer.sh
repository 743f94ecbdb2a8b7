#!/usr/bin/env bash
# Runs one libFuzzer target for a bounded time from its seeds:
# scripts/run-fuzzer.sh <fuzzer binary> <seconds>
# A crashing input is kept in <fuzzer folder>/artifacts/ for replay
# (run the binary with the file as its argument).
set -euo pipefail
fuzzer=${1:?fuzzer}
seconds=${2:-60}
artifacts="$(dirname "$fuzzer")/artifacts"
mkdir -p "$artifacts"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus"
if symbolizer=$(command -v llvm-symbolizer); then
  export ASAN_SYMBOLIZER_PATH="$symbolizer"
fi
# A first run with no input writes the target's seed files into the corpus.
ULKA_FUZZ_SEED_DIR="$work/corpus" "$fuzzer" -runs=0 "$work/corpus" >/dev/null 2>&1 || true
"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=1048576 \
  -print_final_stats=1 -artifact_prefix="$artifacts/" "$work/corpus"
