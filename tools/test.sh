#!/usr/bin/env bash
# Installs what the project needs, builds (Release), runs every test (under Xvfb when there is no display), then the
# tests of the decoders, the storage, the servers and the room client in the ASan + UBSan build, then runs each
# fuzz target for FUZZ_SECONDS (default 30) over its corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh release
run=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
	run=(xvfb-run -a -s "-screen 0 1920x1080x24")
fi
"${run[@]}" ctest --preset release --parallel "$(nproc)"

sanitized=(
	tests_backend_protocol tests_backend_storage tests_match_net_protocol tests_platform_room tests_servers_backend
	tests_servers_room tests_servers_room_authority tests_servers_room_token zarnok-backend zarnok-room
	fuzz_backend fuzz_command_log fuzz_definitions_page fuzz_document fuzz_match_events fuzz_room_protocol fuzz_wire
)
bash tools/build.sh asan-ubsan --target "${sanitized[@]}"
ctest --preset asan-ubsan --parallel "$(nproc)" \
	-R '^(fuzz/|backend/(protocol|storage)/|match/net/protocol/|platform/room/|servers/)'

bash tools/fuzz.sh "${FUZZ_SECONDS:-30}"
