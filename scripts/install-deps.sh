#!/usr/bin/env bash
# Installs what the tests need when it is missing: libvterm (and pkg-config) from Debian.
set -euo pipefail
need=()
pkg-config --exists vterm 2>/dev/null || need+=(libvterm-dev)
command -v pkg-config >/dev/null || need+=(pkg-config)
[ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
[ ${#need[@]} -eq 0 ] && exit 0
echo "Installing: ${need[*]}"
SUDO=""
[ "$(id -u)" = 0 ] || SUDO="sudo"
if ! { $SUDO apt-get update -qq && $SUDO apt-get install -y -qq "${need[@]}"; } >/tmp/korvalen-deps.log 2>&1; then
  echo "Could not install ${need[*]} (see /tmp/korvalen-deps.log)." >&2
  echo "Install them with your package manager, then run 'make test' again." >&2
  exit 1
fi
