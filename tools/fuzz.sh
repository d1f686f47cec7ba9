#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer and runs each one for the given seconds (default 30) over its
# corpus in tests/fuzz/corpus/<target>/. New inputs go to a scratch folder, never into the committed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shopt -s nullglob
corpora=(tests/fuzz/corpus/*/)
if [ ${#corpora[@]} -eq 0 ]; then
	echo "fuzz: no fuzz targets yet"
	exit 0
fi
bash tools/build.sh fuzz
root=$(pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for corpus in "${corpora[@]}"; do
	name=$(basename "$corpus")
	echo "fuzz: $name for ${seconds}s"
	mkdir -p "$scratch/$name"
	(cd "$scratch" && "$root/build/fuzz/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 \
		"$scratch/$name" "$root/$corpus" 2>&1 | tail -n 3)
done
