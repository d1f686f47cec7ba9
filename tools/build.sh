#!/usr/bin/env bash
# Installs what the project needs, then configures and builds one CMake preset (default: release).
# Usage: tools/build.sh [preset] [extra cmake --build arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-release}
shift || true
bash tools/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --parallel "$(nproc)" "$@"
