# netrig/common.sh - what the rig's scripts share (sourced by setup.sh, hosts.sh and
# teardown.sh): looking after the rig's own processes and mounts, and its ssh server and
# sshfs mounts. Every function touches only what it is given.

alive() {  # alive PID: running, not a zombie
    local st
    st=$(sed 's/.*) //' /proc/"$1"/stat 2>/dev/null) || return 1
    [ -n "$st" ] && [ "${st%% *}" != Z ]
}
recorded() {  # recorded PIDFILE COMM: the recorded pid, if it still runs COMM
    local p
    p=$(cat "$1" 2>/dev/null) || return 1
    [ -n "$p" ] && [ "$(cat /proc/"$p"/comm 2>/dev/null)" = "$2" ] && alive "$p" && echo "$p"
}
stop() {  # TERM, up to 3 s, then KILL: only the PIDs given
    [ $# -gt 0 ] || return 0
    kill -TERM "$@" 2>/dev/null
    local _ p left
    for _ in $(seq 30); do
        left=0
        for p in "$@"; do alive "$p" && left=1; done
        [ "$left" = 0 ] && return 0
        sleep 0.1
    done
    kill -KILL "$@" 2>/dev/null
    sleep 0.2
}
mounted_at() {  # mounted_at DIR [FSTYPE]: something (of that type) is mounted there
    awk -v m="$1" -v t="${2:-}" '$2 == m && (t == "" || $3 ~ t) { f = 1 } END { exit !f }' /proc/mounts
}
has_ns() { ip netns list 2>/dev/null | awk '{print $1}' | grep -qx "$1"; }

# start_sshd NS IP [CONFIG LINE]...: an ssh server of the rig's own in namespace NS on IP,
# with keys made for it in $RUN, serving the export by sftp to the client key only.
start_sshd() {
    local ns=$1 ip=$2 _
    shift 2
    ssh-keygen -q -t ed25519 -N '' -C "$NAME-host" -f "$RUN/host_key"
    ssh-keygen -q -t ed25519 -N '' -C "$NAME-client" -f "$RUN/client_key"
    cp "$RUN/client_key.pub" "$RUN/authorized_keys"
    echo "$ip $(cut -d' ' -f1,2 "$RUN/host_key.pub")" >"$RUN/known_hosts"
    {
        printf '%s\n' "ListenAddress $ip:22" "HostKey $RUN/host_key" "PidFile $RUN/sshd.pid" \
            "AuthorizedKeysFile $RUN/authorized_keys" "PermitRootLogin prohibit-password" \
            "AllowUsers root" "PubkeyAuthentication yes" "PasswordAuthentication no" \
            "KbdInteractiveAuthentication no" "UsePAM no" "StrictModes no" "UseDNS no" \
            "PrintMotd no" "$@" "Subsystem sftp internal-sftp"
    } >"$RUN/sshd_config"
    /usr/sbin/sshd -t -f "$RUN/sshd_config"
    nsenter --net=/run/netns/"$ns" /usr/sbin/sshd -f "$RUN/sshd_config" -E "$RUN/sshd.log" </dev/null >/dev/null 2>&1
    for _ in $(seq 50); do recorded "$RUN/sshd.pid" sshd >/dev/null && break; sleep 0.1; done
    recorded "$RUN/sshd.pid" sshd >/dev/null || fail "sshd did not start: $(tail -n 3 "$RUN/sshd.log")"
}

# wait_for_link NS IP: a TCP connection from NS reaches the server's port 22.
wait_for_link() {
    local _
    for _ in $(seq 50); do
        nsenter --net=/run/netns/"$1" timeout 1 bash -c "exec 3<>/dev/tcp/$2/22" 2>/dev/null && return 0
        sleep 0.1
    done
    fail "no TCP connection from $1 to $2:22"
}

# sshfs_mount NS IP MNT PIDFILE LOG: the export mounted at MNT by an sshfs of its own,
# connected from NS. nsenter --net changes only the network namespace ("ip netns exec"
# would also give sshfs a private mount namespace, where nobody else would see the mount);
# setsid and nsenter exec in place, so the pid recorded is sshfs's.
sshfs_mount() {
    local ns=$1 ip=$2 mnt=$3 pidfile=$4 log=$5 sshfs_pid _
    mkdir -p "$mnt"
    setsid nsenter --net=/run/netns/"$ns" sshfs -f "root@$ip:$EXPORT" "$mnt" -F /dev/null \
        -o "IdentityFile=$RUN/client_key,IdentitiesOnly=yes,UserKnownHostsFile=$RUN/known_hosts" \
        -o "StrictHostKeyChecking=yes,BatchMode=yes,ConnectTimeout=10,ServerAliveInterval=15" \
        -o "$OPTS" </dev/null >"$log" 2>&1 &
    sshfs_pid=$!
    echo "$sshfs_pid" >"$pidfile"
    for _ in $(seq 150); do
        mounted_at "$mnt" sshfs && break
        kill -0 "$sshfs_pid" 2>/dev/null || break
        sleep 0.1
    done
    mounted_at "$mnt" sshfs || fail "sshfs mount at $mnt failed: $(tail -n 3 "$log")"
}
