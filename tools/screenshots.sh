#!/usr/bin/env bash
# Takes the user's guide's pictures of the real program: starts it on its own
# Xvfb display with openbox, in a throw-away home (scripts/lib/xsession.sh), drives
# it with xdotool and saves each window, cropped, as a PNG in docs/.
#
# First a start without a settings file, as a new user sees it:
#
#   docs/first-start-toolbar.png  the top of the screen, with the toolbar at
#                                 its default place
#   docs/first-start-paths.png    the configuration dialog, Paths page, with
#                                 the default paths
#   docs/failed-click-notice.png  the toolbar and the notice below it after a
#                                 click on WWW Browser, whose default program
#                                 is not there
#
# Then a start with settings that name Linux programs:
#
#   docs/toolbar.png            the toolbar
#   docs/popup-menu.png         the toolbar with its popup menu open
#   docs/configure-paths.png    the configuration dialog, Paths page
#   docs/configure-general.png  the configuration dialog, General page
#   docs/about.png              the About box
#   docs/browse-applications.png  Browse... on the Mail row: the installed
#                                 applications, a few menu entries of the
#                                 script's own with the toolbar's pictures as
#                                 their icons, the default mail program first
#
#   tools/screenshots.sh [QUORVEL_BINARY]
#
# Without a binary it builds build/quorvel first, as scripts/run does. Run it
# again whenever the look of a window changes, and commit the pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
REPO=$PWD
. scripts/lib/packages.sh
. scripts/lib/program.sh
ensure_packages xvfb xauth openbox xdotool x11-utils imagemagick fonts-liberation2

if [ $# -ge 1 ]; then
    QUORVEL=$(realpath "$1")
else
    build_program
    QUORVEL=$REPO/build/quorvel
fi
OUT=$REPO/docs

. scripts/lib/xsession.sh
xsession_home quorvel-shots
ROOT=$XSESSION_ROOT
INI=$XDG_CONFIG_HOME/quorvel/QUORVEL.INI
unset QT_QPA_PLATFORM WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI
export LANG=C.UTF-8
trap xsession_cleanup EXIT

fail() { echo "screenshots: $*" >&2; exit 1; }

# -dpi 96: a usual desktop's resolution, not Xvfb's own 100.
start_display() {
    xsession_start --dpi 96 --label screenshots: || fail "no display with a window manager after 3 attempts"
    # The classic desktop teal behind the pictures.
    convert -size 1024x768 xc:'#008080' "$ROOT/desktop.png"
    display -window root "$ROOT/desktop.png" 2>/dev/null || true  # sets it, yet ends with 1
}

# Settings that name Linux programs, so that the Paths page shows real paths.
write_settings() {
    mkdir -p "$(dirname "$INI")"
    cat >"$INI" <<'INI'
[General]
AlwaysOnTop=1
StartWithWindows=0
ShowHints=1
SaveToolbarPosition=1
PositionTop=40
PositionLeft=40

[Paths]
WinsockPath=/usr/bin/nm-connection-editor
BrowserPath=/usr/bin/x-www-browser
MailPath=/usr/bin/thunderbird
NewsPath=/usr/bin/pan
FTPPath=/usr/bin/filezilla
TelnetPath=/usr/bin/x-terminal-emulator
GopherPath=/usr/local/bin/gopher
INI
}

# A few installed applications of our own, for the chooser's picture: menu
# entries in the throw-away data home, their icons the toolbar's pictures in
# its hicolor theme, a mimeapps.list that makes "Mail Reader" the default mail
# program, and no system folders, so that the picture shows only these.
write_applications() {
    local data=$ROOT/data apps=$ROOT/data/applications icons=$ROOT/data/icons/hicolor
    mkdir -p "$apps" "$icons/32x32/apps" "$ROOT/no-system-data"
    cat >"$icons/index.theme" <<'THEME'
[Icon Theme]
Name=Hicolor
Directories=32x32/apps

[32x32/apps]
Size=32
Context=Applications
Type=Threshold
THEME
    local entry id name glyph categories
    for entry in Mailer:"Mail Reader":MailB:Email PostOffice:"Post Office"::Email \
                 Browser:"Web Browser":NetscapeB:WebBrowser News:"News Reader":NewsXPressB:News \
                 Files:"File Transfer":FTPB:FileTransfer Terminal:Terminal:TelnetB:TerminalEmulator \
                 Gopher:"Gopher Client":GopherB:Network Dialer:Dialer:TCPManB:Dialup; do
        IFS=: read -r id name glyph categories <<<"$entry"
        {
            printf '[Desktop Entry]\nType=Application\nName=%s\nExec=true\nCategories=Network;%s;\n' \
                "$name" "$categories"
            [ -z "$glyph" ] || printf 'Icon=example-%s\n' "$glyph"
        } >"$apps/org.example.$id.desktop"
        # The glyph's transparent colour is its bottom-left pixel's.
        [ -z "$glyph" ] || convert "resources/glyphs/$glyph.bmp" -alpha set -fill none \
            -draw 'color 0,31 replace' "$icons/32x32/apps/example-$glyph.png"
    done
    mkdir -p "$XDG_CONFIG_HOME"
    printf '[Default Applications]\nx-scheme-handler/mailto=org.example.Mailer.desktop\n' \
        >"$XDG_CONFIG_HOME/mimeapps.list"
    export XDG_DATA_HOME=$data XDG_DATA_DIRS=$ROOT/no-system-data
    unset XDG_CURRENT_DESKTOP
}

# The id of the visible window titled exactly $1, waiting for it.
window_named() {
    local id
    for _ in $(seq 200); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.05
    done
    fail "no window \"$1\""
}

# The visible popup menu's window id (an override-redirect window of quorvel).
popup_window() {
    local id
    for _ in $(seq 200); do
        for id in $(xdotool search --onlyvisible --classname '^quorvel$' 2>/dev/null); do
            xwininfo -id "$id" | grep -q 'Override Redirect State: yes' && { echo "$id"; return 0; }
        done
        sleep 0.05
    done
    fail "no popup menu"
}

# "X Y W H" of a window's outer rectangle.
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                             /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}

