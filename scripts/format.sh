#!/usr/bin/env bash
# Formats the sources with clang-format 14 (the version .clang-format is written for;
# others lay some constructs out differently), or with --check only says which files
# differ and fails.
set -euo pipefail
cd "$(dirname "$0")/.."
fmt=clang-format-14
if ! command -v "$fmt" >/dev/null; then
  echo "format: $fmt is missing; install the Debian package clang-format-14" >&2
  echo "(scripts/install-deps.sh --ci does)." >&2
  exit 1
fi
mode=(-i)
[ "${1:-}" = --check ] && mode=(--dry-run -Werror)
dirs=()
for d in platform core config run results krprog krload krsetup programs testbed tests bench; do
  [ -d "$d" ] && dirs+=("$d")
done
find "${dirs[@]}" \( -name '*.cpp' -o -name '*.c' -o -name '*.h' \) -print0 | sort -z | xargs -0 "$fmt" "${mode[@]}"
[ "${1:-}" != --check ] || echo "format: every file is formatted"
