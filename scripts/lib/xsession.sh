# A private X session for the scripts that run the real program (the
# end-to-end tests, the benchmark and the screenshots): a throw-away home, an
# Xvfb display of its own with openbox on it, and a clean-up that ends only
# what the calling shell started. Sourced by bash; safe under set -euo
# pipefail. Needs xvfb, openbox, x11-utils (xprop) and flock.
#
#   xsession_home NAME
#       Makes a temporary root ${TMPDIR:-/tmp}/NAME.XXXXXX (mode 0700, so all
#       below it is private), in XSESSION_ROOT, and exports HOME,
#       XDG_CONFIG_HOME and XDG_RUNTIME_DIR (mode 0700) under it. Call it
#       first: the display keeps its logs in the root.
#
#   xsession_start [--screen WxHxD] [--dpi N] [--label TEXT] [-- PREFIX...]
#       Starts Xvfb on a free display number and openbox on it, and exports
#       DISPLAY. --screen is the screen (default 1024x768x24); --dpi, when
#       given, the resolution the server reports; PREFIX, when given, a command
#       both run under (for example nice -n -20). A server or window manager
#       that does not come up is thrown away and the whole display started
#       afresh, three times at most; each failed attempt prints TEXT and the
#       tails of XSESSION_ROOT/xvfb.log and openbox.log on standard error.
#       Returns 1 when no attempt succeeded, with nothing left running.
#
#   xsession_stop
#       Stops the window manager and the server that xsession_start started.
#
#   xsession_cleanup [--keep]
#       For a trap on EXIT: kills the calling shell's jobs that still run (the
#       display among them), waits for them, and removes XSESSION_ROOT unless
#       --keep is given.

XSESSION_ROOT=
XSESSION_XVFB_PID=
XSESSION_WM_PID=

xsession_home() {
    XSESSION_ROOT=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
    export HOME=$XSESSION_ROOT/home XDG_CONFIG_HOME=$XSESSION_ROOT/config \
        XDG_RUNTIME_DIR=$XSESSION_ROOT/runtime
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
    # Programs refuse a runtime directory that others may enter.
    chmod 700 "$XDG_RUNTIME_DIR"
}

xsession_start() {
    local screen=1024x768x24 dpi=() label="" prefix=() attempt
    while [ $# -gt 0 ]; do
        case $1 in
        --screen) screen=$2; shift 2 ;;
        --dpi) dpi=(-dpi "$2"); shift 2 ;;
        --label) label="$2 "; shift 2 ;;
        --) shift; prefix=("$@"); break ;;
        *) echo "xsession_start: unknown option $1" >&2; return 2 ;;
        esac
    done
    for attempt in 1 2 3; do
        if xsession_try "$screen" "${dpi[@]}" -- "${prefix[@]}"; then
            return 0
        fi
        echo "${label}display attempt $attempt failed:" \
            "xvfb: $(tail -n3 "$XSESSION_ROOT/xvfb.log" 2>/dev/null | tr '\n' ' ')" \
            "openbox: $(tail -n3 "$XSESSION_ROOT/openbox.log" 2>/dev/null | tr '\n' ' ')" >&2
    done
    return 1
}

# One attempt: xsession_try SCREEN [-dpi N] -- [PREFIX...]. Returns 1, leaving
# both stopped, when the server or the window manager does not come up. The
# machine is shared, and one bad start is no finding; so the caller tries again.
xsession_try() {
    local screen=$1 server_options=() prefix=() i
    shift
    while [ "$1" != -- ]; do server_options+=("$1"); shift; done
    shift
    prefix=("$@")
    local number=$XSESSION_ROOT/display
    : >"$number"
    # Two servers that look for a free display at the same moment can take the
    # same one, so servers take turns until theirs is up. Every script of every
    # checkout on the machine takes the same lock file, which keeps the name it
    # had when only the end-to-end tests took it. -noreset: the server would
    # otherwise reset each time its last client leaves, and a client
    # connecting in that moment is turned away.
    exec 9>"${TMPDIR:-/tmp}/quorvel-e2e-display.lock"
    flock 9
    "${prefix[@]}" Xvfb -displayfd 3 -noreset -screen 0 "$screen" "${server_options[@]}" \
        -nolisten tcp 3>"$number" 9>&- 2>"$XSESSION_ROOT/xvfb.log" &
    XSESSION_XVFB_PID=$!
    for i in $(seq 200); do
        [ -s "$number" ] && break
        kill -0 "$XSESSION_XVFB_PID" 2>/dev/null || break
        sleep 0.05
    done
    flock -u 9
    exec 9>&-
    if [ ! -s "$number" ]; then
        xsession_stop
        return 1
    fi
    export DISPLAY=:$(head -n1 "$number")
    for i in $(seq 100); do
        xprop -root >/dev/null 2>&1 && break
        sleep 0.05
    done
    "${prefix[@]}" openbox >"$XSESSION_ROOT/openbox.log" 2>&1 &
    XSESSION_WM_PID=$!
    for i in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        kill -0 "$XSESSION_WM_PID" 2>/dev/null || break
        sleep 0.05
    done
    xsession_stop
    return 1
}

# The two are this shell's children and not yet waited for, so their numbers
# are still theirs.
xsession_stop() {
    local pid
    for pid in $XSESSION_WM_PID $XSESSION_XVFB_PID; do
        kill -9 "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    XSESSION_WM_PID= XSESSION_XVFB_PID=
}

xsession_cleanup() {
    local pid
    # Only the shell's own jobs that still run: a process already reaped may
    # have handed its number to somebody else's process by now.
    for pid in $(jobs -pr); do kill -9 "$pid" 2>/dev/null || true; done
    { wait; } 2>/dev/null || true
    XSESSION_WM_PID= XSESSION_XVFB_PID=
    if [ "${1:-}" != --keep ] && [ -n "$XSESSION_ROOT" ]; then
        rm -rf "$XSESSION_ROOT"
    fi
}