# The smallest rectangle holding the given windows, and a margin around it.
bounding_box() {
    local margin=$1 id
    shift
    for id in "$@"; do geometry "$id"; done | awk -v m="$margin" '
        NR == 1 {x0=$1; y0=$2; x1=$1+$3; y1=$2+$4}
        {if ($1 < x0) x0=$1; if ($2 < y0) y0=$2; if ($1+$3 > x1) x1=$1+$3; if ($2+$4 > y1) y1=$2+$4}
        END {print x0-m, y0-m, x1-x0+2*m, y1-y0+2*m}'
}

# Saves the screen's rectangle "X Y W H" as docs/$1.png, without the time
# stamps that would make every run's file differ.
shot() {
    local name=$1 x y w h
    read -r x y w h <<<"$2"
    sleep 0.4  # let the last repaint reach the screen
    import -window root "$ROOT/screen.png"
    convert "$ROOT/screen.png" -crop "${w}x${h}+${x}+${y}" +repage -strip \
        -define png:exclude-chunks=date,time "$OUT/$name.png"
    echo "docs/$name.png (${w}x${h})"
}

park_pointer() { xdotool mousemove 1000 740; }

# The screen's full width from its top edge down to a margin below the window:
# where on the screen the window is.
top_of_screen() {  # margin window
    local x y w h
    read -r x y w h <<<"$(geometry "$2")"
    echo 0 0 "$(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1]}')" $((y + h + $1))
}

# Starts quorvel in the background; its pid in QUORVEL_PID.
start_quorvel() {
    "$QUORVEL" >>"$ROOT/quorvel.log" 2>&1 &
    QUORVEL_PID=$!
}

stop_quorvel() {
    kill "$QUORVEL_PID" 2>/dev/null || true
    wait "$QUORVEL_PID" 2>/dev/null || true
}

# Right press on the toolbar: the menu opens at the pointer.
open_menu() {
    xdotool mousemove --window "$1" 120 34 mousedown 3 mouseup 3
}

wait_closed() {  # title
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.05
    done
    fail "\"$1\" stayed open"
}

start_display

# The first start: no settings file.
[ ! -e "$INI" ] || fail "a settings file before the first start"
start_quorvel
toolbar=$(window_named Quorvel)
park_pointer
shot first-start-toolbar "$(top_of_screen 16 "$toolbar")"
open_menu "$toolbar"
popup_window >/dev/null
xdotool key --clearmodifiers c
dialog=$(window_named 'Quorvel Configuration')
park_pointer
shot first-start-paths "$(geometry "$dialog")"
xdotool key --clearmodifiers Escape
wait_closed 'Quorvel Configuration'
# WWW Browser, the first button (client 18,18; the client area is 1 px right
# of the window's corner and 20 px down), starts c:\www\netscape.exe, which is
# not there: the notice stays 5 s, and moving the pointer keeps it.
xdotool mousemove --window "$toolbar" 19 38 click 1
notice=$(window_named 'Cannot start .*')
park_pointer
shot failed-click-notice "$(bounding_box 12 "$toolbar" "$notice")"
[ ! -e "$INI" ] || fail "the first start wrote a settings file"
# Ended without its Exit command, which would store the position.
stop_quorvel

write_settings
write_applications  # the window manager, started already, keeps the system's folders
start_quorvel
toolbar=$(window_named Quorvel)
park_pointer
shot toolbar "$(geometry "$toolbar")"

open_menu "$toolbar"
menu=$(popup_window)
shot popup-menu "$(bounding_box 12 "$toolbar" "$menu")"

# Configure... opens the dialog on its Paths page; Alt+G turns to General.
xdotool key --clearmodifiers c
dialog=$(window_named 'Quorvel Configuration')
park_pointer
shot configure-paths "$(geometry "$dialog")"
xdotool key --clearmodifiers alt+g
shot configure-general "$(geometry "$dialog")"
# Back on Paths, Br&owse... on the Mail row, whose program is not installed
# here: the chooser opens on the applications.
xdotool key --clearmodifiers alt+p alt+o
chooser=$(window_named Open)
park_pointer
shot browse-applications "$(geometry "$chooser")"
xdotool key --clearmodifiers Escape
wait_closed Open
xdotool key --clearmodifiers Escape
wait_closed 'Quorvel Configuration'

# About... from the menu again.
open_menu "$toolbar"
popup_window >/dev/null
xdotool key --clearmodifiers a
about=$(window_named About)
park_pointer
shot about "$(geometry "$about")"
xdotool key --clearmodifiers Return
