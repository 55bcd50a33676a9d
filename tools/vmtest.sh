#!/usr/bin/env bash
# Runs one program inside a small virtual machine that has the real Linux HID
# stack (hid, hid-generic, hidraw, uhid), and hands back its output and exit
# status. Tests use it to put simulated devices behind /dev/uhid and talk to
# them through /dev/hidraw*, the way the program talks to an amplifier.
#
#   bash tools/vmtest.sh [options] [--] PROGRAM [ARGS...]
#
# The guest is the host's own Debian kernel (linux-image-amd64) booted by qemu
# (with KVM where /dev/kvm can be opened, software emulation otherwise) from
# a throw-away initramfs of
# busybox-static and the kernel's HID and 9p modules. The host's root file
# system is mounted read-only over 9p, with fresh tmpfs on /tmp, /run and
# /dev/shm, and PROGRAM runs in it as root, in the current directory, with a
# clean environment. systemd-udevd runs in the guest, so udev's netlink
# monitor delivers hot-plug events as on a desktop.
#
# Options:
#   --timeout SECONDS   give up on a guest that runs longer (default 300)
#   --env NAME=VALUE    set a variable for PROGRAM (repeatable); QT_*, ASAN_OPTIONS,
#                       LSAN_OPTIONS and UBSAN_OPTIONS are passed on from here anyway
#   --no-udevd          don't start systemd-udevd in the guest
#   --console           show the guest's console (kernel and boot messages) afterwards
#
# Environment: KV_VM_KERNEL=/boot/vmlinuz-VERSION picks a kernel other than the
# newest one with modules installed. KV_VM_ACCEL=tcg runs the guest under
# software emulation even where KVM is usable; KV_VM_ACCEL=kvm insists on KVM.
# Unset or auto: KVM when /dev/kvm can be opened for reading and writing and
# the processor's virtualisation serves it (kvm_intel or kvm_amd), software
# emulation otherwise, or when qemu can't set KVM up after all. (Other
# back-ends of /dev/kvm, such as the paravirtual kvm_pvm of some cloud
# machines, boot only kernels built for them; the stock kernel hangs there.)
#
# Exit status: PROGRAM's own; 125 when the guest can't be started or doesn't
# report back (the reason is printed), 2 for a usage error.
set -euo pipefail

readonly MODULES=(virtio_ring virtio virtio_pci_modern_dev virtio_pci_legacy_dev virtio_pci
                  netfs fscache 9pnet 9pnet_virtio 9p hid hid-generic uhid)
readonly FORWARDED_VARS='^(QT_[A-Z_]*|ASAN_OPTIONS|LSAN_OPTIONS|UBSAN_OPTIONS)='

fail() { # <message>
    echo "vmtest: $*" >&2
    exit 125
}

usage() {
    sed -n '2,/^set -euo/p' "$0" | sed -e '/^set -euo/d' -e 's/^# \{0,1\}//' >&2
    exit 2
}

timeout_s=300
udevd=1
console=0
extra_env=()
while [ $# -gt 0 ]; do
    case "$1" in
    --timeout) [ $# -ge 2 ] || usage; timeout_s=$2; shift 2 ;;
    --env) [ $# -ge 2 ] && [[ "$2" == *=* ]] || usage; extra_env+=("$2"); shift 2 ;;
    --no-udevd) udevd=0; shift ;;
    --console) console=1; shift ;;
    --help|-h) usage ;;
    --) shift; break ;;
    -*) usage ;;
    *) break ;;
    esac
done
[ $# -ge 1 ] || usage
[[ "$timeout_s" =~ ^[0-9]+$ ]] || usage

program=$(type -P -- "$1" || true)
name=$(basename -- "$1")
[ -n "$program" ] && [ -x "$program" ] || fail "no such program: $1"
program=$(realpath -- "$program")
shift

# --- what the guest needs from the host -------------------------------------
command -v qemu-system-x86_64 >/dev/null ||
    fail "qemu-system-x86_64 not found: install the Debian package qemu-system-x86"
busybox=/bin/busybox
# grep reads the whole list: with -q it could leave busybox writing into a
# closed pipe, and pipefail would count that as a failure.
[ -x "$busybox" ] && "$busybox" --list 2>/dev/null | grep -x cpio >/dev/null ||
    fail "no busybox at $busybox: install the Debian package busybox-static"
ldd "$busybox" >/dev/null 2>&1 &&
    fail "$busybox is dynamically linked: install the Debian package busybox-static"

# qemu opens /dev/kvm for reading and writing (on Debian: root, or a member of
# the group kvm).
kvm_openable() { [ -c /dev/kvm ] && { : <>/dev/kvm; } 2>/dev/null; }
kvm_hardware() { [ -d /sys/module/kvm_intel ] || [ -d /sys/module/kvm_amd ]; }
case "${KV_VM_ACCEL:-auto}" in
auto)
    if kvm_openable && kvm_hardware; then
        accel=(-accel kvm -accel tcg) # qemu takes the first it can set up
    else
        accel=(-accel tcg)
    fi
    ;;
