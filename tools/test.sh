#!/usr/bin/env bash
# Installs what the project needs, builds (Release), runs every test (under Xvfb when there is no display), then
# runs each fuzz target for FUZZ_SECONDS (default 30) over its corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh release
run=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
	run=(xvfb-run -a -s "-screen 0 1920x1080x24")
fi
"${run[@]}" ctest --preset release --parallel "$(nproc)"
bash tools/fuzz.sh "${FUZZ_SECONDS:-30}"
