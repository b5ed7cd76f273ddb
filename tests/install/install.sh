#!/usr/bin/env bash
# Installs the build into a throw-away place and checks what a desktop finds
# there.
#
#   install.sh prefix BUILD_DIR SOURCE_DIR VERSION   cmake --install --prefix
#   install.sh deb    BUILD_DIR SOURCE_DIR VERSION   cpack -G DEB, then dpkg -x
set -uo pipefail

CASE=$1 BUILD=$2 SOURCE=$3 VERSION=$4
ROOT=$(mktemp -d /tmp/quorvel-install.XXXXXX)
trap 'rm -rf "$ROOT"' EXIT
FAILED=0

fail() { echo "FAIL [$CASE]: $*" >&2; FAILED=1; }

# Width and height of a PNG, from its IHDR chunk: "W H".
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{print $3*256+$4, $7*256+$8}'
}

# Number of pixels in which two pictures differ (ImageMagick).
pixel_difference() {
    compare -metric AE "$1" "$2" null: 2>&1
}

check_icons() {
    local prefix=$1 size scale png
    for size in 32 48 64 128; do
        png=$prefix/share/icons/hicolor/${size}x${size}/apps/quorvel.png
        [ -f "$png" ] || { fail "no ${size}x${size} icon"; continue; }
        [ "$(png_size "$png")" = "$size $size" ] || fail "${size}x${size} icon is $(png_size "$png")"
    done
    # The icon itself at 32, whole enlargements of it at 64 and 128, and at 48
    # the 32-pixel picture on a transparent 8-pixel margin: never resampled.
    png=$prefix/share/icons/hicolor
    [ "$(pixel_difference "$SOURCE/resources/icon/MAINICON.ico" "$png/32x32/apps/quorvel.png")" = 0 ] \
        || fail "32x32 icon is not MAINICON"
    for scale in 2 4; do
        size=$((32 * scale))
        convert "$png/32x32/apps/quorvel.png" -scale "$((scale * 100))%" "$ROOT/scaled.png"
        [ "$(pixel_difference "$ROOT/scaled.png" "$png/${size}x${size}/apps/quorvel.png")" = 0 ] \
            || fail "${size}x${size} icon is not MAINICON enlarged $scale times"
    done
    convert "$png/32x32/apps/quorvel.png" -background none -gravity center -extent 48x48 "$ROOT/framed.png"
    [ "$(pixel_difference "$ROOT/framed.png" "$png/48x48/apps/quorvel.png")" = 0 ] \
        || fail "48x48 icon is not MAINICON centred"
}

# The value of a key in the desktop entry.
desktop_value() {
    sed -n "s/^$2=//p" "$1" | head -n1
}

check_menu_entry() {
    local prefix=$1 desktop=$1/share/applications/quorvel.desktop
    [ -f "$desktop" ] || { fail "no menu entry"; return; }
    desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the menu entry"
    local exec icon
    exec=$(desktop_value "$desktop" Exec)
    icon=$(desktop_value "$desktop" Icon)
    [ "$exec" = quorvel ] || fail "Exec=$exec"
    [ -f "$prefix/share/icons/hicolor/32x32/apps/$icon.png" ] || fail "Icon=$icon is not installed"
    # What the menu runs is the installed program, and it starts: without a
    # display it reports that and ends with code 1.
    local out code
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY PATH="$prefix/bin:/usr/bin:/bin" HOME="$ROOT" \
          XDG_CONFIG_HOME="$ROOT/config" XDG_RUNTIME_DIR="$ROOT" "$exec" 2>&1)
    code=$?
    [ "$code" = 1 ] && grep -q 'cannot open the display' <<<"$out" \
        || fail "the menu entry's program did not start: code $code, $out"
}

check_metainfo() {
    local prefix=$1 metainfo
    metainfo=$(ls "$prefix"/share/metainfo/*.metainfo.xml 2>/dev/null)
    [ "$(wc -w <<<"$metainfo")" = 1 ] || { fail "metainfo files: ${metainfo:-none}"; return; }
    appstreamcli validate --no-net "$metainfo" >"$ROOT/appstream.log" 2>&1 \
        || fail "appstreamcli rejects $metainfo: $(cat "$ROOT/appstream.log")"
    grep -q '<launchable type="desktop-id">quorvel.desktop</launchable>' "$metainfo" \
        || fail "metainfo does not name the menu entry"
    grep -q '<binary>quorvel</binary>' "$metainfo" || fail "metainfo does not name the program"
    grep -q "<release version=\"$VERSION\"" "$metainfo" || fail "metainfo has no release $VERSION"
}

check_program() {
    local program=$1/bin/quorvel
    [ -f "$program" ] && [ -x "$program" ] || { fail "no executable bin/quorvel"; return; }
    ! readelf -d "$program" | grep -Eq 'RPATH|RUNPATH' || fail "the program carries a run path"
}

# The manual page is in place and names the program's section-1 page.
check_manual() {
    local page=$1/share/man/man1/quorvel.1
    [ -f "$page" ] || { fail "no manual page man1/quorvel.1"; return; }
    head -n1 "$page" | grep -q '^\.TH QUORVEL 1 ' || fail "manual page header: $(head -n1 "$page")"
    if command -v groff >/dev/null; then
        [ -z "$(groff -man -ww -z "$page" 2>&1)" ] || fail "groff warns about the manual page"
    fi
}

check_prefix() {
    check_program "$1"
    check_manual "$1"
    check_menu_entry "$1"
    check_icons "$1"
    check_metainfo "$1"
}

case_prefix() {
    cmake --install "$BUILD" --prefix "$ROOT/prefix" >"$ROOT/install.log" 2>&1 \
        || { fail "cmake --install failed: $(cat "$ROOT/install.log")"; return; }
    check_prefix "$ROOT/prefix"
}

case_deb() {
    cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$ROOT/pkg" >"$ROOT/cpack.log" 2>&1 \
        || { fail "cpack failed: $(cat "$ROOT/cpack.log")"; return; }
    local deb
    deb=$(ls "$ROOT"/pkg/*.deb 2>/dev/null)
    [ "$(wc -w <<<"$deb")" = 1 ] || { fail "packages: ${deb:-none}"; return; }

    [ "$(dpkg-deb -f "$deb" Package)" = quorvel ] || fail "package name $(dpkg-deb -f "$deb" Package)"
    [ "$(dpkg-deb -f "$deb" Version)" = "$VERSION" ] || fail "version $(dpkg-deb -f "$deb" Version)"
    local depends pkg
    depends=$(dpkg-deb -f "$deb" Depends)
    for pkg in libqt6core6 libqt6gui6 libqt6widgets6 xdg-utils; do
        grep -Eq "(^|, )$pkg( |,|$)" <<<"$depends" || fail "Depends lacks $pkg: $depends"
    done

    dpkg-deb -c "$deb" >"$ROOT/contents"
    local file
    for file in ./usr/bin/quorvel ./usr/share/applications/quorvel.desktop \
                ./usr/share/icons/hicolor/{32x32,48x48,64x64,128x128}/apps/quorvel.png \
                ./usr/share/man/man1/quorvel.1; do
        grep -q " $file\$" "$ROOT/contents" || fail "package lacks $file"
    done
    ! grep -v -E ' \./usr(/|$)' "$ROOT/contents" | grep -q . || fail "package installs outside /usr"

    dpkg -x "$deb" "$ROOT/root" || { fail "dpkg -x failed"; return; }
    check_prefix "$ROOT/root/usr"
}

"case_$CASE"
[ "$FAILED" = 0 ] && echo "PASS [$CASE]"
exit "$FAILED"