kvm)
    kvm_openable || fail "KV_VM_ACCEL=kvm, but /dev/kvm can't be opened for reading and writing"
    accel=(-accel kvm)
    ;;
tcg) accel=(-accel tcg) ;;
*) fail "KV_VM_ACCEL must be auto, kvm or tcg, not \"$KV_VM_ACCEL\"" ;;
esac

if [ -n "${KV_VM_KERNEL:-}" ]; then
    kernel=$KV_VM_KERNEL
    kver=${kernel##*/vmlinuz-}
else
    kver=$(for k in /boot/vmlinuz-*; do
        [ -e "$k" ] || continue
        v=${k#/boot/vmlinuz-}
        [ -d "/lib/modules/$v/kernel" ] && echo "$v"
    done | sort -V | tail -n 1)
    kernel=/boot/vmlinuz-$kver
fi
[ -n "$kver" ] && [ -r "$kernel" ] && [ -d "/lib/modules/$kver/kernel" ] ||
    fail "no readable kernel with modules under /boot and /lib/modules: install the Debian package linux-image-amd64"
[ $udevd = 0 ] || [ -x /lib/systemd/systemd-udevd ] ||
    fail "no /lib/systemd/systemd-udevd: install the Debian package udev (or use --no-udevd)"

work=$(mktemp -d "${TMPDIR:-/tmp}/kv-vmtest.XXXXXX")
qemu_pid=
cleanup() {
    [ -n "$qemu_pid" ] && kill "$qemu_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# --- the initramfs ------------------------------------------------------------
root=$work/initramfs
mkdir -p "$root"/{bin,dev,proc,sys,host,out,modules}
cp "$busybox" "$root/bin/busybox"
if [ -r "/lib/modules/$kver/modules.dep" ]; then
    all_modules=$(sed -e 's|:.*||' -e "s|^|/lib/modules/$kver/|" "/lib/modules/$kver/modules.dep")
else
    all_modules=$(find "/lib/modules/$kver/kernel" -name '*.ko*')
fi
for m in "${MODULES[@]}"; do
    ko=$(grep -E -m 1 "/(${m}|${m//-/_})\.ko(\.[a-z]+)?\$" <<<"$all_modules" || true)
    [ -n "$ko" ] || fail "kernel $kver has no module $m"
    case "$ko" in
    *.ko) cp "$ko" "$root/modules/$m.ko" ;;
    *.ko.xz) xz -dc "$ko" >"$root/modules/$m.ko" ;;
    *.ko.zst) zstd -qdc "$ko" >"$root/modules/$m.ko" ;;
    *.ko.gz) gzip -dc "$ko" >"$root/modules/$m.ko" ;;
    *) fail "can't unpack $ko" ;;
    esac
    echo "$m" >>"$root/modules/order"
done

# Single-quotes a word for sh.
q() { printf "'%s'" "${1//\'/\'\\\'\'}"; }

# The command, run by the host's /bin/sh inside the guest's view of the host.
{
    echo 'cd' "$(q "$PWD")" '2>/dev/null || cd /'
    printf 'exec env -i'
    for v in PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/tmp TMPDIR=/tmp \
             LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen; do
        printf ' %s' "$(q "$v")"
    done
    while IFS= read -r -d '' v; do
        if [[ "$v" =~ $FORWARDED_VARS ]]; then printf ' %s' "$(q "$v")"; fi
    done < <(env -0)
    for v in "${extra_env[@]}"; do printf ' %s' "$(q "$v")"; done
    for a in "$program" "$@"; do printf ' %s' "$(q "$a")"; done
    echo
} >"$root/command.sh"

