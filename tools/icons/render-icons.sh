#!/usr/bin/env bash
# Renders the app icon (quillmere-icon.svg) into every icon file the project ships:
#   assets/icons/android-launchericon-N-N.png   launcher icons for the manifest and the entry document
#   shell/icons/{32x32,128x128,256x256}.png      desktop program icons
#   shell/icons/icon.ico                        Windows (16, 32, 48 and 256 px)
#   shell/icons/icon.icns                       macOS
# Needs Debian's librsvg2-bin (rsvg-convert), imagemagick (convert) and icnsutils (png2icns).
# The outputs are committed; run this again only after changing the SVG.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
source_svg="$here/quillmere-icon.svg"
launcher_dir="$root/assets/icons"
shell_dir="$root/shell/icons"

for tool in rsvg-convert convert png2icns; do
  command -v "$tool" >/dev/null || { echo "render-icons: $tool is missing (apt-get install librsvg2-bin imagemagick icnsutils)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each size is rendered from the vector source rather than scaled down from a large bitmap, so small sizes stay sharp.
render() { rsvg-convert --width "$1" --height "$1" "$source_svg" --output "$2"; }

mkdir -p "$launcher_dir" "$shell_dir"

for size in 48 72 96 144 192 512; do
  render "$size" "$launcher_dir/android-launchericon-$size-$size.png"
done

for size in 32 128 256; do
  render "$size" "$shell_dir/${size}x${size}.png"
done

for size in 16 32 48 256; do
  render "$size" "$work/ico-$size.png"
done
# No timestamps in the embedded PNGs, so re-running the script gives identical bytes.
convert "$work"/ico-16.png "$work"/ico-32.png "$work"/ico-48.png "$work"/ico-256.png \
  -define png:exclude-chunks=date,time "$shell_dir/icon.ico"

for size in 16 32 48 128 256 512; do
  render "$size" "$work/icns-$size.png"
done
png2icns "$shell_dir/icon.icns" "$work"/icns-{16,32,48,128,256,512}.png >/dev/null

echo "render-icons: wrote $launcher_dir and $shell_dir"
