#!/bin/sh
# Validates the desktop entry and the AppStream metainfo with the distribution's own tools (offline).
# Exit 77 (skipped) when a tool is not installed.
set -eu
dir=$1
for tool in desktop-file-validate appstreamcli; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool not installed (Debian: desktop-file-utils, appstream)"
        exit 77
    fi
done
desktop-file-validate "$dir"/*.desktop
appstreamcli validate --no-net --pedantic "$dir"/*.metainfo.xml
