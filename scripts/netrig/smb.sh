#!/bin/bash
# netrig/smb.sh - an SMB share over a real link of known rate, on this machine.
#
#   <name>-c netns (10.79.0.2, kv-c)          <name>-s netns (10.79.0.1, kv-s)
#   FUSE SMB clients, one per mount             smbd serving /tmp/<name>/export as "kr"
#          |                                            |
#          +------ kb-c  <name>-b netns  kb-s ----------+
#                  one bridge, or with DELAY_MS two bridges joined through
#                  vde_switch and wirefilter, which hold each packet DELAY_MS
#
# Each direction is shaped by a tc tbf qdisc on its sending end (kv-c, kv-s). smbd is
# Debian's samba with a configuration, password database, lock, state, cache and pid
# directories of the rig's own. The clients are smbnetfs (FUSE, the share at
# MOUNT/10.79.0.1/kr) or rclone mount of an smb remote (--vfs-cache-mode off, the share at
# MOUNT); each runs in the client's network namespace but in the root mount namespace, so
# every process here sees its mount.
#
# usage: smb.sh up RATE [DELAY_MS]   RATE: NUMBER{kbit,mbit,gbit} each way
#        smb.sh down                 removes everything "up" made under the name
# env:   KR_SMBRIG         rig name (default kr-smb)
#        KR_SMBRIG_CLIENT  smbnetfs (default) or rclone
#        KR_SMBRIG_MOUNTS  how many mounts (default 1, at most 4), each a client of its own
#        KR_SMBRIG_SIZE    when set, the export is a file system of that many MiB of its own
#        KR_SMBRIG_OPTS    more -o options for smbnetfs (big_writes: writes of up to 128 KiB
#                          a request instead of 4 KiB)
# On success "up" prints key=value lines: mount, mount2 ..., export, local, rate_bps,
# burst_bytes, server_ns, client, user, password. Needs root and /dev/fuse; installs samba,
# smbclient, smbnetfs, rclone (and vde2 for a delay) when they are missing. Stops only the
# rig's own processes, by PID: those it recorded and those living in its namespaces.
set -eEuo pipefail
export PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C

NAME=${KR_SMBRIG:-kr-smb}
CLIENT=${KR_SMBRIG_CLIENT:-smbnetfs}
MOUNTS=${KR_SMBRIG_MOUNTS:-1}
SIZE=${KR_SMBRIG_SIZE:-}
OPTS=${KR_SMBRIG_OPTS:-}
[[ $NAME =~ ^[a-z][a-z0-9-]{0,14}$ ]] || { echo "smb: bad rig name '$NAME'" >&2; exit 2; }
RIG=/tmp/$NAME RUN=/tmp/$NAME/run EXPORT=/tmp/$NAME/export MNT=/tmp/$NAME/mnt LOCAL=/tmp/$NAME/local
NS_S=$NAME-s NS_C=$NAME-c NS_B=$NAME-b IP_S=10.79.0.1 IP_C=10.79.0.2 SHARE=kr USER_NAME=nobody
QUIET=0
. "$(dirname "$(readlink -f "$0")")/common.sh"

say() { [ "$QUIET" = 1 ] || echo "smb: $*" >&2; }
rig_namespaces() { ip netns list 2>/dev/null | awk '{print $1}' | grep -E "^$NAME-(s|c|b)\$" || true; }
mnt_of() { [ "$1" = 1 ] && echo "$MNT" || echo "$MNT$1"; }

unmount() {  # unmount DIR PIDFILE COMM: bounded, so that a dead server cannot hang it
    local m=$1 p
    if mounted_at "$m"; then
        timeout 10 fusermount3 -u "$m" 2>/dev/null || {
            p=$(recorded "$2" "$3") && stop "$p"
            timeout 10 fusermount3 -uz "$m" 2>/dev/null || timeout 10 umount -l "$m" 2>/dev/null || true
        }
    fi
    p=$(recorded "$2" "$3") && stop "$p"
    return 0
}

