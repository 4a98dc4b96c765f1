#!/usr/bin/env bash
# Sizes: the two executables (as built and stripped) and the interface code
# the window loads before its first paint (entry document, entry module,
# stylesheet), raw and as stored brotli-compressed in the asset table.
#
#   bench/sizes.sh BUILD_DIR
set -euo pipefail
build=${1:-build}
kib() { awk -v b="$1" 'BEGIN {printf "%.1f KiB", b / 1024}'; }
for program in "$build/shell/quillmere" "$build/server/quillmere-server"; do
  stripped=$(mktemp)
  strip -o "$stripped" "$program"
  echo "$(basename "$program"): $(kib "$(stat -c %s "$program")") built, $(kib "$(stat -c %s "$stripped")") stripped"
  rm -f "$stripped"
done
sizes="$build/web/quillmere_web_assets.generated/web_assets.sizes.txt"
index="$build/web/dist/index.html"
initial=("/index.html")
while read -r path; do initial+=("$path"); done < <(grep -oE '(src|href)="/assets/(js|css)/[^"]+"' "$index" | sed -E 's/.*"(.*)"/\1/')
raw=0 stored=0
for path in "${initial[@]}"; do
  read -r r s < <(awk -v p="$path" -F'\t' '$1 == p {print $2, $3}' "$sizes")
  raw=$((raw + r)); stored=$((stored + s))
done
echo "initial interface code (${#initial[@]} files: ${initial[*]}): $(kib $raw) raw, $(kib $stored) brotli"
total_raw=$(awk -F'\t' '{s += $2} END {print s}' "$sizes")
total_stored=$(awk -F'\t' '{s += $3} END {print s}' "$sizes")
echo "whole asset table ($(wc -l <"$sizes") files): $(kib "$total_raw") raw, $(kib "$total_stored") stored"
