#!/bin/sh
# Runs a test in a private D-Bus session in a throw-away home, so it can put its own stand-ins for the
# desktop's services on the bus, and with a private system bus of its own (DBUS_SYSTEM_BUS_ADDRESS), so no
# test ever talks to the machine's logind. With --x11 the test also gets a private Xvfb display (the tray
# needs a real window system platform). Without the tools the test runs anyway and skips itself.
x11=0
if [ "$1" = "--x11" ]; then
    x11=1
    shift
fi
test_program="$1"
shift
if ! command -v dbus-run-session >/dev/null 2>&1 || ! command -v dbus-daemon >/dev/null 2>&1 || { [ $x11 -eq 1 ] && ! command -v Xvfb >/dev/null 2>&1; }; then
    HOROLAN_DESKTOP_SESSION=missing exec "$test_program" "$@"
fi
home=$(mktemp -d) || exit 1
xvfb_pid=
system_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    [ -n "$system_pid" ] && kill "$system_pid" 2>/dev/null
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
# The system bus: anyone may own any name and talk to anyone, as the test's stand-ins need.
cat >"$home/system.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$home/run/system_bus_socket</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_type="method_call"/>
    <allow send_type="signal"/>
    <allow send_requested_reply="true" send_type="method_return"/>
    <allow send_requested_reply="true" send_type="error"/>
    <allow receive_type="method_call"/>
    <allow receive_type="signal"/>
    <allow receive_type="method_return"/>
    <allow receive_type="error"/>
  </policy>
</busconfig>
EOF
dbus-daemon --config-file="$home/system.conf" --nofork --nopidfile --print-address=3 3>"$home/system-address" \
    2>"$home/system-bus.log" &
system_pid=$!
i=0
while [ ! -s "$home/system-address" ]; do
    i=$((i + 1))
    if [ $i -gt 600 ] || ! kill -0 "$system_pid" 2>/dev/null; then
        cat "$home/system-bus.log" >&2
        echo "the private system bus did not start" >&2
        exit 1
    fi
    sleep 0.05
done
DBUS_SYSTEM_BUS_ADDRESS=$(head -n 1 "$home/system-address")
export DBUS_SYSTEM_BUS_ADDRESS
HOME="$home" XDG_RUNTIME_DIR="$home/run" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
QT_QPA_PLATFORM=$platform HOROLAN_DESKTOP_SESSION=1 dbus-run-session -- "$test_program" "$@"
