#!/bin/bash
# netrig/hosts.sh - many client hosts that share one link to a file server, on this machine.
#
#   <name>-h1 ... <name>-hN  netns, 10.78.0.11 ...   each with its own sshfs mount
#          |  veth kh-0 <-> kp-1 ... kp-N
#   <name>-b  netns: the bridge kb0, with a port for each host and kp-s for the server
#          |  veth kp-s <-> kh-0       <== the link to the server, shaped to RATE each way
#   <name>-s  netns, 10.78.0.1: sshd serving /tmp/<name>/export
#
# The bridge's port towards the server and the server's own end are shaped by tc tbf, so
# every host's traffic to and from the server crosses one link of RATE. Each host has a
# mount of the export of its own (/tmp/<name>/mnt/hN, one sshfs process and TCP connection
# each), made in the host's network namespace but in the root mount namespace, so every
# process here sees it, including one started in the host by `ip netns exec`.
#
# usage: hosts.sh up N RATE    N: 1 to 12 hosts; RATE: NUMBER{kbit,mbit,gbit} each way
#        hosts.sh down         removes everything "up" made under the name; safe at any time
# env:   KR_NETRIG  rig name (default kr-hosts); KR_NETRIG_OPTS sshfs -o options
#        (default dir_cache=no)
# On success "up" prints key=value lines: export, local, rate_bps, hosts, and for each host
# n: nsN (its network namespace) and mountN (its mount). Needs root and /dev/fuse; installs
# openssh-server and sshfs when they are missing. Stops only the rig's own processes, by
# PID: those it recorded and those living in its namespaces.
set -eEuo pipefail
export PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C

NAME=${KR_NETRIG:-kr-hosts}
OPTS=${KR_NETRIG_OPTS:-dir_cache=no}
[[ $NAME =~ ^[a-z][a-z0-9-]{0,16}$ ]] || { echo "hosts: bad rig name '$NAME'" >&2; exit 2; }
RIG=/tmp/$NAME RUN=/tmp/$NAME/run EXPORT=/tmp/$NAME/export MNT=/tmp/$NAME/mnt LOCAL=/tmp/$NAME/local
NS_S=$NAME-s NS_B=$NAME-b IP_S=10.78.0.1
QUIET=0
. "$(dirname "$(readlink -f "$0")")/common.sh"

say() { [ "$QUIET" = 1 ] || echo "hosts: $*" >&2; }
rig_namespaces() {  # the rig's own: the server, the bridge and its hosts
    ip netns list 2>/dev/null | awk '{print $1}' | grep -E "^$NAME-(s|b|h[0-9]+)\$" || true
}

down() {
    local m n p pids=()
    for m in "$MNT"/h*; do
        [ -e "$m" ] || continue
        n=${m##*/h}
        if mounted_at "$m"; then
            timeout 10 fusermount3 -u "$m" 2>/dev/null || {
                p=$(recorded "$RUN/sshfs$n.pid" sshfs) && stop "$p"
                timeout 10 fusermount3 -uz "$m" 2>/dev/null || timeout 10 umount -l "$m" 2>/dev/null
            }
        fi
        p=$(recorded "$RUN/sshfs$n.pid" sshfs) && stop "$p"
    done
    p=$(recorded "$RUN/sshd.pid" sshd) && pids+=("$p")
    for ns in $(rig_namespaces); do pids+=($(ip netns pids "$ns" 2>/dev/null)); done
    [ ${#pids[@]} -gt 0 ] && stop $(printf '%s\n' "${pids[@]}" | sort -un)
    for ns in $(rig_namespaces); do ip netns del "$ns"; done
    for m in "$MNT"/h*; do
        if [ -e "$m" ] && mounted_at "$m"; then
            echo "hosts: $m is still mounted" >&2
            return 1
        fi
    done
    if [ -f "$RUN/made_run_sshd" ] && [ -z "$(ls /tmp/*/run/sshd.pid 2>/dev/null | grep -vx "$RUN/sshd.pid")" ]; then
        rmdir /run/sshd 2>/dev/null || true
    fi
    rm -rf "$RIG"
    say "down"
}

BUILDING=0
fail() {
    trap - ERR INT TERM HUP
    echo "hosts: $*" >&2
    if [ "$BUILDING" = 1 ]; then QUIET=1; down || true; fi
    exit 1
}

case "${1:-}" in
down)
    [ "${2:-}" = --quiet ] && QUIET=1
    down
    exit $?
    ;;
up) ;;
*)
    echo "usage: hosts.sh up N RATE | hosts.sh down" >&2
    exit 2
    ;;
esac

