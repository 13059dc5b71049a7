#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer with AddressSanitizer and UBSan) and runs each for
# a fixed time on its seeds. New inputs go to a scratch corpus, so the seeds in fuzz/corpus stay
# as committed; a crash leaves its input in fuzz-findings/ and fails the run.
#
# Usage: tools/run-fuzz.sh [SECONDS-PER-TARGET] [TARGET...]   (default 20 s, every target)
# A longer campaign: tools/run-fuzz.sh 3600 fuzz_text
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
shift || true
build=${FUZZ_BUILD_DIR:-build-fuzz}
jobs=${JOBS:-2}

CXX=clang++ CC=clang cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DLETTERLOOM_FUZZ=ON -DLETTERLOOM_APP=OFF -DLETTERLOOM_TESTS=OFF -DLETTERLOOM_BENCH=OFF >/dev/null
cmake --build "$build" -j"$jobs"

targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then
  for f in fuzz/fuzz_*.cpp; do
    targets+=("$(basename "$f" .cpp)")
  done
fi

scratch=$(mktemp -d)
trap 'rm -rf -- "$scratch"' EXIT
# The targets' own scratch files go there too, so none is left behind.
mkdir "$scratch/tmp"
export TMPDIR=$scratch/tmp
mkdir -p fuzz-findings
failed=()
for t in "${targets[@]}"; do
  mkdir -p "$scratch/$t" "fuzz/corpus/$t"
  log=$scratch/$t.log
  if "$build/fuzz/$t" -max_total_time="$seconds" -close_fd_mask=3 -print_final_stats=1 \
    -artifact_prefix="fuzz-findings/$t-" "$scratch/$t" "fuzz/corpus/$t" >"$log" 2>&1; then
    runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
    echo "fuzz: $t clean after $runs runs in ${seconds} s"
  else
    tail -n 60 "$log" >&2
    echo "fuzz: $t FAILED; its input is in fuzz-findings/" >&2
    failed+=("$t")
  fi
done
[ "${#failed[@]}" -eq 0 ] || { echo "fuzz: failed: ${failed[*]}" >&2; exit 1; }
