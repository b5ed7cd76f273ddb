#!/usr/bin/env bash
# End-to-end tests of the real program: each case runs quorvel on its own Xvfb
# display with openbox, in its own HOME, XDG_CONFIG_HOME and XDG_RUNTIME_DIR,
# and drives it with xdotool. The display and the home come from
# scripts/lib/xsession.sh.
#
#   e2e.sh QUORVEL_BINARY CASE CLOSE_REQUEST_BINARY SESSION_MANAGER_BINARY
set -uo pipefail

QUORVEL=$1
CASE=$2
CLOSE_REQUEST=$3
SESSION_MANAGER_BIN=$4
. "$(dirname "$0")/../../scripts/lib/xsession.sh"
xsession_home "quorvel-e2e.$CASE"
ROOT=$XSESSION_ROOT
mkdir -p "$ROOT/apps"
INI=$XDG_CONFIG_HOME/quorvel/QUORVEL.INI
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

cleanup() { xsession_cleanup ${E2E_KEEP:+--keep}; }
trap cleanup EXIT

fail() { echo "FAIL [$CASE]: $*" >&2; exit 1; }

# Runs the command until it succeeds, every 50 ms, for 20 s at most: a test
# waits for a state, never for a fixed time, and a loaded machine may take a
# while to reach it.
wait_until() {
    local _
    for _ in $(seq 400); do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}

is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }

# A display of its own with openbox running on it, in DISPLAY.
start_display() {
    xsession_start --label "[$CASE]" || fail "no display with a window manager after 3 attempts"
}

# Starts quorvel in the background; its pid in QPID.
start_quorvel() {
    "$QUORVEL" >>"$ROOT/quorvel.log" 2>&1 &
    QPID=$!
}

# The toolbar's window id, waiting for it to be mapped.
toolbar_window() {
    local id
    for _ in $(seq 400); do
        id=$(xdotool search --all --onlyvisible --name --classname '^quorvel$' 2>/dev/null | head -n1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.05
    done
    return 1
}

# Outer top-left corner of a window: "left top".
outer_position() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}'
}

wait_exit() {  # pid -> its exit code, or 124 after 20 s
    local pid=$1 i
    for i in $(seq 400); do
        kill -0 "$pid" 2>/dev/null || { wait "$pid"; return $?; }
        sleep 0.05
    done
    return 124
}

position_is() { [ "$(outer_position "$1")" = "$2 $3" ]; }

# Moves a window's outer corner, waits until it is there, and gives the
# program a moment to learn of it.
move_window() {
    xdotool windowmove --sync "$1" "$2" "$3"
    wait_until position_is "$1" "$2" "$3" || fail "the window did not move to $2,$3"
    sleep 0.2
}

close_with_alt_f4() {
    xdotool windowactivate --sync "$1" >/dev/null 2>&1 || xdotool windowfocus --sync "$1"
    xdotool key --clearmodifiers alt+F4
}

more_windows_than() { [ "$(xdotool search --onlyvisible --classname '^quorvel$' | wc -l)" -gt "$1" ]; }

# Runs the command that follows the mnemonic, which opens the toolbar's popup
# menu, waits for the menu to show, and picks the item by its mnemonic.
pick_from_menu() {
    local key=$1 before
    shift
    before=$(xdotool search --onlyvisible --classname '^quorvel$' | wc -l)
    "$@"
    wait_until more_windows_than "$before"
    xdotool key "$key"
}

# Opens the toolbar's popup menu with a right-button press and picks an item
# by its mnemonic.
menu_command() {
    pick_from_menu "$2" xdotool mousemove --window "$1" 52 30 mousedown 3 mouseup 3
}

# Visible windows whose title matches a pattern, one id a line.
visible_named() {
    xdotool search --onlyvisible --name "$1" 2>/dev/null
}

named_count_is() { [ "$(visible_named "$1" | wc -l)" = "$2" ]; }

wait_for_named() {  # pattern count -> waits until that many are visible
    wait_until named_count_is "$1" "$2"
}

# apps/recorder: a program that writes the folder it was started in to
# apps/launched.
make_folder_recorder() {
    cat >"$ROOT/apps/recorder" <<'SH'
#!/bin/sh
pwd > "$(dirname "$0")/launched"
SH
    chmod +x "$ROOT/apps/recorder"
}

case_first_start_defaults() {
    start_display
    start_quorvel
    local win
    win=$(toolbar_window) || fail "no toolbar window"
    [ "$(outer_position "$win")" = "500 16" ] || fail "position $(outer_position "$win")"
    xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "not kept on top"
    xprop -id "$win" WM_CLASS | grep -q '"quorvel", "Quorvel"' || fail "class: $(xprop -id "$win" WM_CLASS)"
    xwininfo -id "$win" | grep -q 'Width: 248' || fail "outer width"
    [ ! -e "$INI" ] || fail "settings file created by loading"
}

case_click_launches_in_program_directory() {
    make_folder_recorder
    mkdir -p "$(dirname "$INI")"
    printf '[Paths]\nMailPath=%s\n' "$ROOT/apps/recorder" >"$INI"
    start_display
    start_quorvel
    local win
    win=$(toolbar_window) || fail "no toolbar window"
    xdotool mousemove --window "$win" 52 38 click 1
    for _ in $(seq 100); do [ -s "$ROOT/apps/launched" ] && break; sleep 0.05; done
    [ "$(cat "$ROOT/apps/launched" 2>/dev/null)" = "$ROOT/apps" ] || fail "recorder did not run in its directory"
}

case_alt_f4_stores_position() {
    start_display
    start_quorvel
    local win
    win=$(toolbar_window) || fail "no toolbar window"
    move_window "$win" 300 120
    close_with_alt_f4 "$win"
    wait_exit "$QPID"; local code=$?
    [ "$code" = 0 ] || fail "exit code $code"
    grep -q '^PositionTop=120' "$INI" && grep -q '^PositionLeft=300' "$INI" || fail "position not stored: $(cat "$INI")"
    start_quorvel
    win=$(toolbar_window) || fail "no toolbar window on the second run"
    [ "$(outer_position "$win")" = "300 120" ] || fail "second run at $(outer_position "$win")"
}

case_no_save_when_switched_off() {
    mkdir -p "$(dirname "$INI")"
    printf '[General]\nSaveToolbarPosition=0\n' >"$INI"
    local before; before=$(cat "$INI")
    start_display
    start_quorvel
    local win
    win=$(toolbar_window) || fail "no toolbar window"
    close_with_alt_f4 "$win"
    wait_exit "$QPID"; local code=$?
    [ "$code" = 0 ] || fail "exit code $code"
    [ "$(cat "$INI")" = "$before" ] || fail "file changed: $(cat "$INI")"
}

# A second start ends at once with 0 and says nothing; the running toolbar
# comes forward instead, onto the current desktop, and is the active window.
case_second_instance_exits_silently() {
    start_display
    start_quorvel
    local first=$QPID win out code
    win=$(toolbar_window) || fail "no toolbar window"
    xdotool set_desktop 1
    wait_until desktop_is 1 || fail "the window manager did not change the desktop"
    out=$(DESKTOP_STARTUP_ID=launcher-42_TIME0 "$QUORVEL" 2>&1); code=$?
    [ "$code" = 0 ] && [ -z "$out" ] || fail "second instance: code $code, $out"
    kill -0 "$first" || fail "first instance gone"
    wait_until is_active "$win" || fail "the toolbar is not the active window: $(xprop -root _NET_ACTIVE_WINDOW _NET_CURRENT_DESKTOP; xprop -id "$win" _NET_WM_DESKTOP; echo "$win")"
    xprop -id "$win" _NET_WM_DESKTOP | grep -q '= 1$' || fail "not on the current desktop: $(xprop -id "$win" _NET_WM_DESKTOP)"
    [ "$(xdotool search --all --onlyvisible --name --classname '^quorvel$' | wc -l)" = 1 ] || fail "more than one window"
}

