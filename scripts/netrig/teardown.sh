#!/bin/bash
# netrig/teardown.sh - removes everything setup.sh built under the rig's name; safe to run
# at any time, also when nothing or only half of it is up.
# usage: teardown.sh [--quiet]      env: KR_NETRIG rig name (default kr-netrig)
# Stops only the rig's own processes, by PID: those setup recorded and those living in the
# rig's namespaces. Deleting the namespaces removes the veth pair and its qdiscs.
set -u
export PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C
NAME=${KR_NETRIG:-kr-netrig}
[[ $NAME =~ ^[a-z][a-z0-9-]{0,20}$ ]] || { echo "teardown: bad rig name '$NAME'" >&2; exit 2; }
RIG=/tmp/$NAME RUN=/tmp/$NAME/run MNT=/tmp/$NAME/mnt
NS_S=$NAME-s NS_C=$NAME-c
QUIET=0
[ "${1:-}" = --quiet ] && QUIET=1
say() { [ "$QUIET" = 1 ] || echo "teardown: $*" >&2; }

. "$(dirname "$(readlink -f "$0")")/common.sh"

# 1. the mounts (mnt, and mnt2 ... of further clients), then their clients (bounded: a
#    dead server must not hang the unmount)
for m in "$MNT" "$MNT"[0-9]; do
    [ "$m" = "$MNT" ] && pidfile=$RUN/sshfs.pid || pidfile=$RUN/sshfs${m#"$MNT"}.pid
    if mounted_at "$m"; then
        say "unmounting $m"
        timeout 10 fusermount3 -u "$m" 2>/dev/null || {
            p=$(recorded "$pidfile" sshfs) && stop "$p"
            timeout 10 fusermount3 -uz "$m" 2>/dev/null || timeout 10 umount -l "$m" 2>/dev/null
        }
        for _ in $(seq 30); do mounted_at "$m" || break; sleep 0.1; done
    fi
    p=$(recorded "$pidfile" sshfs) && stop "$p"
done

# 2. whatever still runs in the rig's namespaces (ssh, sshd and its sessions)
pids=()
p=$(recorded "$RUN/sshd.pid" sshd) && pids+=("$p")
for ns in "$NS_C" "$NS_S"; do
    has_ns "$ns" && pids+=($(ip netns pids "$ns" 2>/dev/null))
done
[ ${#pids[@]} -gt 0 ] && stop $(printf '%s\n' "${pids[@]}" | sort -un)

# 3. the namespaces, with the link and its shaping
for ns in "$NS_C" "$NS_S"; do
    has_ns "$ns" || continue
    say "deleting netns $ns"
    ip netns del "$ns"
done

# 4. what setup made outside the rig's directory, when nothing else uses it
if [ -f "$RUN/made_run_netns" ] && [ -z "$(ls -A /run/netns 2>/dev/null)" ]; then
    umount /run/netns 2>/dev/null && rmdir /run/netns 2>/dev/null
fi
if [ -f "$RUN/made_run_sshd" ] && [ -z "$(ls /tmp/*/run/sshd.pid 2>/dev/null | grep -vx "$RUN/sshd.pid")" ]; then
    rmdir /run/sshd 2>/dev/null
fi

# 5. the rig's files
for m in "$MNT" "$MNT"[0-9]; do
    if mounted_at "$m"; then
        echo "teardown: $m is still mounted" >&2
        exit 1
    fi
done
rm -rf "$RIG"
say "done"
exit 0
