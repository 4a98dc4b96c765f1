#!/usr/bin/env bash
# Installs what building, running and testing Quillmere needs on Debian 12:
# the Debian packages that are missing, then the interface's npm packages from
# their lock files. Does nothing that is already done.
#
#   tools/install-deps.sh run    # what `make run` needs
#   tools/install-deps.sh test   # plus the test tools (Xvfb, Chromium)
set -euo pipefail
cd "$(dirname "$0")/.."
purpose=${1:-run}

packages=(
  g++ make cmake ninja-build pkg-config ccache
  libboost-dev libspdlog-dev libcli11-dev libbrotli-dev libwebkit2gtk-4.1-dev
  libsqlite3-dev libsimdjson-dev libpq-dev libcurl4-openssl-dev libsodium-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # The interface draws its role cards, buttons, banners and default avatar
  # badge with emoji; without a font for them they show as empty boxes.
  fonts-noto-color-emoji
)
if [ "$purpose" = test ]; then
  # poppler-utils: pdftotext, with which the research lab journey reads its PDF report.
  # haproxy: the load balancer in front of two servers in the scale-out journey.
  packages+=(xvfb xauth chromium webkit2gtk-driver brotli postgresql poppler-utils haproxy)
  # sqlite3: the durability tool deletes acknowledged writes with it to show it catches a loss.
  packages+=(sqlite3)
  # lame: decodes the ambient recordings in their test.
  packages+=(lame)
  # dbus-daemon: a session bus for the desktop window's notification journey.
  packages+=(dbus-daemon)
  # Building and checking the Debian packages: dpkg-shlibdeps (dpkg-dev, file),
  # desktop-file-validate, appstreamcli and systemd-analyze.
  packages+=(dpkg-dev file desktop-file-utils appstream systemd curl)
  # clang with its runtime libraries (libFuzzer, the sanitizers; a recommendation of clang's
  # that --no-install-recommends leaves out): the fuzz targets of `make test` and `make fuzz`.
  packages+=(clang libclang-rt-dev)
fi
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || packages+=(npm)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$package")
done
# node and npm may come from outside Debian's packages; then they count as present.
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing Debian packages: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

node_major=$(node -p 'process.versions.node.split(".")[0]')
node_minor=$(node -p 'process.versions.node.split(".")[1]')
if [ "$node_major" -lt 20 ] || { [ "$node_major" -eq 20 ] && [ "$node_minor" -lt 19 ]; }; then
  echo "Node.js $(node --version) is too old: the interface's build needs 20.19 or newer." >&2
  exit 1
fi

# npm ci only when the lock file changed since the last install.
install_npm() {
  local dir=$1
  if [ ! -f "$dir/node_modules/.package-lock.json" ] ||
     [ "$dir/package-lock.json" -nt "$dir/node_modules/.package-lock.json" ]; then
    echo "Installing npm packages in $dir"
    (cd "$dir" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund)
  fi
}
install_npm web
[ "$purpose" = test ] && install_npm tests/e2e
exit 0
