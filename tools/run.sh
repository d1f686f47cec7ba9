#!/usr/bin/env bash
# Builds the client (Release) and starts it on its embedded defaults. Extra arguments go to zarnok.
# Without a display it runs headless; then, unless --frames is given, it stops after 600 frames.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh release --target zarnok
args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
	echo "run: no display found, starting zarnok headless"
	args=(--headless "${args[@]}")
	[[ " ${args[*]} " == *" --frames "* ]] || args+=(--frames 600)
fi
exec build/release/shell/zarnok "${args[@]}"
