#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang into build-fuzz/ and
# runs each on its seed corpus for a bounded time. Any finding (crash, hang,
# leak, sanitizer report) fails the run; its input is kept under
# build-fuzz/findings/.
#   bash tools/fuzz.sh                     every target for 30 s (CI)
#   bash tools/fuzz.sh SECONDS [TARGET...] the named targets (all when none) for SECONDS each
# Needs clang and its runtime libraries: `bash tools/kv.sh fuzz` installs them first.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

seconds=${1:-30}
shift || true
build=build-fuzz
cxx=$(command -v clang++-14 || command -v clang++)

launcher=()
if command -v ccache > /dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR=$root # hits across checkouts in other folders
fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$cxx" \
    -DKV_FUZZ=ON -DKV_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    "${launcher[@]}" > /dev/null
# Only the fuzzers and the libraries they link, not the test suite.
cmake --build "$build" -j "$(nproc)" --target kv_fuzzers

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for source in tests/fuzz/fuzz_*.cpp; do
        targets+=("$(basename "$source" .cpp)")
    done
fi

export QT_QPA_PLATFORM=offscreen
# A small quarantine and short allocation stacks: the amplifier target allocates a lot per run.
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:quarantine_size_mb=16:malloc_context_size=8:max_malloc_fill_size=0
export LSAN_OPTIONS=suppressions=$root/tests/fuzz/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# One target: its log in build-fuzz/findings/<name>.log; fails on any finding.
run_one() {
    local target=$1 name=${1#fuzz_}
    local seeds=$root/tests/fuzz/corpus/$name
    local work=$build/corpus/$name # what the fuzzer finds beyond the seeds
    local findings=$build/findings/$name
    mkdir -p "$work" "$findings"
    local args=(-max_total_time="$seconds" -timeout=25 -rss_limit_mb=4096 -print_final_stats=1
                -artifact_prefix="$findings/")
    [ -f "tests/fuzz/$name.dict" ] && args+=(-dict="tests/fuzz/$name.dict")
    if "$build/tests/fuzz/$target" "${args[@]}" "$work" "$seeds" > "$build/findings/$name.log" 2>&1; then
        echo "== $target: $(grep -E '^stat::number_of_executed_units' "$build/findings/$name.log" | awk '{print $2}') runs, no finding"
    else
        echo "== $target: FINDING"
        tail -n 60 "$build/findings/$name.log"
        return 1
    fi
}
export -f run_one
export root build seconds

# As many targets at a time as there are cores.
echo "Fuzzing ${#targets[@]} targets for $seconds s each"
if ! printf '%s\n' "${targets[@]}" | xargs -P "$(nproc)" -I{} bash -c 'run_one "$1"' _ {}; then
    echo "Fuzzing found faults (inputs under $build/findings/)" >&2
    exit 1
fi