down() {
    local m n comm pids=() p
    for n in 1 2 3 4; do
        m=$(mnt_of "$n")
        for comm in smbnetfs rclone; do unmount "$m" "$RUN/client$n.pid" "$comm"; done
    done
    p=$(recorded "$RUN/smbd.pid" smbd) && pids+=("$p")
    for ns in $(rig_namespaces); do pids+=($(ip netns pids "$ns" 2>/dev/null)); done
    [ ${#pids[@]} -gt 0 ] && stop $(printf '%s\n' "${pids[@]}" | sort -un)
    for ns in $(rig_namespaces); do ip netns del "$ns"; done
    if mounted_at "$EXPORT"; then umount "$EXPORT" 2>/dev/null || umount -l "$EXPORT" 2>/dev/null || true; fi
    for n in 1 2 3 4; do
        m=$(mnt_of "$n")
        if [ -e "$m" ] && mounted_at "$m"; then
            echo "smb: $m is still mounted" >&2
            return 1
        fi
    done
    rm -rf "$RIG"
    say "down"
}

BUILDING=0
fail() {
    trap - ERR INT TERM HUP
    echo "smb: $*" >&2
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
    echo "usage: smb.sh up RATE [DELAY_MS] | smb.sh down" >&2
    exit 2
    ;;
esac

RATE=${2:-}
DELAY=${3:-0}
trap 'fail "interrupted"' INT TERM HUP
[[ $RATE =~ ^[0-9]+(kbit|mbit|gbit)$ ]] || fail "usage: smb.sh up RATE [DELAY_MS] (40mbit)"
[[ $DELAY =~ ^[0-9]{1,4}$ ]] || fail "bad DELAY_MS '$DELAY'"
[[ $CLIENT == smbnetfs || $CLIENT == rclone ]] || fail "bad KR_SMBRIG_CLIENT '$CLIENT'"
[[ $MOUNTS =~ ^[1-4]$ ]] || fail "bad KR_SMBRIG_MOUNTS '$MOUNTS' (1 to 4)"
[[ -z $SIZE || $SIZE =~ ^[0-9]{1,5}$ ]] || fail "bad KR_SMBRIG_SIZE '$SIZE'"
[[ $OPTS =~ ^[a-z_,=0-9]*$ ]] || fail "bad KR_SMBRIG_OPTS '$OPTS'"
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
[ -x /usr/sbin/smbd ] || need+=(samba)
command -v smbclient >/dev/null || need+=(smbclient)
command -v fusermount3 >/dev/null || need+=(fuse3)
if [ "$CLIENT" = smbnetfs ]; then command -v smbnetfs >/dev/null || need+=(smbnetfs); fi
if [ "$CLIENT" = rclone ]; then command -v rclone >/dev/null || need+=(rclone); fi
if [ "$DELAY" != 0 ]; then
    command -v vde_switch >/dev/null || need+=(vde-switch)
    command -v wirefilter >/dev/null || need+=(vde-wirefilter)
fi
if [ ${#need[@]} -gt 0 ]; then
    say "installing ${need[*]}"
    export DEBIAN_FRONTEND=noninteractive
    { timeout 180 apt-get -o DPkg::Lock::Timeout=120 install -y -qq --no-install-recommends "${need[@]}" ||
        { timeout 120 apt-get update -qq &&
            timeout 180 apt-get -o DPkg::Lock::Timeout=120 install -y -qq --no-install-recommends "${need[@]}"; }
    } >"/tmp/$NAME-install.log" 2>&1 || fail "could not install ${need[*]} (see /tmp/$NAME-install.log)"
fi

QUIET=1 down
BUILDING=1
trap 'fail "failed at line $LINENO"' ERR
mkdir -p "$RUN" "$EXPORT" "$LOCAL"
chmod 755 "$RIG"
chmod 700 "$RUN"
if [ -n "$SIZE" ]; then mount -t tmpfs -o size="${SIZE}m,mode=0755" "$NAME-export" "$EXPORT"; fi
PASSWORD=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')

# ---- namespaces, the link and its shaping ----
for ns in "$NS_S" "$NS_C" "$NS_B"; do
    ip netns add "$ns"
    ip -n "$ns" link set lo up
done
ip link add kv-s netns "$NS_S" type veth peer name kb-s netns "$NS_B"
ip link add kv-c netns "$NS_C" type veth peer name kb-c netns "$NS_B"
ip -n "$NS_S" addr add "$IP_S/24" dev kv-s
ip -n "$NS_C" addr add "$IP_C/24" dev kv-c
for pair in "$NS_S kv-s" "$NS_C kv-c" "$NS_B kb-s" "$NS_B kb-c"; do
    read -r ns dev <<<"$pair"
    ip -n "$ns" link set "$dev" up
done
for pair in "$NS_S kv-s" "$NS_C kv-c"; do
    read -r ns dev <<<"$pair"
    tc -n "$ns" qdisc replace dev "$dev" root tbf rate "$RATE" burst "$(burst_bytes)" latency 50ms
done
bridge() {  # bridge NAME PORT...
    local br=$1 p
    shift
    ip -n "$NS_B" link add "$br" type bridge
    ip -n "$NS_B" link set "$br" up
    for p in "$@"; do ip -n "$NS_B" link set "$p" master "$br"; done
}
if [ "$DELAY" = 0 ]; then
    bridge kbr kb-c kb-s
else
    # The client's side reaches the switch through tap kt-a; wirefilter carries every frame,
    # held DELAY_MS, between the switch and tap kt-b on the server's side.
    ip -n "$NS_B" tuntap add kt-a mode tap
    ip -n "$NS_B" tuntap add kt-b mode tap
    ip -n "$NS_B" link set kt-a up
    ip -n "$NS_B" link set kt-b up
    bridge kbr-c kb-c kt-a
    bridge kbr-s kb-s kt-b
    nsenter --net=/run/netns/"$NS_B" vde_switch --daemon --hub --tap kt-a --sock "$RUN/vde" \
        --pidfile "$RUN/vde.pid" </dev/null >"$RUN/vde.log" 2>&1
    for _ in $(seq 50); do [ -e "$RUN/vde/ctl" ] && break; sleep 0.1; done
    nsenter --net=/run/netns/"$NS_B" setsid -f sh -c \
        "sleep infinity | exec wirefilter -v '$RUN/vde:tap://kt-b' -d $DELAY" </dev/null >"$RUN/wirefilter.log" 2>&1
fi

# ---- the server ----
mkdir -p "$RUN/private" "$RUN/lock" "$RUN/state" "$RUN/cache" "$RUN/pid" "$RUN/log"
cat >"$RUN/smb.conf" <<EOF
[global]
  workgroup = KRRIG
  netbios name = KRRIG
  interfaces = $IP_S/24
  bind interfaces only = yes
  disable netbios = yes
  smb ports = 445
  server min protocol = SMB2_10
  server role = standalone server
  passdb backend = tdbsam:$RUN/private/passdb.tdb
  private dir = $RUN/private
  lock directory = $RUN/lock
  state directory = $RUN/state
  cache directory = $RUN/cache
  pid directory = $RUN/pid
  ncalrpc dir = $RUN/ncalrpc
  log file = $RUN/log/smbd.log
  max log size = 1000
  load printers = no
  printing = bsd
  printcap name = /dev/null
  disable spoolss = yes
  map to guest = never
  kernel oplocks = no
[$SHARE]
  path = $EXPORT
  read only = no
  valid users = $USER_NAME
  force user = root
  force group = root
  create mask = 0644
  directory mask = 0755
EOF
printf '%s\n%s\n' "$PASSWORD" "$PASSWORD" |
    smbpasswd -c "$RUN/smb.conf" -s -a "$USER_NAME" >"$RUN/smbpasswd.log" 2>&1 ||
    fail "smbpasswd failed: $(tail -n 2 "$RUN/smbpasswd.log")"
setsid nsenter --net=/run/netns/"$NS_S" /usr/sbin/smbd --foreground --no-process-group \
    -s "$RUN/smb.conf" </dev/null >"$RUN/smbd.out" 2>&1 &
echo $! >"$RUN/smbd.pid"
for _ in $(seq 100); do
    nsenter --net=/run/netns/"$NS_C" timeout 1 bash -c "exec 3<>/dev/tcp/$IP_S/445" 2>/dev/null && break
    recorded "$RUN/smbd.pid" smbd >/dev/null || fail "smbd did not start: $(tail -n 3 "$RUN/smbd.out")"
    sleep 0.1
done
nsenter --net=/run/netns/"$NS_C" timeout 1 bash -c "exec 3<>/dev/tcp/$IP_S/445" 2>/dev/null ||
    fail "no TCP connection from $NS_C to $IP_S:445"

# ---- the clients ----
mkdir -p "$RUN/home/.smb"
cat >"$RUN/home/.smb/smb.conf" <<EOF
[global]
  client min protocol = SMB2_10
  client max protocol = SMB3
  disable netbios = yes
  name resolve order = host
EOF
cat >"$RUN/home/.smb/smbnetfs.conf" <<EOF
smb_query_browsers false
free_space_size 262144
smb_timeout 20000
auth "$IP_S" "$USER_NAME" "$PASSWORD"
host "$IP_S" visible=true
EOF
chmod 600 "$RUN/home/.smb/smbnetfs.conf"
RCLONE_ENV=(RCLONE_CONFIG="$RUN/rclone.conf" RCLONE_CONFIG_KRSMB_TYPE=smb RCLONE_CONFIG_KRSMB_HOST="$IP_S"
    RCLONE_CONFIG_KRSMB_USER="$USER_NAME")
if [ "$CLIENT" = rclone ]; then
    RCLONE_ENV+=(RCLONE_CONFIG_KRSMB_PASS="$(rclone obscure "$PASSWORD")")
    : >"$RUN/rclone.conf"
fi

mount_client() {  # mount_client N: the client's mount; prints the share's directory in it
    local n=$1 m pid _ want
    m=$(mnt_of "$n")
    mkdir -p "$m"
    if [ "$CLIENT" = smbnetfs ]; then
        # nsenter --net changes only the network namespace; setsid and nsenter exec in
        # place, so the pid recorded is the client's.
        HOME=$RUN/home setsid nsenter --net=/run/netns/"$NS_C" smbnetfs "$m" -f \
            -o "config=$RUN/home/.smb/smbnetfs.conf${OPTS:+,$OPTS}" </dev/null >"$RUN/client$n.log" 2>&1 &
        want=fuse.smbnetfs
    else
        env "${RCLONE_ENV[@]}" setsid nsenter --net=/run/netns/"$NS_C" rclone mount "krsmb:$SHARE" "$m" \
            --vfs-cache-mode off --dir-cache-time 0s --attr-timeout 0s --contimeout 10s \
            --log-file "$RUN/client$n.log" </dev/null >/dev/null 2>&1 &
        want=fuse.rclone
    fi
    pid=$!
    echo "$pid" >"$RUN/client$n.pid"
    for _ in $(seq 150); do
        mounted_at "$m" "$want" && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    mounted_at "$m" "$want" || fail "$CLIENT mount at $m failed: $(tail -n 3 "$RUN/client$n.log")"
    [ "$CLIENT" = smbnetfs ] && m=$m/$IP_S/$SHARE
    for _ in $(seq 100); do
        timeout 5 stat -t "$m" >/dev/null 2>&1 && break
        sleep 0.1
    done
    timeout 5 stat -t "$m" >/dev/null 2>&1 || fail "the share is not seen at $m"
    echo "$m"
}
shares=()
for n in $(seq "$MOUNTS"); do shares+=("$(mount_client "$n")"); done
trap - ERR
BUILDING=0

printf 'mount=%s\n' "${shares[0]}"
for n in $(seq 2 "$MOUNTS"); do printf 'mount%s=%s\n' "$n" "${shares[$((n - 1))]}"; done
printf 'export=%s\nlocal=%s\nrate_bps=%s\nburst_bytes=%s\nserver_ns=%s\nclient_ns=%s\nclient=%s\n' \
    "$EXPORT" "$LOCAL" "$(rate_bps)" "$(burst_bytes)" "$NS_S" "$NS_C" "$CLIENT"
printf 'server=%s\nshare=%s\nuser=%s\npassword=%s\n' "$IP_S" "$SHARE" "$USER_NAME" "$PASSWORD"
say "rig $NAME up: $CLIENT x$MOUNTS${OPTS:+ -o $OPTS}, $RATE each way, ${DELAY} ms each way"
