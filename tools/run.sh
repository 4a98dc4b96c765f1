#!/usr/bin/env bash
# Opens the desktop window; on a machine without a display, starts the
# standalone server instead and prints the address to open in a browser.
set -euo pipefail
build=${1:-build}
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/shell/quillmere"
fi
echo "No display found: starting quillmere-server alone (Ctrl+C stops it)."
exec "$build/server/quillmere-server" --listen "${QUILLMERE_LISTEN:-127.0.0.1:8080}"
