#!/bin/bash
# Builds the libFuzzer targets with clang and runs each for a bounded time on a
# copy of its corpus in tests/fuzz/corpus/<name>/. A crash, a leak or a sanitizer
# report of any target fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
ls tests/fuzz/*.cpp >/dev/null 2>&1 || exit 0
. tools/deps.sh
SECONDS_EACH=${QUARN_FUZZ_SECONDS:-25}
# shellcheck disable=SC2046
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARN_FUZZ=ON \
    $(quarn_launcher) >/dev/null
cmake --build build/fuzz -j "$(nproc)"
quarn_sanitizer_env
failed=0
for src in tests/fuzz/*.cpp; do
    name=$(basename "$src" .cpp)
    work=$(mktemp -d)
    [ -d "tests/fuzz/corpus/$name" ] && cp -r "tests/fuzz/corpus/$name/." "$work/"
    # tests/fuzz/<name>.options: more flags for that target on one line (such as -max_len=N)
    opts=()
    [ -f "tests/fuzz/$name.options" ] && read -r -a opts <"tests/fuzz/$name.options"
    echo "fuzzing $name for ${SECONDS_EACH}s"
    if ! QT_QPA_PLATFORM=offscreen build/fuzz/bin/fuzz_"$name" -max_total_time="$SECONDS_EACH" -rss_limit_mb=1024 \
        -print_final_stats=0 -artifact_prefix="build/fuzz/$name-" ${opts[@]+"${opts[@]}"} "$work" >"build/fuzz/$name.log" 2>&1; then
        tail -60 "build/fuzz/$name.log"
        echo "fuzz_$name failed; the input is in build/fuzz/$name-*"
        failed=1
    else
        tail -2 "build/fuzz/$name.log"
    fi
    rm -rf "$work"
done
exit $failed
