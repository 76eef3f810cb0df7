#!/usr/bin/env bash
# lintian_test.sh DIR: Debian's lintian on the newest korvalen_*.deb in DIR; an error fails.
set -euo pipefail
deb=$(ls -t "$1"/korvalen_*.deb 2>/dev/null | head -n 1 || true)
[ -n "$deb" ] || { echo "no korvalen_*.deb in $1 (make deb builds it; make test does first)"; exit 77; }
command -v lintian >/dev/null || { echo "lintian is missing (scripts/install-deps.sh installs it)"; exit 77; }
echo "lintian $deb"
lintian --fail-on error --display-level '>=info' "$deb" 2>&1 | grep -v '^running with root privileges'
