#!/bin/sh
# Runs a test in a private D-Bus session in a throw-away home, so it can put its own stand-ins for the
# desktop's services on the bus. With --x11 the test also gets a private Xvfb display (the tray needs a
# real window system platform). Without the tools the test runs anyway and skips itself.
x11=0
if [ "$1" = "--x11" ]; then
    x11=1
    shift
fi
test_program="$1"
shift
if ! command -v dbus-run-session >/dev/null 2>&1 || { [ $x11 -eq 1 ] && ! command -v Xvfb >/dev/null 2>&1; }; then
    HOROLAN_DESKTOP_SESSION=missing exec "$test_program" "$@"
fi
home=$(mktemp -d) || exit 1
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$home"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
mkdir -p "$home/run" "$home/data" "$home/config"
chmod 700 "$home/run"
# The generic desktop: no desktop's own theme plugin decides about the tray.
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID QT_QPA_PLATFORMTHEME
platform=offscreen
if [ $x11 -eq 1 ]; then
    # Xvfb picks a free display itself and writes its number once it accepts clients.
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$home/display" 2>"$home/xvfb.log" &
    xvfb_pid=$!
    i=0
    while [ ! -s "$home/display" ]; do
        i=$((i + 1))
        if [ $i -gt 600 ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
            cat "$home/xvfb.log" >&2
            echo "Xvfb did not start" >&2
            exit 1
        fi
        sleep 0.05
    done
    DISPLAY=":$(cat "$home/display")"
    # No GL on the test display: Mesa's GLX keeps memory until exit that the leak checker would report.
    QT_XCB_GL_INTEGRATION=none
    export DISPLAY QT_XCB_GL_INTEGRATION
    platform=xcb
fi
HOME="$home" XDG_RUNTIME_DIR="$home/run" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
QT_QPA_PLATFORM=$platform HOROLAN_DESKTOP_SESSION=1 dbus-run-session -- "$test_program" "$@"
