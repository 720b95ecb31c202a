#!/bin/sh
# Rebuilds the report fixtures from their PostScript sources. Ghostscript compresses the content
# streams, so the figure lines are not in the raw bytes of the PDFs.
set -e
cd "$(dirname "$0")"
for name in report-gs report-columns report-10pages; do
    gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite -dEmbedAllFonts=false -sOutputFile=$name.pdf $name.ps
done
