#!/bin/sh
# Runs a test inside a private D-Bus session with a fresh gnome-keyring unlocked for it, in a throw-away
# home, so the credential store path is exercised without touching anyone's keyring. Without the tools
# the test runs anyway and skips itself.
test_program="$1"
shift
if ! command -v dbus-run-session >/dev/null 2>&1 || ! command -v gnome-keyring-daemon >/dev/null 2>&1; then
    HOROLAN_KEYRING_SESSION=missing exec "$test_program" "$@"
fi
. "$(dirname "$0")/../support/throwaway-home.sh"
HOROLAN_KEYRING_SESSION=1 dbus-run-session -- sh -c '
    printf %s testpass | gnome-keyring-daemon --unlock --components=secrets >/dev/null || exit 1
    exec "$@"' keyring-session "$test_program" "$@"
