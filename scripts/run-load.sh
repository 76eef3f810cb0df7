#!/usr/bin/env bash
# Starts krload in a working directory of its own beside the tester's scratch tree: From F:\
# is its own directory, To T:\ is the tester's To location, so its copies load the place
# the tester measures. Its load files have random names and never meet the tester's.
set -euo pipefail
prog=$(readlink -f "$1")
scratch=$2
mkdir -p "$scratch/load/work" "$scratch/load/from" "$scratch/to"
export KORVALEN_DRIVES="F=$scratch/load/from;T=$scratch/to;W=$scratch/load/work${KORVALEN_DRIVES:+;$KORVALEN_DRIVES}"
cd "$scratch/load/work"
exec "$prog"
