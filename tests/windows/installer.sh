#!/usr/bin/env bash
# The installer under Wine: a silent install for the current user puts the program, its DLLs, plugins and
# catalogues in the user's programs folder with a Start-menu entry; the installed program runs on its own
# DLLs alone; the uninstaller removes its files, its key in the list of installed programs and the start at
# login, and keeps the user's settings.
# Usage: installer.sh <cpack> <CPackConfig.cmake> <version> <framework catalogue languages, comma-separated>
set -uo pipefail
cpack=$1 config=$2 version=$3 languages=$4
failed=0
fail() { echo "FAIL: $*"; failed=1; }
reg_has() { wine reg query "$@" >/dev/null 2>&1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cpack" --config "$config" -G NSIS -B "$work" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
installer=$(ls "$work"/*.exe) || exit 1

winpath() { winepath -u "$(wine cmd /c echo "%$1%" | tr -d '\r')"; }
dir=$(winpath LOCALAPPDATA)/Programs/Horolan
link=$(winpath APPDATA)"/Microsoft/Windows/Start Menu/Programs/Horolan.lnk"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\horolan'
settings='HKCU\Software\ostrel-software\horolan'
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
# What an earlier, failed run may have left.
rm -rf "$dir" "$link"
wine reg delete "$uninstall_key" /f >/dev/null 2>&1

# A user who had the program before: settings and the start at login.
wine reg add "$settings" /v installerProbe /d kept /f >/dev/null
wine reg add "$run_key" /v Horolan /d '"C:\old\horolan.exe" --minimized' /f >/dev/null

wine "$installer" /S || fail "the installer exited with $?"
expected=(horolan.exe Uninstall.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6Network.dll Qt6DBus.dll
    libqt6keychain.dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll
    platforms/qwindows.dll styles/qwindowsvistastyle.dll tls/qschannelbackend.dll)
for lang in ${languages//,/ }; do expected+=("translations/qt_$lang.qm"); done
for file in "${expected[@]}"; do
    [ -f "$dir/$file" ] || fail "not installed: $file"
done
[ -f "$link" ] || fail "no Start-menu entry"
reg_has "$uninstall_key" /v UninstallString || fail "no entry in the list of installed programs"
reg_has 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\horolan' && fail "installed for all users"

# Only the installed DLLs and plugins: no search path into the build's Qt.
answer=$(env -u WINEPATH -u QT_PLUGIN_PATH wine "$dir/horolan.exe" --version | tr -d '\r')
[ "$answer" = "horolan $version" ] || fail "the installed program answered '$answer' to --version"

# The uninstaller copies itself away and returns at once; its copy does the work. Removing its entry in the
# list of installed programs is its last step, so once that is gone everything else must be too.
wine "$dir/Uninstall.exe" /S || fail "the uninstaller exited with $?"
deadline=$((SECONDS + 120))
while reg_has "$uninstall_key" && [ $SECONDS -lt $deadline ]; do
    sleep 0.2
done
if [ -e "$dir" ]; then
    fail "left in the install folder: $(cd "$dir" && find . -type f | tr '\n' ' ')"
fi
[ -e "$link" ] && fail "the Start-menu entry is still there"
reg_has "$uninstall_key" && fail "the entry in the list of installed programs is still there"
reg_has "$run_key" /v Horolan && fail "the start at login is still there"
[ "$(wine reg query "$settings" /v installerProbe 2>/dev/null | tr -d '\r' | awk '/installerProbe/ { print $3 }')" = kept ] ||
    fail "the user's settings are gone"
wine reg delete "$settings" /v installerProbe /f >/dev/null 2>&1
wine reg delete "$run_key" /v Horolan /f >/dev/null 2>&1
[ $failed -eq 0 ] && echo "PASS"
exit $failed
