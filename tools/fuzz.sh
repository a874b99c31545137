#!/bin/bash
# Builds the libFuzzer targets with clang and runs each for a bounded time on a
# copy of its corpus in tests/fuzz/corpus/<name>/.
set -euo pipefail
cd "$(dirname "$0")/.."
ls tests/fuzz/*.cpp >/dev/null 2>&1 || exit 0
SECONDS_EACH=${QUARN_FUZZ_SECONDS:-30}
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARN_FUZZ=ON >/dev/null
cmake --build build/fuzz -j "$(nproc)"
for src in tests/fuzz/*.cpp; do
    name=$(basename "$src" .cpp)
    work=$(mktemp -d)
    [ -d "tests/fuzz/corpus/$name" ] && cp -r "tests/fuzz/corpus/$name/." "$work/"
    echo "fuzzing $name for ${SECONDS_EACH}s"
    QT_QPA_PLATFORM=offscreen build/fuzz/bin/fuzz_"$name" -max_total_time="$SECONDS_EACH" -rss_limit_mb=1024 \
        -print_final_stats=0 "$work" 2>&1 | tail -3
    rm -rf "$work"
done
