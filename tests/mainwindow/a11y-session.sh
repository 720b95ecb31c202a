#!/bin/sh
# Runs a test inside a private D-Bus session with its own accessibility bus and an X server of its own,
# with Qt's accessibility bridge switched on and without OpenGL (widgets need none), in a throw-away
# home. The test gets the reader in HOROLAN_ATSPI_READER and the Python that runs it in
# HOROLAN_ATSPI_PYTHON. Without the tools the test runs anyway and skips itself.
test_program="$1"
shift
reader="$(dirname "$0")/atspi-read.py"
python=/usr/bin/python3
if ! command -v dbus-run-session >/dev/null 2>&1 || ! command -v Xvfb >/dev/null 2>&1 ||
    ! "$python" -c 'import gi; gi.require_version("Atspi", "2.0"); from gi.repository import Atspi' 2>/dev/null; then
    HOROLAN_A11Y_SESSION=missing exec "$test_program" "$@"
fi
. "$(dirname "$0")/../support/throwaway-home.sh"
HOROLAN_A11Y_SESSION=1 HOROLAN_ATSPI_READER="$reader" HOROLAN_ATSPI_PYTHON="$python" \
dbus-run-session -- sh -c '
    Xvfb -displayfd 3 -nolisten tcp -screen 0 1600x1200x24 3>"$HOME/display" 2>"$HOME/xvfb.log" &
    xvfb=$!
    tries=0
    while [ ! -s "$HOME/display" ]; do
        tries=$((tries + 1))
        if [ $tries -gt 300 ] || ! kill -0 $xvfb 2>/dev/null; then
            cat "$HOME/xvfb.log" >&2
            exit 1
        fi
        sleep 0.1
    done
    DISPLAY=":$(cat "$HOME/display")" QT_QPA_PLATFORM=xcb QT_XCB_GL_INTEGRATION=none QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@"
    status=$?
    kill $xvfb
    wait $xvfb 2>/dev/null
    exit $status' a11y-session "$test_program" "$@"
