#!/bin/bash
# netrig/setup.sh - a network file share over a real link of known rate, on this machine.
#
#   <name>-c netns (10.77.0.2, veth kv-c)  <=== veth pair ===>  <name>-s netns (10.77.0.1, veth kv-s)
#   sshfs mount at /tmp/<name>/mnt                               sshd serving /tmp/<name>/export
#   (and /tmp/<name>/mnt2 ... for more clients, each an sshfs connection of its own)
#
# Each direction is shaped by a tc tbf qdisc on its sending end. The namespaces are the
# rig's own, so the addresses never meet the host's network. sshfs runs in the client's
# network namespace but in the root mount namespace: every process here sees the mount.
#
# usage: setup.sh RATE        RATE: NUMBER{kbit,mbit,gbit} per direction, or "none"
# env:   KR_NETRIG       rig name (default kr-netrig); rigs of different names can be up at once
#        KR_NETRIG_OPTS  sshfs -o options (default dir_cache=no); kernel_cache keeps a file's
#                        pages across opens, so only an explicit cache drop makes a read
#                        cross the link again
#        BURST_MS        tbf bucket in ms of RATE (default 4, at least 8 KiB)
#        KR_NETRIG_MOUNTS how many mounts of the export (default 1, at most 4): each has its
#                        own sshfs process and TCP connection over the one link, as that
#                        many machines sharing the server would
#
# Needs root and /dev/fuse; installs openssh-server and sshfs when they are missing.
# Run again with another rate to change it in place (the mount stays); anything else that
# is up under the name is torn down and built again. On success stdout holds key=value
# lines (mount, mount2 ... when asked for, export, local, rate_bps, burst_bytes); on failure
# everything made is removed.
# local is a plain directory on this machine's disk, for the other end of copies; the
# teardown removes it with the rest.
set -eEuo pipefail
export PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C

HERE=$(dirname "$(readlink -f "$0")")
. "$HERE/common.sh"
NAME=${KR_NETRIG:-kr-netrig}
RATE=${1:-}
BURST_MS=${BURST_MS:-4}
OPTS=${KR_NETRIG_OPTS:-dir_cache=no}
MOUNTS=${KR_NETRIG_MOUNTS:-1}
[[ $NAME =~ ^[a-z][a-z0-9-]{0,20}$ ]] || { echo "setup: bad rig name '$NAME'" >&2; exit 2; }
RIG=/tmp/$NAME RUN=/tmp/$NAME/run EXPORT=/tmp/$NAME/export MNT=/tmp/$NAME/mnt LOCAL=/tmp/$NAME/local
NS_S=$NAME-s NS_C=$NAME-c IF_S=kv-s IF_C=kv-c IP_S=10.77.0.1 IP_C=10.77.0.2
export KR_NETRIG=$NAME

BUILDING=0
fail() {
    trap - ERR INT TERM HUP
    echo "setup: $*" >&2
    [ "$BUILDING" = 1 ] && "$HERE/teardown.sh" --quiet
    exit 1
}
trap 'fail "interrupted"' INT TERM HUP

[[ $RATE == none || $RATE =~ ^[0-9]+(kbit|mbit|gbit)$ ]] || fail "usage: setup.sh RATE (40mbit, 160mbit, none)"
[[ $BURST_MS =~ ^[0-9]+$ ]] || fail "bad BURST_MS '$BURST_MS'"
[[ $MOUNTS =~ ^[1-4]$ ]] || fail "bad KR_NETRIG_MOUNTS '$MOUNTS' (1 to 4)"
[ "$(id -u)" = 0 ] || fail "needs root (network namespaces, FUSE mount)"
[ -c /dev/fuse ] || fail "no FUSE device /dev/fuse"

rate_bps() {  # bytes per second of RATE; 0 for none
    local n=${RATE%%[a-z]*} u=${RATE##*[0-9]}
    case $u in kbit) echo $((n * 1000 / 8)) ;; mbit) echo $((n * 1000000 / 8)) ;;
        gbit) echo $((n * 1000000000 / 8)) ;; *) echo 0 ;; esac
}
burst_bytes() {
    local b=$(($(rate_bps) * BURST_MS / 1000))
    [ "$b" -lt 8192 ] && b=8192
    echo "$b"
}

shape() {
    local pair ns dev
    for pair in "$NS_S $IF_S" "$NS_C $IF_C"; do
        read -r ns dev <<<"$pair"
        if [ "$RATE" = none ]; then
            tc -n "$ns" qdisc del dev "$dev" root 2>/dev/null || true
        else
            tc -n "$ns" qdisc replace dev "$dev" root tbf rate "$RATE" burst "$(burst_bytes)" latency 50ms
        fi
    done
}

