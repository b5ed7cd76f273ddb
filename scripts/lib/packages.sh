# Sourced by the scripts: installs Debian packages that are missing.
# As root it runs apt-get itself; otherwise through sudo when present, else it
# prints the exact command and fails.

BUILD_PACKAGES=(cmake g++ make ninja-build pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev
                libxcb1-dev xdg-utils fonts-liberation2)
TEST_PACKAGES=(libgtest-dev xvfb xauth openbox xdotool x11-utils imagemagick
               fonts-dejavu-core desktop-file-utils appstream dpkg-dev
               clang-14 libclang-rt-14-dev libsm-dev libice-dev
               python3 python3-pyatspi at-spi2-core dbus-bin dbus-daemon dbus-x11
               libglib2.0-bin python3-gi gir1.2-gtk-3.0)
BENCH_PACKAGES=(libbenchmark-dev libx11-dev libxtst-dev xvfb xauth openbox x11-utils
                linux-perf strace)

ensure_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo=(sudo)
        else
            echo "Missing packages. Run as root:" >&2
            echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
            exit 1
        fi
    fi
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}
