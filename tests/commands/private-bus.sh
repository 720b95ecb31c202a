#!/bin/sh
# Runs a test on a private session bus that activates nothing: no keyring or other service starts on it,
# so the program under test falls back to its encrypted password file. A throw-away home and runtime
# folder go with it. Without dbus-run-session the test runs anyway and skips itself.
test_program="$1"
shift
if ! command -v dbus-run-session >/dev/null 2>&1; then
    HOROLAN_DESKTOP_SESSION=missing exec "$test_program" "$@"
fi
home=$(mktemp -d) || exit 1
trap 'rm -rf "$home"' EXIT
trap 'exit 1' INT TERM
mkdir -p "$home/run" "$home/data" "$home/config"
chmod 700 "$home/run"
cat >"$home/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$home/run</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID QT_QPA_PLATFORMTHEME DISPLAY
HOME="$home" XDG_RUNTIME_DIR="$home/run" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
QT_QPA_PLATFORM=offscreen HOROLAN_DESKTOP_SESSION=1 dbus-run-session --config-file="$home/bus.conf" -- "$test_program" "$@"