runs() { recorded "$1" "$2" >/dev/null; }  # runs PIDFILE COMM: that pid still runs COMM

mnt_of() { [ "$1" = 1 ] && echo "$MNT" || echo "$MNT$1"; }      # mount point of client n
pid_of() { [ "$1" = 1 ] && echo "$RUN/sshfs.pid" || echo "$RUN/sshfs$1.pid"; }
mounted() { mounted_at "$MNT" sshfs; }
all_mounted() {
    local n
    for n in $(seq "$MOUNTS"); do
        runs "$(pid_of "$n")" sshfs && mounted_at "$(mnt_of "$n")" sshfs || return 1
    done
}

up() {
    [ "$(cat "$RUN/opts" 2>/dev/null)" = "$OPTS" ] &&
        [ "$(cat "$RUN/mounts" 2>/dev/null || echo 1)" = "$MOUNTS" ] &&
        ip netns list | awk '{print $1}' | grep -qx "$NS_S" &&
        ip netns list | awk '{print $1}' | grep -qx "$NS_C" &&
        runs "$RUN/sshd.pid" sshd && all_mounted &&
        timeout 5 stat -t "$MNT" >/dev/null 2>&1
}

report() {
    printf 'mount=%s\nexport=%s\nlocal=%s\nrate_bps=%s\nburst_bytes=%s\n' "$MNT" "$EXPORT" "$LOCAL" \
        "$(rate_bps)" "$(burst_bytes)"
    local n
    for n in $(seq 2 "$MOUNTS"); do printf 'mount%s=%s\n' "$n" "$(mnt_of "$n")"; done
    echo "setup: rig $NAME $1, rate $RATE each way, sshfs -o $OPTS" >&2
}

if up; then
    shape
    report "already up"
    exit 0
fi

# ---- packages ----
need=()
[ -x /usr/sbin/sshd ] || need+=(openssh-server)
command -v ssh-keygen >/dev/null || need+=(openssh-client)
{ command -v sshfs && command -v fusermount3; } >/dev/null || need+=(sshfs)
if [ ${#need[@]} -gt 0 ]; then
    echo "setup: installing ${need[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    { timeout 120 apt-get install -y -qq --no-install-recommends "${need[@]}" ||
        { timeout 120 apt-get update -qq && timeout 120 apt-get install -y -qq --no-install-recommends "${need[@]}"; }
    } >"/tmp/$NAME-install.log" 2>&1 || fail "could not install ${need[*]} (see /tmp/$NAME-install.log)"
fi

# ---- from a clean slate ----
"$HERE/teardown.sh" --quiet
BUILDING=1
trap 'fail "failed at line $LINENO"' ERR
mkdir -p "$RUN" "$EXPORT" "$MNT" "$LOCAL"
chmod 700 "$RUN"
[ -d /run/sshd ] || { mkdir -m 755 /run/sshd && touch "$RUN/made_run_sshd"; }
awk '$2 == "/run/netns" { f = 1 } END { exit f }' /proc/mounts && touch "$RUN/made_run_netns"

# ---- namespaces and the link ----
ip netns add "$NS_S"
ip netns add "$NS_C"
ip link add "$IF_S" netns "$NS_S" type veth peer name "$IF_C" netns "$NS_C"
for ns in "$NS_S" "$NS_C"; do ip -n "$ns" link set lo up; done
ip -n "$NS_S" addr add "$IP_S/24" dev "$IF_S"
ip -n "$NS_C" addr add "$IP_C/24" dev "$IF_C"
ip -n "$NS_S" link set "$IF_S" up
ip -n "$NS_C" link set "$IF_C" up
shape

# ---- the server ----
start_sshd "$NS_S" "$IP_S"
wait_for_link "$NS_C" "$IP_S"

# ---- the client mounts ----
mount_client() {  # mount_client N
    sshfs_mount "$NS_C" "$IP_S" "$(mnt_of "$1")" "$(pid_of "$1")" "$RUN/sshfs$1.log"
    runs "$(pid_of "$1")" sshfs || fail "sshfs $1 is not the process recorded"
}
for n in $(seq "$MOUNTS"); do mount_client "$n"; done
echo "$MOUNTS" >"$RUN/mounts"
echo "$OPTS" >"$RUN/opts"
trap - ERR
BUILDING=0
report "built"
