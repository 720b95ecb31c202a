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
appstreamcli validate --no-net --pedantic --explain "$dir"/*.metainfo.xml
# The network check cannot run here; a URL on a domain reserved for examples (RFC 2606, 6761) never
# resolves, so the metainfo must name none.
if grep -nE 'https?://([^/"<]*\.)?(example|test|invalid|localhost|example\.(com|net|org))([/:"<]|$)' "$dir"/*.metainfo.xml; then
    echo "the metainfo names a URL on a reserved domain: leave out what has no real address"
    exit 1
fi
