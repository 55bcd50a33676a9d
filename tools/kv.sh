#!/usr/bin/env bash
# Installs what the build needs, builds, and starts the program or runs the tests.
#   bash tools/kv.sh start      install what the program needs, build the program alone into
#                               build/, start build/kv260-tuning
#   bash tools/kv.sh test       install what the tests need too, build everything into build/
#                               (tests and benchmarks), run the whole test suite, including
#                               the hidraw tests inside a small virtual machine (tools/vmtest.sh)
#   bash tools/kv.sh sanitize   the same tests built with AddressSanitizer and UBSan (build-asan/)
#   bash tools/kv.sh fuzz       install clang, then run every fuzz target for 30 s (tools/fuzz.sh)
set -euo pipefail
cd "$(dirname "$0")/.."

# What the program needs to build and run.
PACKAGES=(cmake g++ make pkg-config qtbase5-dev qttools5-dev-tools qttools5-dev libudev-dev
          fonts-dejavu-core fonts-wqy-microhei)  # the Chinese texts need a CJK font
# The benchmarks (bench/), built with the tests.
BENCH_PACKAGES=(libbenchmark-dev)
# The tests of the hidraw path boot the Debian kernel under qemu with udevd.
TEST_PACKAGES=(linux-image-amd64 qemu-system-x86 busybox-static udev
               xvfb x11-utils)  # the real window is started and grabbed on a virtual display
# The fuzz targets build with clang and its sanitizer and libFuzzer runtimes.
FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev ccache)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
    local missing=()
    for p in "${PACKAGES[@]}" "$@"; do
        if [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" != "install ok installed" ]; then
            missing+=("$p")
        fi
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        as_root apt-get update -q
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
    fi
}

# Keeps the amplifier's output reports on the control pipe (best effort: needs root).
# usbhid reads it when it next loads; README.md, 'USB access', says when that is.
install_usbhid_quirk() {
    local conf=packaging/kv260-usbhid.conf
    local target=/etc/modprobe.d/kv260-usbhid.conf
    [ -d /etc/modprobe.d ] || return 0
    if cmp -s "$conf" "$target" 2>/dev/null; then return 0; fi
    if [ "$(id -u)" -eq 0 ] || sudo -n true 2>/dev/null; then
        as_root install -m 0644 "$conf" "$target" || return 0
        echo "Installed $target: run \"sudo update-initramfs -u\" and reboot (README.md, 'USB access')"
    else
        echo "Not installing the usbhid option (no root): see README.md, 'USB access'."
    fi
}

# Lets the logged-in user open the amplifier's hidraw nodes (best effort: needs root and udev).
install_udev_rule() {
    local rule=packaging/60-kv260-amplifier.rules
    local target=/etc/udev/rules.d/60-kv260-amplifier.rules
    [ -d /etc/udev/rules.d ] || return 0
    if cmp -s "$rule" "$target" 2>/dev/null; then return 0; fi
    if [ "$(id -u)" -eq 0 ] || sudo -n true 2>/dev/null; then
        as_root install -m 0644 "$rule" "$target" || return 0
        as_root udevadm control --reload-rules 2>/dev/null || true
        as_root udevadm trigger --subsystem-match=hidraw 2>/dev/null || true
        echo "Installed $target"
    else
        echo "Not installing the udev rule (no root): see README.md, 'USB access'."
    fi
}

configure() { # <dir> [cmake args...]
    local dir=$1
    shift
    # Line tables are enough for readable backtraces and compile much faster
    # than full debug information; configure build/ by hand for a debugger.
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" "$@"
}

build() { # <dir> [cmake args...]: everything, tests and benchmarks included
    configure "$@"
    cmake --build "$1" -j "$(nproc)"
}

run_tests() { # <dir>
    (cd "$1" && ctest --output-on-failure -j "$(nproc)")
    ctest --test-dir "$1/vmtests" --output-on-failure --no-tests=error -j 2
}

case "${1:-}" in
start)
    install_packages
    install_udev_rule
    install_usbhid_quirk
    # The same configuration as the tests', so 'test' later builds only the rest.
    configure build
    cmake --build build -j "$(nproc)" --target kv260-tuning
    exec build/kv260-tuning
    ;;
test)
    install_packages "${TEST_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"
    build build
    run_tests build
    ;;
sanitize)
    install_packages "${TEST_PACKAGES[@]}"
    # -O1 and line tables only: what the sanitizers need for readable reports,
    # at a fraction of the compile time of the full debug build.
    build build-asan -DKV_SANITIZE=ON -DKV_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG"
    run_tests build-asan
    ;;
fuzz)
    install_packages "${FUZZ_PACKAGES[@]}"
    bash tools/fuzz.sh
    ;;
*)
    echo "usage: bash tools/kv.sh start|test|sanitize|fuzz" >&2
    exit 2
    ;;
esac