HOSTS=${2:-}
RATE=${3:-}
trap 'fail "interrupted"' INT TERM HUP
[[ $HOSTS =~ ^([1-9]|1[0-2])$ ]] || fail "usage: hosts.sh up N RATE (N from 1 to 12)"
[[ $RATE =~ ^[0-9]+(kbit|mbit|gbit)$ ]] || fail "usage: hosts.sh up N RATE (40mbit)"
[ "$(id -u)" = 0 ] || fail "needs root (network namespaces, FUSE mounts)"
[ -c /dev/fuse ] || fail "no FUSE device /dev/fuse"

rate_bps() {
    local n=${RATE%%[a-z]*} u=${RATE##*[0-9]}
    case $u in kbit) echo $((n * 1000 / 8)) ;; mbit) echo $((n * 1000000 / 8)) ;;
        gbit) echo $((n * 1000000000 / 8)) ;; esac
}
burst_bytes() {
    local b=$(($(rate_bps) * 4 / 1000))
    [ "$b" -lt 8192 ] && b=8192
    echo "$b"
}

need=()
[ -x /usr/sbin/sshd ] || need+=(openssh-server)
command -v ssh-keygen >/dev/null || need+=(openssh-client)
{ command -v sshfs && command -v fusermount3; } >/dev/null || need+=(sshfs)
if [ ${#need[@]} -gt 0 ]; then
    say "installing ${need[*]}"
    export DEBIAN_FRONTEND=noninteractive
    { timeout 120 apt-get install -y -qq --no-install-recommends "${need[@]}" ||
        { timeout 120 apt-get update -qq && timeout 120 apt-get install -y -qq --no-install-recommends "${need[@]}"; }
    } >"/tmp/$NAME-install.log" 2>&1 || fail "could not install ${need[*]} (see /tmp/$NAME-install.log)"
fi

QUIET=1 down
BUILDING=1
trap 'fail "failed at line $LINENO"' ERR
mkdir -p "$RUN" "$EXPORT" "$MNT" "$LOCAL"
chmod 700 "$RUN"
[ -d /run/sshd ] || { mkdir -m 755 /run/sshd && touch "$RUN/made_run_sshd"; }

# ---- the bridge, the server and its shaped link ----
ip netns add "$NS_B"
ip netns add "$NS_S"
ip -n "$NS_B" link set lo up
ip -n "$NS_S" link set lo up
ip -n "$NS_B" link add kb0 type bridge
ip -n "$NS_B" link set kb0 up
ip link add kh-0 netns "$NS_S" type veth peer name kp-s netns "$NS_B"
ip -n "$NS_B" link set kp-s master kb0
ip -n "$NS_B" link set kp-s up
ip -n "$NS_S" addr add "$IP_S/24" dev kh-0
ip -n "$NS_S" link set kh-0 up
tc -n "$NS_B" qdisc replace dev kp-s root tbf rate "$RATE" burst "$(burst_bytes)" latency 50ms
tc -n "$NS_S" qdisc replace dev kh-0 root tbf rate "$RATE" burst "$(burst_bytes)" latency 50ms

# ---- the hosts ----
for n in $(seq "$HOSTS"); do
    ns=$NAME-h$n
    ip netns add "$ns"
    ip -n "$ns" link set lo up
    ip link add kh-0 netns "$ns" type veth peer name "kp-$n" netns "$NS_B"
    ip -n "$NS_B" link set "kp-$n" master kb0
    ip -n "$NS_B" link set "kp-$n" up
    ip -n "$ns" addr add "10.78.0.$((10 + n))/24" dev kh-0
    ip -n "$ns" link set kh-0 up
done

# ---- the server ----
start_sshd "$NS_S" "$IP_S" "MaxStartups 32"

# ---- a mount for each host ----
mount_host() {  # mount_host N
    wait_for_link "$NAME-h$1" "$IP_S"
    sshfs_mount "$NAME-h$1" "$IP_S" "$MNT/h$1" "$RUN/sshfs$1.pid" "$RUN/sshfs$1.log"
}
for n in $(seq "$HOSTS"); do mount_host "$n"; done
trap - ERR
BUILDING=0

printf 'export=%s\nlocal=%s\nrate_bps=%s\nhosts=%s\n' "$EXPORT" "$LOCAL" "$(rate_bps)" "$HOSTS"
for n in $(seq "$HOSTS"); do printf 'ns%s=%s\nmount%s=%s\n' "$n" "$NAME-h$n" "$n" "$MNT/h$n"; done
say "rig $NAME up: $HOSTS hosts, the server's link $RATE each way, sshfs -o $OPTS"
