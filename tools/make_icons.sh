#!/usr/bin/env bash
# Renders the UI's icons and the title sign from their SVG sources (assets/icons/src/*.svg,
# hand-written; edit them in any SVG editor) into the PNG files the game loads
# (assets/icons/*.png). Needs rsvg-convert (Debian's librsvg2-bin) and, for the title, the
# display font Leckerli One (fonts-leckerli-one).
set -euo pipefail
cd "$(dirname "$0")/../assets/icons"
for svg in src/*.svg; do
    name=$(basename "$svg" .svg)
    rsvg-convert "$svg" -o "$name.png"
done
