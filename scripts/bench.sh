#!/usr/bin/env bash
# `make bench`: runs kr_bench from the build directory given, timing copies in a work
# directory beside it (on the local disk); as root it also builds the network share rig.
set -euo pipefail
BUILD=${1:-build}
BIN=$BUILD/bench/kr_bench
[ -x "$BIN" ] || { echo "bench: $BIN not built (run make first)" >&2; exit 1; }
WORK=$BUILD/bench-work
mkdir -p "$WORK"
trap 'rm -rf "$WORK"' EXIT
"$BIN" --dir "$WORK" "${@:2}"
