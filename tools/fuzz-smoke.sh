#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer) into
# build-fuzz/ and runs each one for a short, bounded time from its seed corpus in fuzz/corpus/.
# Exits non-zero when a target crashes, leaks, hangs on an input or runs out of memory; the input is
# saved in build-fuzz/artifacts/ (add it to fuzz/corpus/<target>/ once fixed, so tests_fuzz keeps it).
#
#   FUZZ_SECONDS   time per target (default 15)
#   FUZZ_TARGETS   targets to run (default: all)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-15}
targets=(${FUZZ_TARGETS:-catalogue manifest image url input_script})
build=build-fuzz

# The project's packages, and clang with its sanitizer and libFuzzer runtimes, when missing.
tools/install-packages.sh @tools/debian-packages.txt clang-14 libclang-rt-14-dev

if [[ ! -f $build/build.ninja ]]; then
  cmake -S . -B $build -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUIBO_FUZZ=ON -DQUIBO_TESTS=OFF -DQUIBO_BENCH=OFF >/dev/null
fi
cmake --build $build --parallel "$(nproc)" --target "${targets[@]/%/_fuzzer}"

mkdir -p $build/artifacts
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
failed=()
for target in "${targets[@]}"; do
  # New finds go to the build's own corpus; the committed seeds are only read.
  corpus=$build/corpus/$target
  mkdir -p "$corpus"
  log=$build/artifacts/$target.log
  dict=()
  [[ -f fuzz/$target.dict ]] && dict=(-dict="fuzz/$target.dict")
  # -timeout bounds one input, -max_total_time the run, and timeout(1) the process should it wedge.
  if timeout --kill-after=10 $((seconds + 60)) "$build/fuzz/${target}_fuzzer" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024 -max_len=4096 \
      -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" "${dict[@]}" \
      "$corpus" "fuzz/corpus/$target" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz $target: ok, ${runs:-?} inputs in ${seconds}s"
  else
    echo "fuzz $target: FAILED (log: $log)"
    grep -E "ERROR|SUMMARY|broken promise|Test unit written" "$log" || tail -n 30 "$log"
    failed+=("$target")
  fi
done

if ((${#failed[@]})); then
  echo "fuzz targets that failed: ${failed[*]}"
  exit 1
fi