desktop_is() { [ "$(xdotool get_desktop)" = "$1" ]; }

case_start_after_crash() {
    start_display
    start_quorvel
    toolbar_window >/dev/null || fail "no toolbar window"
    kill -9 "$QPID"
    wait "$QPID" 2>/dev/null
    start_quorvel
    toolbar_window >/dev/null || fail "no toolbar after a crashed instance"
    kill -0 "$QPID" || fail "new start ended"
}

case_no_display() {
    unset DISPLAY
    "$QUORVEL" 2>"$ROOT/err"; local code=$?
    [ "$code" = 1 ] || fail "exit code $code"
    [ "$(cat "$ROOT/err")" = "quorvel: cannot open the display" ] || fail "message: $(cat "$ROOT/err")"
}

# Twenty starts at the same instant: one toolbar, nineteen silent exits with
# code 0; then the survivor is killed and the next start works.
case_twenty_simultaneous_starts() {
    start_display
    local pids=() i
    for i in $(seq 20); do
        "$QUORVEL" >"$ROOT/start$i.log" 2>&1 &
        pids+=($!)
    done
    toolbar_window >/dev/null || fail "no toolbar window"
    local alive=()
    for _ in $(seq 200); do
        alive=()
        for i in $(seq 20); do kill -0 "${pids[i-1]}" 2>/dev/null && alive+=("$i"); done
        [ ${#alive[@]} -le 1 ] && break
        sleep 0.05
    done
    [ ${#alive[@]} = 1 ] || fail "${#alive[@]} starts still running: ${alive[*]}"
    local winner=${alive[0]} code
    for i in $(seq 20); do
        [ "$i" = "$winner" ] && continue
        wait "${pids[i-1]}"; code=$?
        [ "$code" = 0 ] || fail "start $i ended with exit code $code"
        [ ! -s "$ROOT/start$i.log" ] || fail "start $i said: $(cat "$ROOT/start$i.log")"
    done
    sleep 0.3
    [ "$(xdotool search --all --onlyvisible --name --classname '^quorvel$' | wc -l)" = 1 ] || fail "more than one toolbar"

    kill -9 "${pids[winner-1]}"
    wait "${pids[winner-1]}" 2>/dev/null
    start_quorvel
    toolbar_window >/dev/null || fail "no toolbar after the running instance was killed"
    kill -0 "$QPID" || fail "the start after the kill ended"
    [ ! -e "$INI" ] || fail "a start wrote the settings file: $(cat "$INI")"
}

case_configure_ok_writes_the_file() {
    start_display
    start_quorvel
    local win
    win=$(toolbar_window) || fail "no toolbar window"
    move_window "$win" 300 120
    menu_command "$win" c
    wait_for_named '^Quorvel Configuration$' 1 || fail "no configuration dialog"
    xdotool key Return
    wait_for_named '^Quorvel Configuration$' 0 || fail "the dialog stayed open"
    close_with_alt_f4 "$win"
    wait_exit "$QPID"; local code=$?
    [ "$code" = 0 ] || fail "exit code $code"
    local expected
    expected=$(printf '%s\n' '[General]' AlwaysOnTop=1 StartWithWindows=0 ShowHints=1 \
        SaveToolbarPosition=1 PositionTop=120 PositionLeft=300 '' '[Paths]' \
        'WinsockPath=c:\www\tcpman.exe' 'BrowserPath=c:\www\netscape.exe' \
        'MailPath=c:\www\weudora.exe' 'NewsPath=c:\www\newsxprs.exe' 'FTPPath=c:\www\ftp.exe' \
        'TelnetPath=c:\www\telnet.exe' 'GopherPath=c:\www\gopher.exe'; echo x)
    [ "$(cat "$INI"; echo x)" = "$expected" ] || fail "file differs:
$(cat "$INI")"
}

# The one error box of a failed write, found among the visible windows
# captioned "Quorvel" besides the toolbar, checked and acknowledged; then that
# many windows so captioned are left (by default the toolbar).
acknowledge_error_box() {
    local win=$1 left=${2:-1} box
    wait_for_named '^Quorvel$' 2 || fail "no error box captioned Quorvel"
    box=$(visible_named '^Quorvel$' | grep -v "^$win\$" | head -n1)
    xprop -id "$box" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG || fail "not a message box"
    xdotool windowactivate --sync "$box" >/dev/null 2>&1
    xdotool key Return
    wait_for_named '^Quorvel$' "$left" || fail "the error box stayed"
}

# A settings file that cannot be written: mode 0444, as the user's guide
# suggests for freezing the settings. OK reports it once, changes nothing and
# keeps the dialog open; Exit reports it once and still ends the program.
case_read_only_file_reports_and_still_quits() {
    mkdir -p "$(dirname "$INI")"
    printf '[Paths]\nMailPath=/usr/bin/mail\n' >"$INI"
    chmod 0444 "$INI"
    cp -p "$INI" "$ROOT/before.ini"
    start_display
    start_quorvel
    local win dialog code
    win=$(toolbar_window) || fail "no toolbar window"
    menu_command "$win" c
    wait_for_named '^Quorvel Configuration$' 1 || fail "no configuration dialog"
    xdotool key Return
    acknowledge_error_box "$win"
    wait_for_named '^Quorvel Configuration$' 1 || fail "the dialog closed after a failed save"
    dialog=$(visible_named '^Quorvel Configuration$' | head -n1)
    xdotool windowactivate --sync "$dialog" >/dev/null 2>&1
    xdotool key Escape
    wait_for_named '^Quorvel Configuration$' 0 || fail "Escape left the dialog open"
    cmp -s "$INI" "$ROOT/before.ini" || fail "the failed save changed the file"

    menu_command "$win" x
    acknowledge_error_box "$win" 0
    wait_exit "$QPID"
    code=$?
    [ "$code" = 0 ] || fail "the program did not end after the error box (code $code)"
    cmp -s "$INI" "$ROOT/before.ini" || fail "the file changed"
    [ "$(stat -c %a "$INI")" = 444 ] || fail "the file's mode changed"
    # Each failure once on standard error, with the full path and the reason.
    [ "$(grep -cxF "quorvel: Unable to write to $INI: the file is read-only" "$ROOT/quorvel.log")" = 2 ] ||
        fail "standard error: $(cat "$ROOT/quorvel.log")"
}

case_about_box_opens_and_closes() {
    start_display
    start_quorvel
    local win
    win=$(toolbar_window) || fail "no toolbar window"
    menu_command "$win" a
    wait_for_named '^About' 1 || fail "no About box"
    xdotool key Return
    wait_for_named '^About' 0 || fail "the About box stayed open"
    kill -0 "$QPID" || fail "the program ended"
    [ ! -e "$INI" ] || fail "the About box wrote settings"
}

case_close_request_while_about_box_is_open() {
    start_display
    start_quorvel
    local win
    win=$(toolbar_window) || fail "no toolbar window"
    move_window "$win" 250 90
    menu_command "$win" a
    wait_for_named '^About' 1 || fail "no About box"
    "$CLOSE_REQUEST" "$win" || fail "the close request was not sent"
    wait_exit "$QPID"; local code=$?
    [ "$code" = 0 ] || fail "exit code $code"
    [ "$(cat "$INI")" = "$(printf '[General]\nPositionTop=90\nPositionLeft=250')" ] ||
        fail "close handler: $(cat "$INI")"
}

# The desktop session ends under a real session manager (XSMP): it asks the
# toolbar to save itself for a shutdown, then tells it to die. The program ends
# with 0 and does not store its position, although the toolbar was moved.
case_session_end_stores_nothing() {
    start_display
    "$SESSION_MANAGER_BIN" "$ROOT/sm-id" >"$ROOT/sm.log" 2>&1 &
    local sm=$!
    for _ in $(seq 100); do [ -s "$ROOT/sm-id" ] && break; sleep 0.05; done
    [ -s "$ROOT/sm-id" ] || fail "no session manager: $(cat "$ROOT/sm.log")"
    SESSION_MANAGER=$(cat "$ROOT/sm-id") start_quorvel
    local win
    win=$(toolbar_window) || fail "no toolbar window"
    move_window "$win" 300 120
    for _ in $(seq 100); do grep -q '^registered' "$ROOT/sm.log" && break; sleep 0.05; done
    grep -q '^registered' "$ROOT/sm.log" || fail "the toolbar did not join the session: $(cat "$ROOT/sm.log")"
    kill -USR1 "$sm"
    wait_exit "$QPID"; local code=$?
    [ "$code" = 0 ] || fail "exit code $code; session manager: $(tr '\n' ' ' <"$ROOT/sm.log")"
    wait_exit "$sm"; code=$?
    [ "$code" = 0 ] || fail "session manager ended with $code: $(tr '\n' ' ' <"$ROOT/sm.log")"
    grep -q '^die' "$ROOT/sm.log" || fail "the session did not reach die: $(cat "$ROOT/sm.log")"
    [ ! -e "$INI" ] || fail "the position was stored: $(cat "$INI")"
}

# --help and --version answer on standard output and end with 0, without a
# display and while a toolbar runs; any other argument is ignored.
case_help_and_version_answer_while_a_toolbar_runs() {
    local out code
    local help
    for help in --help -h; do
        out=$(env -u DISPLAY "$QUORVEL" $help 2>&1); code=$?
        [ "$code" = 0 ] && grep -q '^Usage: quorvel \[--help | --version\]$' <<<"$out" ||
            fail "$help without a display: code $code, $out"
    done
    # An answer that cannot be written is an error.
    out=$(env -u DISPLAY "$QUORVEL" --help 2>&1 >/dev/full); code=$?
    [ "$code" = 1 ] && [ "$out" = "quorvel: cannot write the answer: No space left on device" ] ||
        fail "--help >/dev/full: code $code, $out"
    start_display
    start_quorvel
    toolbar_window >/dev/null || fail "no toolbar window"
    out=$("$QUORVEL" --version 2>&1); code=$?
    [ "$code" = 0 ] && [ "$out" = "quorvel 1.1" ] || fail "--version: code $code, $out"
    out=$("$QUORVEL" --frobnicate -geometry 10x10 2>&1); code=$?
    [ "$code" = 0 ] && [ -z "$out" ] || fail "a second start with other arguments: code $code, $out"
    kill -0 "$QPID" || fail "the running toolbar ended"
}

# Browse... opens the chooser, in a frame of the program's own, on the folder
# of the row's program (a bare name typed there is found in it); a row whose
# path names no file opens it on the installed applications, and its Programs
# on /usr/bin, offering the last file by its path.
# Types a name into the file chooser's name box, once the chooser is the
# active window, and opens it with Return. A completion list that came up
# while typing takes the first Return; then a second one opens the file.
choose_by_typing() {
    wait_until is_active "$1" || fail "the chooser is not active"
    xdotool key ctrl+a
    xdotool type --delay 30 "$2"
    xdotool key Return
    local _
    for _ in $(seq 60); do
        named_count_is '^Open' 0 && return 0
        sleep 0.05
    done
    is_active "$1" && xdotool key Return
}

case_browse_opens_on_the_row_folder() {
    printf '#!/bin/sh\n' | tee "$ROOT/apps/webprog" >"$ROOT/apps/oldprog"
    chmod 755 "$ROOT/apps/webprog" "$ROOT/apps/oldprog"
    mkdir -p "$(dirname "$INI")"
    printf '[Paths]\nBrowserPath=%s\n' "$ROOT/apps/oldprog" >"$INI"
    start_display
    start_quorvel
    local win open
    win=$(toolbar_window) || fail "no toolbar window"
    menu_command "$win" c
    wait_for_named '^Quorvel Configuration$' 1 || fail "no configuration dialog"

    xdotool key --clearmodifiers alt+r  # the browser row
    wait_for_named '^Open' 1 || fail "no file dialog"
    open=$(visible_named '^Open' | head -n1)
    xprop -id "$open" _NET_FRAME_EXTENTS | grep -q '= 0, 0, 0, 0' ||
        fail "framed by the window manager: $(xprop -id "$open" _NET_FRAME_EXTENTS)"
    local x y w h
    read -r x y w h < <(xwininfo -id "$open" | awk '/Absolute upper-left X/ {x=$NF}
        /Absolute upper-left Y/ {y=$NF} /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}')
    [ "$x $y" = "$(((1024 - w) / 2)) $(((768 - h) / 3))" ] || fail "placed at $x $y (size $w x $h)"
    local dialog
    dialog=$(visible_named '^Quorvel Configuration$' | head -n1)
    choose_by_typing "$open" webprog
    wait_for_named '^Open' 0 || fail "webprog not found in the row's folder"

    wait_until is_active "$dialog" || fail "the dialog did not come back"
    xdotool key --clearmodifiers alt+o  # the mail row, a Windows path
    wait_for_named '^Open' 1 || fail "no file dialog for the mail row"
    open=$(visible_named '^Open' | head -n1)
    wait_until is_active "$open" || fail "the chooser is not active"
    xdotool key --clearmodifiers alt+t Home alt+n  # from the applications to Programs
    choose_by_typing "$open" env
    wait_for_named '^Open' 0 || fail "env not found in /usr/bin"

    wait_until is_active "$dialog" || fail "the dialog did not come back"
    xdotool key Return  # OK
    wait_for_named '^Quorvel Configuration$' 0 || fail "the dialog stayed open"
    grep -qx "BrowserPath=$ROOT/apps/webprog" "$INI" || fail "browser path: $(grep BrowserPath "$INI")"
    grep -qx 'MailPath=/usr/bin/env' "$INI" || fail "mail path: $(grep MailPath "$INI")"
}

# The notice of a click whose program is missing: a window of its own below
# the toolbar, one line on standard error, the program going on; a press takes
# the notice away and the next click starts its program.
case_click_on_a_missing_program_shows_a_notice() {
    make_folder_recorder
    mkdir -p "$(dirname "$INI")"
    printf '[Paths]\nMailPath=%s\nNewsPath=%s\n' "$ROOT/apps/missing" "$ROOT/apps/recorder" >"$INI"
    start_display
    start_quorvel
    local win notice line
    win=$(toolbar_window) || fail "no toolbar window"
    move_window "$win" 300 120
    xdotool mousemove --window "$win" 52 38 click 1
    wait_for_named '^Cannot start' 1 || fail "no notice window"
    notice=$(visible_named '^Cannot start')
    line="Cannot start $ROOT/apps/missing: no such file."
    # Its window is named by its text.
    [[ $(xdotool getwindowname "$notice") == "$line"* ]] || fail "notice: $(xdotool getwindowname "$notice")"
    local toolbar_bottom notice_top
    toolbar_bottom=$(xwininfo -id "$win" | awk '/Absolute upper-left Y/ {y=$NF} /Height/ {h=$NF} END {print y + h}')
    notice_top=$(outer_position "$notice" | cut -d' ' -f2)
    [ "$notice_top" -ge "$toolbar_bottom" ] && [ "$notice_top" -le $((toolbar_bottom + 8)) ] ||
        fail "notice at $(outer_position "$notice"), toolbar bottom $toolbar_bottom"
    [ "$(grep -c '^quorvel: ' "$ROOT/quorvel.log")" = 1 ] &&
        grep -qxF "quorvel: $line" "$ROOT/quorvel.log" || fail "standard error: $(cat "$ROOT/quorvel.log")"
    kill -0 "$QPID" || fail "the program ended"

    xdotool mousemove --window "$win" 87 38 click 1
    wait_for_named '^Cannot start' 0 || fail "the notice stayed after a click"
    for _ in $(seq 100); do [ -s "$ROOT/apps/launched" ] && break; sleep 0.05; done
    [ -s "$ROOT/apps/launched" ] || fail "the next click started nothing"
    [ "$(grep -c '^quorvel: ' "$ROOT/quorvel.log")" = 1 ] || fail "more said: $(cat "$ROOT/quorvel.log")"
}

# "file://" and the path, its bytes percent-encoded as a file manager does.
file_uri() {
    "$GTK_PYTHON" -c 'import os, sys, urllib.parse
print("file://" + urllib.parse.quote(os.fsencode(sys.argv[1])))' "$1"
}

# The lines of the drag source's log from the start of its nth drag on.
drag_log_since() {
    awk -v n="$1" '/^begin$/ {k++} k >= n' "$ROOT/drag.log"
}

# Whether the target's last answer to the nth drag is ACTION (COPY, MOVE,
# LINK; NONE: refused).
drag_answer_is() {
    drag_log_since "$1" | grep '^action ' | tail -n1 | grep -q "^action $2 "
}

drag_ended() { drag_log_since "$1" | grep -q '^end '; }

drag_count_is() { [ "$(grep -c '^begin$' "$ROOT/drag.log")" = "$1" ]; }

# The nth drag, as a hand makes it: the left button pressed in the source
# window, the pointer moved in steps onto the point x,y of the target window,
# where the target answers it as a copy. The button is still held.
drag_over() {  # source target x y n
    local sx sy tx ty step
    read -r sx sy < <(outer_position "$1")
    read -r tx ty < <(outer_position "$2")
    sx=$((sx + 80)) sy=$((sy + 60)) tx=$((tx + $3)) ty=$((ty + $4))
    xdotool mousemove "$sx" "$sy" mousedown 1
    for step in 1 2 3; do
        xdotool mousemove $((sx + 4 * step)) $((sy - 4 * step))
    done
    wait_until drag_count_is "$5" || fail "drag $5 did not start: $(cat "$ROOT/drag.log")"
    for step in 1 2 3 4 5 6 7 8; do
        xdotool mousemove $((sx + (tx - sx) * step / 8)) $((sy + (ty - sy) * step / 8))
    done
    xdotool mousemove $((tx + 1)) $((ty + 1))
    wait_until drag_answer_is "$5" COPY || fail "drag $5 was not answered as a copy: $(drag_log_since "$5")"
}

# Releases the button of the nth drag and waits for its end, which is to be
# ACTION (NONE: no drop). The source is never asked to delete its file.
drag_release() {  # n action
    xdotool mouseup 1
    wait_until drag_ended "$1" || fail "drag $1 did not end: $(drag_log_since "$1")"
    drag_log_since "$1" | grep -qx "end $2" || fail "drag $1 did not end as $2: $(drag_log_since "$1")"
    ! drag_log_since "$1" | grep -qx delete || fail "drag $1 asked the source to delete its file"
}

# A real drag from another toolkit (a GTK 3 window offering text/uri-list
# with copy, move and link, as file managers do), made with the pointer. A
# program whose folder name is not UTF-8, dropped onto Mail, is stored byte
# for byte, a notice at the button confirms it, and the next click starts it.
# A menu entry dropped onto WWW Browser is stored as its desktop-file ID.
# Both are taken as copies; a drag that offers a move alone (Shift held) is
# refused. The source is never asked to delete anything.
case_drop_from_another_program_onto_a_button() {
    for GTK_PYTHON in python3 /usr/bin/python3 ''; do
        [ -n "$GTK_PYTHON" ] && "$GTK_PYTHON" -c "import gi; gi.require_version('Gtk', '3.0')
from gi.repository import Gtk" 2>/dev/null && break
    done
    [ -n "$GTK_PYTHON" ] || skip "no Python 3 with GTK 3 (Debian: python3-gi, gir1.2-gtk-3.0)"
    export XDG_DATA_HOME=$ROOT/data
    local program=$ROOT/apps/caf$'\xe9'/recorder
    local entry=$XDG_DATA_HOME/applications/org.example.Mail.desktop
    mkdir -p "$(dirname "$program")" "$(dirname "$entry")"
    printf '#!/bin/sh\nprintf %%s "$0" >"%s"\n' "$ROOT/apps/launched" >"$program"
    chmod +x "$program"
    printf '[Desktop Entry]\nType=Application\nName=Mail\nExec=true\n' >"$entry"
    printf '# dragged\r\n%s\r\n' "$(file_uri "$program")" >"$ROOT/list"
    start_display
    start_quorvel
    local win source
    win=$(toolbar_window) || fail "no toolbar window"
    move_window "$win" 300 120
    "$GTK_PYTHON" "$(dirname "$0")/DragSource.py" "$ROOT/list" "$ROOT/drag.log" >"$ROOT/gtk.log" 2>&1 &
    wait_until grep -sqx ready "$ROOT/drag.log" || fail "no drag source: $(cat "$ROOT/gtk.log")"
    source=$(visible_named '^Quorvel drag source$' | head -n1)
    # Below the toolbar, clear of it; the window manager's frame goes round it.
    xdotool windowmove --sync "$source" 100 400

    drag_over "$source" "$win" 52 38 1
    drag_release 1 COPY
    wait_until env LC_ALL=C grep -qaxF "MailPath=$program" "$INI" ||
        fail "Mail's path not stored: $(cat -v "$INI")"
    wait_for_named '^Mail now starts ' 1 || fail "no notice at Mail"
    [ "$(xdotool getwindowname "$(visible_named '^Mail now starts ')")" = \
        "Mail now starts $ROOT/apps/caf\\xe9/recorder." ] ||
        fail "notice: $(xdotool getwindowname "$(visible_named '^Mail now starts ')")"
    xdotool mousemove --window "$win" 52 38 click 1
    wait_until test -s "$ROOT/apps/launched" || fail "a click on Mail started nothing"
    [ "$(cat "$ROOT/apps/launched")" = "$program" ] || fail "started: $(cat -v "$ROOT/apps/launched")"

    printf '%s\r\n' "$(file_uri "$entry")" >"$ROOT/list"
    drag_over "$source" "$win" 15 38 2
    drag_release 2 COPY
    wait_until grep -qx 'BrowserPath=org.example.Mail.desktop' "$INI" ||
        fail "WWW Browser's path not stored: $(cat -v "$INI")"
    wait_for_named '^WWW Browser now starts org\.example\.Mail\.desktop\.$' 1 || fail "no notice at WWW Browser"

    # Shift makes the source offer a move alone, which the toolbar refuses.
    drag_over "$source" "$win" 157 38 3
    xdotool keydown shift
    wait_until drag_answer_is 3 NONE || fail "a move alone was not refused: $(drag_log_since 3)"
    drag_release 3 NONE
    xdotool keyup shift
    cmp -s "$INI" <(printf '[Paths]\nMailPath=%s\nBrowserPath=org.example.Mail.desktop\n' "$program") ||
        fail "the file holds more: $(cat -v "$INI")"
    ! grep -q '^quorvel: ' "$ROOT/quorvel.log" || fail "standard error: $(cat "$ROOT/quorvel.log")"
}

# The desktop's startup notification: a started program gets the id that the
# "new:" message announced; a launch that fails once announced (a script the
# system cannot run) is withdrawn; a path that names nothing is not announced
# at all.
case_startup_notification_for_started_and_failed_launches() {
    cat >"$ROOT/apps/recorder" <<'SH'
#!/bin/sh
printf '%s' "$DESKTOP_STARTUP_ID" > "$(dirname "$0")/startup-id"
SH
    chmod +x "$ROOT/apps/recorder"
    printf 'echo no interpreter line\n' >"$ROOT/apps/unrunnable"
    chmod +x "$ROOT/apps/unrunnable"
    mkdir -p "$(dirname "$INI")"
    printf '[Paths]\nMailPath=%s\nNewsPath=%s\nFTPPath=%s\n' \
        "$ROOT/apps/recorder" "$ROOT/apps/unrunnable" "$ROOT/apps/missing" >"$INI"
    start_display
    "$QUORVEL_STARTUP_WATCH" >"$ROOT/startup.log" 2>&1 &
    wait_until grep -q '^watching$' "$ROOT/startup.log" || fail "the watcher did not start: $(cat "$ROOT/startup.log")"
    start_quorvel
    local win id time
    win=$(toolbar_window) || fail "no toolbar window"
    xdotool mousemove --window "$win" 52 38 click 1
    wait_until test -e "$ROOT/apps/startup-id"
    id=$(cat "$ROOT/apps/startup-id" 2>/dev/null)
    [[ $id == quorvel-*_TIME* ]] || fail "DESKTOP_STARTUP_ID: '$id'"
    time=${id##*_TIME}
    [ "$time" -gt 0 ] || fail "no click time in '$id'"
    local expected="new: ID=\"$id\" NAME=\"recorder\" SCREEN=0 BIN=\"recorder\" DESCRIPTION=\"Starting $ROOT/apps/recorder\" TIMESTAMP=$time"
    wait_until grep -qxF "$expected" "$ROOT/startup.log" || fail "no new: for $id: $(cat "$ROOT/startup.log")"

    xdotool mousemove --window "$win" 122 38 click 1  # FTP: names nothing
    wait_for_named '^Cannot start' 1 || fail "no notice for the missing program"
    xdotool mousemove --window "$win" 87 38 click 1   # News: cannot run
    wait_until lines_at_least "$ROOT/startup.log" 4
    local new remove failed
    new=$(sed -n 3p "$ROOT/startup.log")
    remove=$(sed -n 4p "$ROOT/startup.log")
    failed=$(sed -n 's/^new: ID="\([^"]*\)" NAME="unrunnable" .*/\1/p' <<<"$new")
    [ -n "$failed" ] && [ "$failed" != "$id" ] || fail "no new: for the failed launch: $(cat "$ROOT/startup.log")"
    [ "$remove" = "remove: ID=\"$failed\"" ] || fail "no remove: after it: $(cat "$ROOT/startup.log")"
    grep -q "^remove: ID=\"$id\"" "$ROOT/startup.log" && fail "the started program's launch was withdrawn"
    grep -q 'NAME="missing"' "$ROOT/startup.log" && fail "the missing program was announced: $(cat "$ROOT/startup.log")"
    kill -0 "$QPID" || fail "the program ended"
}

lines_at_least() { [ "$(grep -c . "$1")" -ge "$2" ]; }

# apps/NAME: a program that writes one line to apps/NAME.log for each start:
# its arguments, its working directory and its startup id, tab-separated.
make_arg_recorder() {
    cat >"$ROOT/apps/$1" <<'SH'
#!/bin/sh
log="$(dirname "$0")/$(basename "$0").log"
printf '%s\t%s\t%s\n' "$*" "$(pwd)" "${DESKTOP_STARTUP_ID:-none}" >>"$log"
SH
    chmod +x "$ROOT/apps/$1"
}

# The one line apps/NAME.log holds once the program ran.
recorded() {
    wait_until test -s "$ROOT/apps/$1.log" || return 1
    cat "$ROOT/apps/$1.log"
}

# Desktop entries in the test's own data folders: the user's ($XDG_DATA_HOME)
# and one system folder ($XDG_DATA_DIRS), nothing of the machine's.
use_own_applications() {
    export XDG_DATA_HOME=$ROOT/data XDG_DATA_DIRS=$ROOT/system XDG_CONFIG_DIRS=$ROOT/etc
    export PATH=$ROOT/apps:$PATH
    mkdir -p "$XDG_DATA_HOME/applications" "$XDG_DATA_DIRS/applications" "$XDG_CONFIG_DIRS"
}

# Menu entries as buttons' programs, started as the
# Desktop Entry Specification says: a user's entry in front of the system's, its Exec line
# unquoted and its field codes expanded, in its Path or the home folder, in a
# terminal when it asks, a link's URL and a URL through xdg-open, and an
# invalid entry refused with the reason.
case_menu_entries_and_urls_start_as_the_standard_says() {
    use_own_applications
    local app
    for app in mailer newsreader xdg-terminal-exec xdg-open; do make_arg_recorder "$app"; done
    printf '[Desktop Entry]\nType=Application\nName=System Mail\nExec=newsreader\n' \
        >"$XDG_DATA_DIRS/applications/org.example.Mail.desktop"
    printf '[Desktop Entry]\nType=Application\nName=Mail\nExec=mailer "two words" --name=%%c %%U\nStartupNotify=true\n' \
        >"$XDG_DATA_HOME/applications/org.example.Mail.desktop"
    mkdir -p "$ROOT/work"
    printf '[Desktop Entry]\nType=Application\nName=News\nExec=newsreader\nPath=%s\nStartupNotify=false\n' "$ROOT/work" \
        >"$ROOT/news.desktop"
    printf '[Desktop Entry]\nType=Application\nName=Telnet\nExec=telnet-ish host\nTerminal=true\n' \
        >"$XDG_DATA_HOME/applications/telnet.desktop"
    make_arg_recorder telnet-ish
    printf '[Desktop Entry]\nType=Link\nName=Gopher\nURL=gopher://gopher.example.org/\n' \
        >"$XDG_DATA_DIRS/applications/gopher.desktop"
    printf '[Desktop Entry]\nType=Application\nName=Broken\nExec=mailer "unbalanced\n' \
        >"$XDG_DATA_HOME/applications/broken.desktop"
    mkdir -p "$(dirname "$INI")"
    printf '[Paths]\nMailPath=org.example.Mail.desktop\nNewsPath=%s\nTelnetPath=telnet.desktop\nGopherPath=gopher.desktop\nFTPPath=ftp://ftp.example.org/pub/\nBrowserPath=broken.desktop\n' \
        "$ROOT/news.desktop" >"$INI"
    start_display
    start_quorvel
    local win line
    win=$(toolbar_window) || fail "no toolbar window"

    xdotool mousemove --window "$win" 52 38 click 1  # Mail
    line=$(recorded mailer) || fail "the user's mail entry did not run"
    [[ $line == $'two words --name=Mail\t'"$HOME"$'\tquorvel-'* ]] || fail "mail entry: $line"

    xdotool mousemove --window "$win" 87 38 click 1  # News: Path, no startup notification
    line=$(recorded newsreader) || fail "the news entry did not run"
    [ "$line" = $'\t'"$ROOT/work"$'\tnone' ] || fail "news entry: $line"

    xdotool mousemove --window "$win" 157 38 click 1  # Telnet: in a terminal
    line=$(recorded xdg-terminal-exec) || fail "no terminal was started"
    [[ $line == "$ROOT/apps/telnet-ish host"$'\t'* ]] || fail "terminal: $line"

    xdotool mousemove --window "$win" 192 38 click 1  # Gopher: a link
    wait_until grep -q 'gopher://gopher.example.org/' "$ROOT/apps/xdg-open.log" || fail "the link was not opened"
    xdotool mousemove --window "$win" 122 38 click 1  # FTP: a URL
    wait_until grep -q 'ftp://ftp.example.org/pub/' "$ROOT/apps/xdg-open.log" || fail "the URL was not opened"

    xdotool mousemove --window "$win" 15 38 click 1  # WWW Browser: an invalid entry
    wait_for_named '^Cannot start broken.desktop' 1 || fail "no notice for the invalid entry"
    grep -q '^quorvel: Cannot start broken.desktop: .*quote' "$ROOT/quorvel.log" || fail "standard error: $(cat "$ROOT/quorvel.log")"
}

# A D-Bus activatable entry is asked over the session bus, with the launch's
# startup id in the platform data, and its Exec line does not run; one whose
# application does not answer runs its Exec line instead.
case_dbus_activatable_entries_are_asked_over_the_bus() {
    local python
    python=$(python_with gi) || skip "no Python 3 with gi (Debian: python3-gi)"
    command -v dbus-run-session >/dev/null || skip "no dbus-run-session (Debian: dbus-bin)"
    E2E_PYTHON=$python dbus-run-session -- bash "$0" "$QUORVEL" dbus_activation_on_a_session_bus \
        "$CLOSE_REQUEST" "$SESSION_MANAGER_BIN" || fail "the activation differs"
}

# Run by the case above inside its session bus.
part_dbus_activation_on_a_session_bus() {
    use_own_applications
    make_arg_recorder mailer
    make_arg_recorder newsreader
    printf '[Desktop Entry]\nType=Application\nName=Mail\nExec=mailer\nDBusActivatable=true\nStartupNotify=true\n' \
        >"$XDG_DATA_HOME/applications/org.example.Mail.desktop"
    printf '[Desktop Entry]\nType=Application\nName=News\nExec=newsreader --fallback\nDBusActivatable=true\n' \
        >"$XDG_DATA_HOME/applications/org.example.Silent.desktop"
    mkdir -p "$(dirname "$INI")"
    printf '[Paths]\nMailPath=org.example.Mail.desktop\nNewsPath=org.example.Silent.desktop\n' >"$INI"
    "$E2E_PYTHON" "$(dirname "$0")/ActivatableApp.py" org.example.Mail "$ROOT/activated" >"$ROOT/app.out" 2>&1 &
    wait_until grep -q '^ready$' "$ROOT/app.out" || fail "the application did not come up: $(cat "$ROOT/app.out")"
    start_display
    start_quorvel
    local win line
    win=$(toolbar_window) || fail "no toolbar window"
    xdotool mousemove --window "$win" 52 38 click 1
    wait_until test -s "$ROOT/activated" || fail "Activate was not called"
    line=$(cat "$ROOT/activated")
    [[ $line == $'Activate\tactivation-token=quorvel-'*$'\tdesktop-startup-id=quorvel-'* ]] || fail "platform data: $line"
    xdotool mousemove --window "$win" 87 38 click 1
    line=$(recorded newsreader) || fail "the Exec line did not run when nobody answered"
    [[ $line == $'--fallback\t'* ]] || fail "fallback: $line"
    [ ! -e "$ROOT/apps/mailer.log" ] || fail "the Exec line ran although the application answered"
}

# A first start: the WWW Browser's default path names nothing here, so the
# desktop's default web browser starts, the notice says so, and nothing is
# written to the settings file.
case_first_start_starts_the_default_browser() {
    use_own_applications
    make_arg_recorder webby
    printf '[Desktop Entry]\nType=Application\nName=Webby\nExec=webby %%u\nMimeType=x-scheme-handler/http;\n' \
        >"$XDG_DATA_HOME/applications/org.example.Webby.desktop"
    mkdir -p "$XDG_CONFIG_HOME"
    printf '[Default Applications]\nx-scheme-handler/http=org.example.Webby.desktop;\n' >"$XDG_CONFIG_HOME/mimeapps.list"
    start_display
    start_quorvel
    local win line
    win=$(toolbar_window) || fail "no toolbar window"
    xdotool mousemove --window "$win" 15 38 click 1
    line=$(recorded webby) || fail "the default browser did not start"
    wait_for_named '^c:.www.netscape.exe is not on this system' 1 || fail "no notice of the default browser"
    [ ! -e "$INI" ] || fail "the settings file was written: $(cat "$INI")"
}

# Ends the case as skipped (CTest's SKIP_RETURN_CODE), saying why.
skip() { echo "SKIP [$CASE]: $*"; exit 77; }

# A Python 3 that can import the module given, for the helpers in Python.
python_with() {
    local python
    for python in python3 /usr/bin/python3; do
        "$python" -c "import $1" 2>/dev/null && { echo "$python"; return 0; }
    done
    return 1
}

# A window's names, WM_NAME and _NET_WM_NAME, are its caption exactly.
named_exactly() {  # window caption
    [ "$(xprop -notype -id "$1" WM_NAME)" = "WM_NAME = \"$2\"" ] &&
        [ "$(xprop -notype -id "$1" _NET_WM_NAME)" = "_NET_WM_NAME = \"$2\"" ] ||
        fail "names of \"$2\": $(xprop -notype -id "$1" WM_NAME _NET_WM_NAME | tr '\n' ' ')"
}

# A window of the toolbar's: a dialog transient for it, named by its caption,
# out of the task list and the pager.
belongs_to_toolbar() {  # window toolbar caption
    local win=$1 toolbar=$2 caption=$3 state
    named_exactly "$win" "$caption"
    [ "$(xprop -notype -id "$win" WM_TRANSIENT_FOR)" = "WM_TRANSIENT_FOR: window id # $(printf '0x%x' "$toolbar")" ] ||
        fail "$caption: $(xprop -notype -id "$win" WM_TRANSIENT_FOR)"
    xprop -id "$win" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG || fail "$caption is no dialog"
    state=$(xprop -notype -id "$win" _NET_WM_STATE)
    [[ $state == *_NET_WM_STATE_SKIP_TASKBAR* && $state == *_NET_WM_STATE_SKIP_PAGER* ]] ||
        fail "$caption is listed: $state"
}

# The colour of one pixel of a PNG: "red,green,blue".
pixel() {  # file x y
    convert "$1" -format "%[fx:int(255*p{$2,$3}.r+.5)],%[fx:int(255*p{$2,$3}.g+.5)],%[fx:int(255*p{$2,$3}.b+.5)]" info:
}

case_dialogs_belong_to_the_toolbar() {
    start_display
    start_quorvel
    local win box round
    win=$(toolbar_window) || fail "no toolbar window"
    named_exactly "$win" Quorvel
    xprop -notype -id "$win" _NET_WM_STATE | grep -q SKIP && fail "the toolbar is not listed"
    # Twice: the window manager clears a window's states when it is hidden.
    for round in 1 2; do
        menu_command "$win" a
        wait_for_named '^About$' 1 || fail "no About box (round $round)"
        box=$(visible_named '^About$')
        belongs_to_toolbar "$box" "$win" About
        xdotool key Return
        wait_for_named '^About$' 0 || fail "the About box stayed open"
    done
    menu_command "$win" c
    wait_for_named '^Quorvel Configuration$' 1 || fail "no configuration dialog"
    box=$(visible_named '^Quorvel Configuration$')
    belongs_to_toolbar "$box" "$win" "Quorvel Configuration"
    xdotool key Escape
    wait_for_named '^Quorvel Configuration$' 0 || fail "the dialog stayed open"
}

# The error box is the program's own window: its frame and caption bar, no
# window manager decoration, and OK closes it.
case_error_box_has_the_programs_frame() {
    mkdir -p "$INI"  # a directory where the file should be: OK's save fails
    start_display
    start_quorvel
    local win box width height
    win=$(toolbar_window) || fail "no toolbar window"
    menu_command "$win" c
    wait_for_named '^Quorvel Configuration$' 1 || fail "no configuration dialog"
    xdotool key Return
    wait_for_named '^Quorvel$' 2 || fail "no error box captioned Quorvel"
    box=$(visible_named '^Quorvel$' | grep -v "^$win\$" | head -n1)
    belongs_to_toolbar "$box" "$win" Quorvel
    [ "$(xprop -notype -id "$box" _NET_FRAME_EXTENTS)" = "_NET_FRAME_EXTENTS = 0, 0, 0, 0" ] ||
        fail "decorated by the window manager: $(xprop -notype -id "$box" _NET_FRAME_EXTENTS)"
    read -r width height < <(xwininfo -id "$box" | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w, h}')
    xdotool mousemove 1000 740
    sleep 0.3
    import -window "$box" "$ROOT/box.png"
    # The dialog frame (black, face, face, black), then the caption bar in the
    # active caption colour beside the system-menu box.
    [ "$(pixel "$ROOT/box.png" 0 0)" = "0,0,0" ] || fail "outer frame $(pixel "$ROOT/box.png" 0 0)"
    [ "$(pixel "$ROOT/box.png" 2 2)" = "192,192,192" ] || fail "dialog frame $(pixel "$ROOT/box.png" 2 2)"
    [ "$(pixel "$ROOT/box.png" 3 3)" = "0,0,0" ] || fail "inner frame $(pixel "$ROOT/box.png" 3 3)"
    [ "$(pixel "$ROOT/box.png" 26 5)" = "0,0,128" ] || fail "caption bar $(pixel "$ROOT/box.png" 26 5)"
    # OK is centred 12 pixels above the bottom of the client area.
    xdotool mousemove --window "$box" $((width / 2)) $((height - 4 - 12 - 11)) click 1
    wait_for_named '^Quorvel$' 1 || fail "OK left the error box open"
    wait_for_named '^Quorvel Configuration$' 1 || fail "the dialog closed after a failed save"
    kill -0 "$QPID" || fail "the program ended"
}

# A stored position that puts any button off the screen (1024 x 768) is
# replaced by the nearest one wholly on it; any other is kept exactly, even a
# negative one that only hides the frame. The first start (no stored position)
# at scale 2 comes up with every button on the screen too.
case_toolbar_comes_up_within_reach() {
    mkdir -p "$(dirname "$INI")"
    start_display
    local row left top scale expected win
    # stored left and top ("-" for none), scale factor, outer corner expected
    # in screen pixels
    for row in "5000 3000 1 776,711" "-20 5 1 0,5" "-1 -20 1 -1,-20" "300 740 1 300,711" \
        "463 16 2 528,32" "100 16 2 200,32" "- - 2 528,32"; do
        read -r left top scale expected <<<"$row"
        if [ "$left" = - ]; then
            rm -f "$INI"
        else
            printf '[General]\nPositionTop=%s\nPositionLeft=%s\n' "$top" "$left" >"$INI"
        fi
        QT_SCALE_FACTOR=$scale "$QUORVEL" >>"$ROOT/quorvel.log" 2>&1 &
        QPID=$!
        win=$(toolbar_window) || fail "no toolbar window for $row"
        [ "$(outer_position "$win" | tr ' ' ,)" = "$expected" ] ||
            fail "stored $left,$top at scale $scale: at $(outer_position "$win")"
        kill -9 "$QPID"
        wait "$QPID" 2>/dev/null
    done
    # A desktop set to 192 dots per inch (Xft.dpi, as xrdb puts it on the
    # root window) doubles the toolbar as the scale factor does.
    rm -f "$INI"
    xprop -root -format RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	192"
    "$QUORVEL" >>"$ROOT/quorvel.log" 2>&1 &
    QPID=$!
    win=$(toolbar_window) || fail "no toolbar window at 192 dpi"
    [ "$(outer_position "$win" | tr ' ' ,)" = 528,32 ] || fail "first start at 192 dpi: at $(outer_position "$win")"
}

case_double_click_on_the_system_menu_box_closes() {
    start_display
    start_quorvel
    local win
    win=$(toolbar_window) || fail "no toolbar window"
    move_window "$win" 300 120
    xdotool mousemove --window "$win" 10 10 click --repeat 2 --delay 80 1
    wait_exit "$QPID"; local code=$?
    [ "$code" = 0 ] || fail "exit code $code"
    grep -q '^PositionTop=120' "$INI" && grep -q '^PositionLeft=300' "$INI" || fail "position not stored: $(cat "$INI")"
}

# At scale 2 on a 1024 x 768 screen the configuration dialog and the file
# chooser of Browse... are larger than their layouts ask; both stay whole on
# the screen.
case_browse_fits_the_screen_at_scale_2() {
    export QT_SCALE_FACTOR=2
    start_display
    start_quorvel
    local win id x y w h
    win=$(toolbar_window) || fail "no toolbar window"
    menu_command "$win" c
    wait_for_named '^Quorvel Configuration$' 1 || fail "no configuration dialog"
    xdotool key --clearmodifiers alt+b
    wait_for_named '^Open' 1 || fail "no file dialog"
    id=$(visible_named '^Open' | head -n1)
    read -r x y w h < <(xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$NF}
        /Absolute upper-left Y/ {y=$NF} /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}')
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1024 ] && [ $((y + h)) -le 768 ] ||
        fail "the chooser at $x,$y, $w x $h, is not on the 1024 x 768 screen"
    xdotool key Escape
    wait_for_named '^Open' 0 || fail "Escape left the chooser open"
}

# On a fresh start, Browse... on the Mail row opens on the installed
# applications with the desktop's default mail program selected (listed
# first, though its name sorts last); Return puts its desktop-file ID in the
# row, and OK writes it. The applications are the test's own: its data home,
# and an empty folder for the system's.
case_browse_offers_the_default_mail_program() {
    local apps=$ROOT/data/applications id
    mkdir -p "$apps" "$ROOT/no-system-data" "$XDG_CONFIG_HOME"
    for id in Zeta:Email Alpha:Email Browser:WebBrowser; do
        printf '[Desktop Entry]\nType=Application\nName=%s Program\nExec=true\nCategories=Network;%s;\n' \
            "${id%%:*}" "${id#*:}" >"$apps/org.example.${id%%:*}.desktop"
    done
    printf '[Default Applications]\nx-scheme-handler/mailto=org.example.Zeta.desktop\n' \
        >"$XDG_CONFIG_HOME/mimeapps.list"
    start_display
    # Only the toolbar's: the window manager keeps the system's folders.
    export XDG_DATA_HOME=$ROOT/data XDG_DATA_DIRS=$ROOT/no-system-data
    unset XDG_CURRENT_DESKTOP
    start_quorvel
    local win dialog open
    win=$(toolbar_window) || fail "no toolbar window"
    menu_command "$win" c
    wait_for_named '^Quorvel Configuration$' 1 || fail "no configuration dialog"
    dialog=$(visible_named '^Quorvel Configuration$' | head -n1)
    xdotool key --clearmodifiers alt+o  # Br&owse... on the mail row
    wait_for_named '^Open' 1 || fail "no chooser"
    open=$(visible_named '^Open' | head -n1)
    wait_until is_active "$open" || fail "the chooser is not active"
    xdotool key Return
    wait_for_named '^Open' 0 || fail "Return left the chooser open"
    wait_until is_active "$dialog" || fail "the dialog did not come back"
    xdotool key Return  # OK
    wait_for_named '^Quorvel Configuration$' 0 || fail "the dialog stayed open"
    grep -qx 'MailPath=org.example.Zeta.desktop' "$INI" || fail "mail path: $(grep MailPath "$INI")"
}

# The menu without a mouse: Shift+F10 or the menu key on the active toolbar,
# then a command's mnemonic.
case_keyboard_opens_the_menu() {
    start_display
    start_quorvel
    local win
    win=$(toolbar_window) || fail "no toolbar window"
    xdotool windowactivate --sync "$win" >/dev/null 2>&1
    pick_from_menu c xdotool key --clearmodifiers shift+F10
    wait_for_named '^Quorvel Configuration$' 1 || fail "Shift+F10 then C opened no configuration dialog"
    xdotool key Escape
    wait_for_named '^Quorvel Configuration$' 0 || fail "Escape left the dialog open"
    xdotool windowactivate --sync "$win" >/dev/null 2>&1
    pick_from_menu a xdotool key Menu
    wait_for_named '^About$' 1 || fail "the menu key then A opened no About box"
}

# Started without a session bus, the program starts none (libdbus would, by
# dbus-launch, for Qt's accessibility bridge) and leaves no process behind.
case_no_session_bus_is_left_behind() {
    command -v dbus-launch >/dev/null || skip "dbus-launch (dbus-x11) is not installed"
    unset DBUS_SESSION_BUS_ADDRESS
    local before after win code
    before=$(pgrep -d ' ' -x 'dbus-launch|dbus-daemon' || true)
    start_display
    start_quorvel
    win=$(toolbar_window) || fail "no toolbar window"
    sleep 1
    menu_command "$win" x
    wait_exit "$QPID"; code=$?
    [ "$code" = 0 ] || fail "exit code $code"
    after=$(pgrep -d ' ' -x 'dbus-launch|dbus-daemon' || true)
    local pid
    for pid in $after; do
        # Only one started for this display counts: other programs on the
        # machine may start buses of their own meanwhile.
        [[ " $before " == *" $pid "* ]] && continue
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "DISPLAY=$DISPLAY" || continue
        fail "left behind: $(ps -o pid=,args= -p "$pid")"
    done
}

# A click on the title, as quick as xdotool makes it, leaves the toolbar where
# it is, also when the pointer goes on moving; a drag of the title moves it.
case_title_click_stays_and_title_drag_moves() {
    start_display
    start_quorvel
    local win
    win=$(toolbar_window) || fail "no toolbar window"
    move_window "$win" 300 120
    xdotool mousemove --window "$win" 130 8 click 1
    sleep 0.2
    xdotool mousemove 600 500
    sleep 0.5
    xdotool mousemove 700 600
    sleep 0.5
    [ "$(outer_position "$win")" = "300 120" ] || fail "a click moved it to $(outer_position "$win")"
    xdotool mousemove --window "$win" 130 8 mousedown 1
    local step
    for step in 10 20 40 60 80; do
        xdotool mousemove --window "$win" $((130 + step)) $((8 + step))
        sleep 0.05
    done
    xdotool mouseup 1
    local moved
    for _ in $(seq 40); do
        moved=$(outer_position "$win")
        [ "$moved" != "300 120" ] && break
        sleep 0.05
    done
    [ "$moved" != "300 120" ] || fail "a drag did not move it"
    sleep 0.3
    xdotool mousemove 100 700
    sleep 0.5
    [ "$(outer_position "$win")" = "$moved" ] || fail "it followed the pointer after the drag"
}

# A screen reader's view over AT-SPI, on a session bus of its own: the
# windows' roles, and the toolbar's buttons from left to right.
case_assistive_tools_read_roles_and_button_order() {
    local python
    for python in python3 /usr/bin/python3 ''; do
        [ -n "$python" ] && "$python" -c 'import pyatspi' 2>/dev/null && break
    done
    [ -n "$python" ] || skip "no Python 3 with pyatspi (Debian: python3-pyatspi)"
    command -v dbus-run-session >/dev/null || skip "no dbus-run-session (Debian: dbus-bin)"
    [ -e /usr/share/dbus-1/services/org.a11y.Bus.service ] || skip "no accessibility bus (Debian: at-spi2-core)"
    ATSPI_PYTHON=$python dbus-run-session -- bash "$0" "$QUORVEL" assistive_tools_on_a_session_bus \
        "$CLOSE_REQUEST" "$SESSION_MANAGER_BIN" || fail "the read-out differs"
}

# Run by the case above inside its session bus: a part of a case (part_NAME),
# which is no case of its own.
part_assistive_tools_on_a_session_bus() {
    local reader win
    reader() { "$ATSPI_PYTHON" "$(dirname "$0")/AtspiRead.py" Quorvel >"$ROOT/read" || fail "no read-out"; }
    mkdir -p "$INI"  # OK's save fails, so the error box comes up
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    start_display
    start_quorvel
    win=$(toolbar_window) || fail "no toolbar window"
    reader
    [ "$(grep '^button' "$ROOT/read" | cut -f2 | paste -sd,)" = "WWW Browser,Mail,News,FTP,Telnet,Gopher,Winsock" ] ||
        fail "buttons read: $(grep '^button' "$ROOT/read" | cut -f2 | paste -sd,)"
    grep -qx $'window\tframe\tQuorvel\tshowing' "$ROOT/read" || fail "toolbar: $(cat "$ROOT/read")"

    menu_command "$win" a
    wait_for_named '^About$' 1 || fail "no About box"
    reader
    grep -qx $'window\tdialog\tAbout\tshowing' "$ROOT/read" || fail "About box: $(cat "$ROOT/read")"
    xdotool key Return
    wait_for_named '^About$' 0 || fail "the About box stayed open"

    menu_command "$win" c
    wait_for_named '^Quorvel Configuration$' 1 || fail "no configuration dialog"
    xdotool key Return
    wait_for_named '^Quorvel$' 2 || fail "no error box"
    reader
    grep -qx $'window\tdialog\tQuorvel Configuration\tshowing' "$ROOT/read" || fail "dialog: $(cat "$ROOT/read")"
    grep -qx $'window\tdialog\tQuorvel\tshowing' "$ROOT/read" || fail "error box: $(cat "$ROOT/read")"
    grep -qx $'window\tframe\tQuorvel\tshowing' "$ROOT/read" || fail "toolbar: $(cat "$ROOT/read")"
    xdotool key Return
    wait_for_named '^Quorvel$' 1 || fail "the error box stayed"
}

if declare -F "case_$CASE" >/dev/null; then
    "case_$CASE"
else
    "part_$CASE"
fi
echo "PASS [$CASE]"