# Host directories that the guest's tmpfs would hide and that the program needs.
keep=()
for d in "$PWD" "$(dirname "$program")" "$(cd "$(dirname "$0")/.." && pwd)"; do
    case "$d/" in /tmp/* | /run/*) keep+=("$d") ;; esac
done
printf '%s\n' "${keep[@]}" >"$root/keep"
echo "$udevd" >"$root/udevd"

cat >"$root/init" <<'EOF'
#!/bin/busybox sh
/bin/busybox --install -s /bin
export PATH=/bin
say() { echo "vmtest-guest: $*" >/dev/console; }
die() { say "$*"; echo "$*" >/out/error 2>/dev/null; sync; poweroff -f; }
must() { "$@" || die "failed: $*"; }

must mount -t proc proc /proc
must mount -t sysfs sysfs /sys
must mount -t devtmpfs devtmpfs /dev
while read -r m; do
    insmod "/modules/$m.ko" || die "can't load module $m"
done </modules/order
mount -t 9p -o trans=virtio,version=9p2000.L,msize=262144 kvout /out || die "can't mount the result share"
mount -t 9p -o trans=virtio,version=9p2000.L,msize=262144,cache=loose,ro hostroot /host ||
    die "can't mount the host's root"

# Writable places, and the host directories below them that must stay visible.
must mkdir -p /hidden
must mount -t tmpfs -o mode=0755 tmpfs /hidden
for d in tmp run; do
    must mkdir -p "/hidden/$d"
    must mount --bind "/host/$d" "/hidden/$d"
done
must mount -t tmpfs -o mode=1777 tmpfs /host/tmp
must mount -t tmpfs -o mode=0755 tmpfs /host/run
while read -r d; do
    [ -n "$d" ] || continue
    must mkdir -p "/host$d"
    must mount --bind "/hidden$d" "/host$d"
done </keep
must mount -t proc proc /host/proc
must mount -t sysfs sysfs /host/sys
must mount -t devtmpfs devtmpfs /host/dev
must mkdir -p /host/dev/shm /host/dev/pts
must mount -t tmpfs -o mode=1777 tmpfs /host/dev/shm
must mount -t devpts devpts /host/dev/pts
must cp /command.sh /host/run/vmtest-command.sh

if [ "$(cat /udevd)" = 1 ]; then
    # systemd's tools stand still in a chroot unless told otherwise.
    chroot /host env SYSTEMD_IGNORE_CHROOT=1 /lib/systemd/systemd-udevd --daemon >/out/udevd.log 2>&1 ||
        die "systemd-udevd did not start (see its log)"
    n=0
    while [ ! -S /host/run/udev/control ]; do
        n=$((n + 1))
        [ $n -le 200 ] || die "systemd-udevd did not come up"
        usleep 50000
    done
fi

echo started >/out/started
chroot /host /bin/sh /run/vmtest-command.sh >/out/stdout 2>/out/stderr </dev/null
echo $? >/out/status
sync
poweroff -f
EOF
chmod +x "$root/init"
(cd "$root" && find . | "$busybox" cpio -o -H newc 2>/dev/null) >"$work/initramfs.cpio"

# --- the guest ---------------------------------------------------------------
mkdir "$work/out"
start_us=${EPOCHREALTIME/./}
qemu-system-x86_64 -nodefaults -no-user-config -display none -no-reboot \
    "${accel[@]}" -m 1024 -smp 2 -cpu max \
    -kernel "$kernel" -initrd "$work/initramfs.cpio" \
    -append "console=ttyS0 quiet panic=-1" \
    -chardev "file,id=console,path=$work/console.log" -serial chardev:console \
    -virtfs local,path=/,mount_tag=hostroot,security_model=none,readonly=on,multidevs=remap \
    -virtfs "local,path=$work/out,mount_tag=kvout,security_model=none" \
    -nic none </dev/null >"$work/qemu.log" 2>&1 &
qemu_pid=$!
deadline=$((SECONDS + timeout_s))
while kill -0 "$qemu_pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.2; done
timed_out=0
if kill -0 "$qemu_pid" 2>/dev/null; then
    timed_out=1
    kill "$qemu_pid" 2>/dev/null || true
fi
wait "$qemu_pid" 2>/dev/null || true
qemu_pid=
elapsed_ms=$(((${EPOCHREALTIME/./} - start_us) / 1000))
elapsed=$((elapsed_ms / 1000)).$(printf '%03d' $((elapsed_ms % 1000)))
# qemu says when it had to fall back from KVM.
if [ "${accel[1]}" = kvm ] && ! grep -q 'falling back to tcg' "$work/qemu.log"; then
    engine=KVM
else
    engine="software emulation"
fi

[ -f "$work/out/stdout" ] && cat "$work/out/stdout"
[ -f "$work/out/stderr" ] && cat "$work/out/stderr" >&2
show_console() {
    echo "---- guest console ----" >&2
    tr -d '\r' <"$work/console.log" >&2 || true
    [ -s "$work/qemu.log" ] && { echo "---- qemu ----" >&2; cat "$work/qemu.log" >&2; }
    [ -s "$work/out/udevd.log" ] && { echo "---- systemd-udevd ----" >&2; cat "$work/out/udevd.log" >&2; }
    return 0
}
if [ -f "$work/out/status" ]; then
    status=$(cat "$work/out/status")
    [ $console = 1 ] && show_console
    echo "vmtest: $name exited with $status in the guest (${elapsed} s in all, $engine)" >&2
    exit "$status"
fi
show_console
if [ $timed_out = 1 ]; then
    fail "the guest ran longer than $timeout_s s ($engine) and was stopped"
elif [ -f "$work/out/error" ]; then
    fail "the guest failed: $(cat "$work/out/error")"
elif [ -f "$work/out/started" ]; then
    fail "the guest stopped while the program ran"
else
    fail "the guest did not boot (see its console above)"
fi
