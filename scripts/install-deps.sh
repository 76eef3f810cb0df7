#!/usr/bin/env bash
# Installs what the build and the tests need when it is missing, with apt-get (through
# sudo when not run as root); it says what it installs before it does.
#   --build   only what the build needs (`make` runs this): CMake 3.25 or later, g++ with
#             C++20, make, pkg-config, libncurses-dev (ncursesw), the console fonts of
#             console-setup-linux, which the build converts into the graphics kit's fonts,
#             libcups2-dev, whose header gives the calls through which a print reaches
#             the system's queues (the library itself, libcups2, is loaded when a print
#             goes to a queue, not linked), and scdoc, which writes the manual pages.
#   --deb     also what `make deb` needs: dpkg-dev (dpkg-shlibdeps computes the package's
#             Depends) and file.
# Without either (`make test`) also what `make deb` needs and lintian, which checks the
# package, and man-db, whose man the package test reads the page with.
# Without it (`make test`) also: libvterm (and pkg-config) from Debian; Pillow (python3-pil)
# that reads back the pictures the graphics kit writes; Ghostscript that renders its
# PostScript; the CUPS scheduler (cups) that the print tests start on a private port;
# the locale sources ("locales") that the number tests compile a comma-decimal locale
# from; and, for the network-share tests (root only), openssh-server, sshfs and pdsh (which
# starts the loads of the many-hosts test), and for the SMB share tests samba (smbd),
# smbclient, smbnetfs and rclone (the two FUSE clients), and vde2's switch and wirefilter
# (the link's delay: this kernel has no netem); as root, the user kr-test that the tests of
# denied access run their part as (root passes every permission). The locale
# and share tests skip with their reason when those cannot be had; the others are required.
# With --ci, also what `make check` needs: clang 14 with libFuzzer, and clang-format 14.
set -euo pipefail
ci=0
[ "${1:-}" = --ci ] && ci=1
export DEBIAN_FRONTEND=noninteractive
SUDO=""
[ "$(id -u)" = 0 ] || SUDO="sudo"
updated=0
install() {
  if [ "$updated" = 0 ]; then $SUDO apt-get update -qq && updated=1; fi
  $SUDO apt-get install -y -qq --no-install-recommends "$@"
}

build=()
cmake_ok() {
  local v
  v=$(cmake --version 2>/dev/null | sed -n 's/^cmake version \([0-9]*\)\.\([0-9]*\).*/\1 \2/p')
  [ -n "$v" ] && set -- $v && { [ "$1" -gt 3 ] || { [ "$1" = 3 ] && [ "$2" -ge 25 ]; }; }
}
cmake_ok || build+=(cmake)
command -v g++ >/dev/null || build+=(g++)
command -v make >/dev/null || build+=(make)
command -v pkg-config >/dev/null || build+=(pkg-config)
[ -f /usr/include/ncursesw/curses.h ] || [ -f /usr/include/ncursesw/ncurses.h ] ||
  build+=(libncurses-dev)
command -v scdoc >/dev/null || build+=(scdoc)
[ -f /usr/share/consolefonts/Uni2-Terminus12x6.psf.gz ] &&
  [ -f /usr/share/consolefonts/Uni2-TerminusBold32x16.psf.gz ] || build+=(console-setup-linux)
[ -f /usr/include/cups/cups.h ] || build+=(libcups2-dev)
if [ ${#build[@]} -gt 0 ]; then
  echo "Installing with apt-get for the build: ${build[*]}"
  if ! install "${build[@]}" >/tmp/korvalen-build-deps.log 2>&1; then
    echo "Could not install ${build[*]} (see /tmp/korvalen-build-deps.log)." >&2
    echo "Install it with your package manager, then run 'make' again." >&2
    exit 1
  fi
fi
[ "${1:-}" = --build ] && exit 0

deb=()
command -v dpkg-shlibdeps >/dev/null || deb+=(dpkg-dev)
command -v file >/dev/null || deb+=(file)
if [ ${#deb[@]} -gt 0 ]; then
  echo "Installing with apt-get for the Debian package: ${deb[*]}"
  if ! install "${deb[@]}" >/tmp/korvalen-deb-deps.log 2>&1; then
    echo "Could not install ${deb[*]} (see /tmp/korvalen-deb-deps.log)." >&2
    exit 1
  fi
fi
[ "${1:-}" = --deb ] && exit 0

need=()
/usr/bin/python3 -c 'import PIL' 2>/dev/null || need+=(python3-pil)
pkg-config --exists vterm 2>/dev/null || need+=(libvterm-dev)
command -v pkg-config >/dev/null || need+=(pkg-config)
[ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
command -v gs >/dev/null || need+=(ghostscript)
[ -x /usr/sbin/cupsd ] || need+=(cups)
command -v lintian >/dev/null || need+=(lintian)
command -v man >/dev/null || need+=(man-db)
if [ ${#need[@]} -gt 0 ]; then
  echo "Installing with apt-get: ${need[*]}"
  if ! install "${need[@]}" >/tmp/korvalen-deps.log 2>&1; then
    echo "Could not install ${need[*]} (see /tmp/korvalen-deps.log)." >&2
    echo "Install them with your package manager, then run 'make test' again." >&2
    exit 1
  fi
fi

if [ ! -f /usr/share/i18n/locales/de_DE ] && ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  echo "Installing with apt-get for the locale tests: locales"
  install locales >/tmp/korvalen-locale-deps.log 2>&1 ||
    echo "Could not install locales; the comma-decimal tests will say so and skip." >&2
fi

if [ "$(id -u)" = 0 ] && ! id kr-test >/dev/null 2>&1; then
  useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin kr-test ||
    echo "Could not make the user kr-test; the tests of denied access run as nobody." >&2
fi

if [ "$(id -u)" = 0 ]; then
  share=()
  command -v sshfs >/dev/null || share+=(sshfs)
  [ -x /usr/sbin/sshd ] || share+=(openssh-server)
  command -v pdsh >/dev/null || share+=(pdsh)
  [ -x /usr/sbin/smbd ] || share+=(samba)
  command -v smbclient >/dev/null || share+=(smbclient)
  command -v smbnetfs >/dev/null || share+=(smbnetfs)
  command -v rclone >/dev/null || share+=(rclone)
  command -v vde_switch >/dev/null || share+=(vde-switch)
  command -v wirefilter >/dev/null || share+=(vde-wirefilter)
  if [ ${#share[@]} -gt 0 ]; then
    echo "Installing with apt-get for the network-share test: ${share[*]}"
    install "${share[@]}" >/tmp/korvalen-share-deps.log 2>&1 ||
      echo "Could not install ${share[*]}; the share test will say so and skip." >&2
  fi
fi
if [ "$ci" = 1 ]; then
  installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'ok installed'; }
  checks=()
  command -v clang++-14 >/dev/null || checks+=(clang-14)
  installed libclang-rt-14-dev || checks+=(libclang-rt-14-dev)
  command -v clang-format-14 >/dev/null || checks+=(clang-format-14)
  if [ ${#checks[@]} -gt 0 ]; then
    echo "Installing with apt-get for make check: ${checks[*]}"
    if ! install "${checks[@]}" >/tmp/korvalen-check-deps.log 2>&1; then
      echo "Could not install ${checks[*]} (see /tmp/korvalen-check-deps.log)." >&2
      exit 1
    fi
  fi
fi
exit 0
