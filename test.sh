#!/bin/bash
# Installs what is missing, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
. ./tools/deps.sh
quarn_build
if [ -x tools/fuzz.sh ]; then tools/fuzz.sh; fi
cd build/release
ctest --output-on-failure -j "$(nproc)" --timeout 600
