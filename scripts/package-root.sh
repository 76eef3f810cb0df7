#!/usr/bin/env bash
# package-root.sh DEB|DIR COMMAND [ARG]...
# Runs COMMAND in a private mount namespace in which the Debian package DEB (or the newest
# korvalen_*.deb in DIR) is installed with dpkg -i, as a site would install it. /usr, /etc
# and /var are overlays there, whose changes land in a temporary directory that goes when
# COMMAND ends (a tmpfs of the namespace): the machine's own files and its dpkg database
# are never touched.
# Needs root (for the namespace and the mounts). Exit status: COMMAND's; 77 when the
# package or the namespace cannot be had, with the reason on stderr.
set -euo pipefail
skip() { echo "package-root: $*" >&2; exit 77; }
[ $# -ge 2 ] || { echo "usage: package-root.sh DEB|DIR COMMAND [ARG]..." >&2; exit 2; }
deb=$1
shift
if [ -d "$deb" ]; then
  deb=$(ls -t "$deb"/korvalen_*.deb 2>/dev/null | head -n 1 || true)
  [ -n "$deb" ] || skip "no korvalen_*.deb in $1 (make deb builds it; make test does first)"
fi
[ -f "$deb" ] || skip "no package $deb (make deb builds it)"
deb=$(readlink -f "$deb")
[ "$(id -u)" = 0 ] || skip "installing a package in a private root needs root"
command -v unshare >/dev/null || skip "unshare (util-linux) is missing"
command -v dpkg >/dev/null || skip "dpkg is missing"

layers=$(mktemp -d /tmp/korvalen-root.XXXXXX)
trap 'rm -rf "$layers"' EXIT
export KR_PACKAGE_DEB=$deb KR_PACKAGE_LAYERS=$layers
# The overlays are mounted in the new namespace only; it ends with COMMAND.
set +e
unshare --mount --propagation private bash -c '
  set -e
  # The changed files live in memory: a tmpfs takes an overlay upper layer wherever /tmp
  # lies (an overlay itself in a container, which could not).
  mount -t tmpfs -o mode=0755 korvalen-layers "$KR_PACKAGE_LAYERS" ||
    { echo "package-root: a private mount namespace cannot be made here" >&2; exit 77; }
  for dir in /usr /etc /var; do
    name=${dir#/}
    mkdir -p "$KR_PACKAGE_LAYERS/$name/upper" "$KR_PACKAGE_LAYERS/$name/work"
    mount -t overlay "korvalen-$name" \
      -o "lowerdir=$dir,upperdir=$KR_PACKAGE_LAYERS/$name/upper,workdir=$KR_PACKAGE_LAYERS/$name/work" \
      "$dir" || { echo "package-root: overlay mounts cannot be made here" >&2; exit 77; }
  done
  if ! dpkg -i "$KR_PACKAGE_DEB" >"$KR_PACKAGE_LAYERS/dpkg-i.log" 2>&1; then
    cat "$KR_PACKAGE_LAYERS/dpkg-i.log" >&2
    echo "package-root: dpkg -i $KR_PACKAGE_DEB failed" >&2
    exit 1
  fi
  exec "$@"' package-root "$@"
status=$?
exit "$status"
