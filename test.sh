#!/bin/bash
# Installs what is missing, builds and runs every test: the release build, the fuzz targets
# for a short time each, and the tests again under the address, leak and undefined-behaviour
# sanitizers (build/asan), where any report fails the test that meets it.
set -euo pipefail
cd "$(dirname "$0")"
. ./tools/deps.sh
quarn_build
quarn_build_asan
status=0
if [ -x tools/fuzz.sh ]; then tools/fuzz.sh || status=1; fi
(cd build/release && ctest --output-on-failure -j "$(nproc)" --timeout 600) || status=1
quarn_sanitizer_env
(cd build/asan && ctest --output-on-failure -j "$(nproc)" --timeout 600) || status=1
exit $status
