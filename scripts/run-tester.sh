#!/usr/bin/env bash
# Starts the tester in a scratch working directory with two locations mapped to drive
# letters, so a first run can be set up at once: From F:\  and  To T:\ . C:\ is a scratch
# directory too, so the graph run's picture (c:\krgraph.pcx) lands in scratch/c, not in /.
# Letters given in KORVALEN_DRIVES come last and win.
set -euo pipefail
prog=$(readlink -f "$1")
scratch=$2
mkdir -p "$scratch/work" "$scratch/from" "$scratch/to" "$scratch/c"
export KORVALEN_DRIVES="C=$scratch/c;F=$scratch/from;T=$scratch/to;W=$scratch/work${KORVALEN_DRIVES:+;$KORVALEN_DRIVES}"
cd "$scratch/work"
exec "$prog"
