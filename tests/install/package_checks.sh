#!/usr/bin/env bash
# Run by scripts/package-root.sh once the package is installed in its private root: the
# installed programs answer, a two-sample unattended run copies between real directories,
# the manual page reads, and the package's removal leaves nothing of it behind.
set -euo pipefail
fail() { echo "FAILED: $*" >&2; exit 1; }

for program in krprog krload krsetup; do
  [ -x /usr/bin/$program ] || fail "/usr/bin/$program is not installed"
done
file /usr/bin/krprog | grep -q ', stripped' || fail "/usr/bin/krprog is not stripped"

version=$(/usr/bin/krprog --version) || fail "krprog --version: status $?"
echo "$version"
[ "$(head -n 1 <<<"$version")" = "krprog (Korvalen) 1.0" ] || fail "krprog --version: $version"
grep -q '^built from commit ' <<<"$version" || fail "no commit in krprog --version"
grep -q '^ncursesw: ncurses ' <<<"$version" || fail "no ncursesw in krprog --version"

# A run of two samples between two real directories.
run=$(mktemp -d /tmp/korvalen-run.XXXXXX)
trap 'rm -rf "$run"' EXIT
mkdir "$run/from" "$run/to" "$run/work"
out=$(cd "$run/work" && KORVALEN_DRIVES="F=$run/from;T=$run/to" /usr/bin/krprog --run --json \
  --from 'F:\' --to 'T:\' --size 64 --samples 2 --every 0 --steady --read-write --one-way \
  --files 0 --block 30000 --below 0) || fail "krprog --run: status $?"
echo "$out"
[ "$(grep -c '"type":"sample"' <<<"$out")" = 2 ] || fail "krprog --run did not write 2 samples"
summary=$(grep '"type":"summary"' <<<"$out") || fail "krprog --run wrote no summary"
grep -q '"samples":2,"failed":0,' <<<"$summary" || fail "krprog --run's summary: $summary"
[ -z "$(ls -A "$run/to")" ] || fail "copies left in the To location: $(ls -A "$run/to")"

page=$(MANPAGER=cat MANWIDTH=80 man krprog 2>&1) || fail "man krprog: status $?"
grep -q 'krprog - the Korvalen tester' <<<"$page" || fail "man krprog shows: $page"
grep -q -- '--run' <<<"$page" || fail "man krprog lacks --run"
bash -c 'source /usr/share/bash-completion/completions/krprog && complete -p krprog' >/dev/null ||
  fail "the bash completion of krprog does not load"

dpkg -r korvalen >/dev/null || fail "dpkg -r korvalen: status $?"
if listed=$(dpkg -L korvalen 2>/dev/null) && [ -n "$listed" ]; then
  fail "dpkg -L korvalen still lists: $listed"
fi
left=$(find /usr /etc -name 'korvalen*' -o -name 'krprog*' -o -name 'krload*' -o -name 'krsetup*')
[ -z "$left" ] || fail "left after removal: $left"
echo "installed, run and removed with nothing left"
