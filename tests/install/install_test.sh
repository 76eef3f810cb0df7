#!/usr/bin/env bash
# install_test.sh BUILD_DIR: `cmake --install --strip` of the build under a prefix of its
# own into a DESTDIR, as `make install PREFIX=... DESTDIR=...` does: every file where it
# belongs, the programs stripped and runnable, the examples naming the installed path.
set -euo pipefail
fail() { echo "FAILED: $*" >&2; exit 1; }
stage=$(mktemp -d /tmp/korvalen-stage.XXXXXX)
trap 'rm -rf "$stage"' EXIT
prefix=/opt/korvalen-test
DESTDIR=$stage cmake --install "$1" --prefix "$prefix" --strip >/dev/null
root=$stage$prefix
expected="bin/krload
bin/krprog
bin/krsetup
share/bash-completion/completions/krload
share/bash-completion/completions/krprog
share/bash-completion/completions/krsetup
share/doc/korvalen/README.md
share/doc/korvalen/architecture.md
share/doc/korvalen/changelog.gz
share/doc/korvalen/copyright
share/doc/korvalen/examples/korvalen.service
share/doc/korvalen/examples/korvalen.timer
share/doc/korvalen/file-formats.md
share/doc/korvalen/linux-platform.md
share/doc/korvalen/performance.md
share/man/man1/krload.1.gz
share/man/man1/krprog.1.gz
share/man/man1/krsetup.1.gz"
got=$(cd "$root" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$got" = "$expected" ] || fail "installed files differ:
$(diff <(echo "$expected") <(echo "$got"))"
[ -z "$(find "$stage" ! -path "$root/*" -type f)" ] ||
  fail "files outside the prefix: $(find "$stage" ! -path "$root/*" -type f)"
for program in krprog krload krsetup; do
  file "$root/bin/$program" | grep -q ', stripped' || fail "$program is not stripped"
  [ -x "$root/bin/$program" ] || fail "$program is not executable"
  "$root/bin/$program" --help >/dev/null || fail "$program --help: status $?"
  zcat "$root/share/man/man1/$program.1.gz" | grep -q '^\.TH' || fail "$program.1 is no manual page"
done
grep -qx "ExecStart=$prefix/bin/krprog --run .*" "$root/share/doc/korvalen/examples/korvalen.service" ||
  fail "the service does not start $prefix/bin/krprog: $(grep ExecStart "$root/share/doc/korvalen/examples/korvalen.service")"
# systemd reads \\ in ExecStart= as one backslash: krprog takes every option it is given.
exec_start=$(sed -n "s|^ExecStart=$prefix/bin/krprog ||p" "$root/share/doc/korvalen/examples/korvalen.service")
read -r -a args <<<"${exec_start//\\\\/\\}"
"$root/bin/krprog" "${args[@]}" --help >/dev/null || fail "krprog refuses the service's ${args[*]}"
[ "${args[3]}" = 'F:\' ] || fail "the service's --from is ${args[3]}"
echo "installed under $prefix: $(wc -l <<<"$got") files"
