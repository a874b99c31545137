#!/bin/bash
# Installs what is missing, builds and starts the editor.
set -euo pipefail
cd "$(dirname "$0")"
. ./tools/deps.sh
quarn_build
exec build/release/bin/quarn "$@"
