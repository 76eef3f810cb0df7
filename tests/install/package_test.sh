#!/usr/bin/env bash
# package_test.sh DIR: installs the newest korvalen_*.deb in DIR with dpkg -i in a private
# root (scripts/package-root.sh), checks it there (package_checks.sh, which removes it
# again), and that the machine's own /usr and dpkg database did not see it.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
seen() { ls -la /usr/bin/krprog /usr/bin/krload /usr/bin/krsetup 2>&1; dpkg-query -W korvalen 2>&1; }
before=$(seen)
"$here/../../scripts/package-root.sh" "$1" "$here/package_checks.sh"
status=$?
[ "$status" = 77 ] && exit 77
after=$(seen)
if [ "$before" != "$after" ]; then
  echo "FAILED: the machine's own /usr or dpkg database changed:" >&2
  diff <(echo "$before") <(echo "$after") >&2
  exit 1
fi
exit "$status"
