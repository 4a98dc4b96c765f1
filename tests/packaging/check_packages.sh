#!/usr/bin/env bash
# Builds both Debian packages with CPack from the finished build and checks
# them as an installer would see them: control fields, contents and modes,
# maintainer scripts, dependencies against the libraries the programs really
# link, the desktop entry and AppStream data, the systemd unit (systemd's own
# checker), and the server binary from the unpacked package answering health.
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" --config CPackConfig.cmake >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log"; fail "cpack"; }
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
arch=$(dpkg --print-architecture)
server_deb=$work/out/quillmere-server_${version}_${arch}.deb
desktop_deb=$work/out/quillmere_${version}_${arch}.deb
for deb in "$server_deb" "$desktop_deb"; do [ -f "$deb" ] || fail "no $(basename "$deb")"; done

field() { dpkg-deb -f "$1" "$2"; }
[ "$(field "$server_deb" Package)" = quillmere-server ] || fail "server package name"
[ "$(field "$desktop_deb" Package)" = quillmere ] || fail "desktop package name"

# Every shared library a program links must come from a declared dependency
# (by its own name or a virtual name it provides).
check_depends() {
  local deb=$1 binary=$2 depends lib path owner names name found
  depends=$(field "$deb" Depends | sed 's/([^)]*)//g; s/[,|]/\n/g' | tr -d ' ')
  for lib in $(objdump -p "$binary" | awk '/NEEDED/ {print $2}'); do
    # awk reads to the end: an early exit would break ldconfig's pipe.
    path=$(ldconfig -p | awk -v lib="$lib" '$1 == lib && path == "" {path = $NF} END {print path}')
    [ -n "$path" ] || fail "$lib is not installed"
    owner=$( (dpkg -S "$path" 2>/dev/null || dpkg -S "$(readlink -f "$path")") | sed -n '1s/:.*//p')
    names="$owner $(dpkg-query -W -f='${Provides}' "$owner" | sed 's/([^)]*)//g; s/,/ /g')"
    found=
    for name in $names; do
      grep -qxF "$name" <<<"$depends" && found=1
    done
    [ -n "$found" ] || fail "$(basename "$deb"): $lib comes from $owner, which Depends does not name"
  done
}

# Server package.
server_root=$work/server
dpkg-deb -x "$server_deb" "$server_root"
check_depends "$server_deb" "$server_root/usr/bin/quillmere-server"
grep -q 'adduser' <<<"$(field "$server_deb" Depends)" || fail "the server package must depend on adduser"
listing=$(dpkg-deb -c "$server_deb")
for entry in '-rwxr-xr-x root/root .* ./usr/bin/quillmere-server$' \
             '-rw-r----- root/root .* ./etc/quillmere/server.conf$' \
             '-rw-r--r-- root/root .* ./lib/systemd/system/quillmere-server.service$' \
             './usr/share/doc/quillmere-server/operations-guide.md$'; do
  grep -Eq -- "$entry" <<<"$listing" || fail "server package lacks $entry"
done
control=$work/server-control
dpkg-deb -e "$server_deb" "$control"
[ "$(cat "$control/conffiles")" = /etc/quillmere/server.conf ] || fail "server.conf is not a conffile"
for script in postinst prerm postrm; do
  [ -x "$control/$script" ] || fail "no executable $script"
  sh -n "$control/$script" || fail "$script does not parse"
done
grep -Eq 'adduser .*--system' "$control/postinst" || fail "postinst makes no system user"
grep -q 'chown root:quillmere /etc/quillmere/server.conf' "$control/postinst" || fail "postinst leaves the settings' owner"

# The unit, checked by systemd against the unpacked tree (plus the system's
# targets it names). Warnings count as failures: systemd ignores bad lines.
unit_root=$work/unit-root
cp -a "$server_root" "$unit_root"
cp -a /lib/systemd/system/*.target /lib/systemd/system/*.slice "$unit_root/lib/systemd/system/" 2>/dev/null || true
verify=$(systemd-analyze verify --root="$unit_root" quillmere-server.service 2>&1) || fail "systemd-analyze verify: $verify"
[ -z "$verify" ] || fail "systemd-analyze verify: $verify"
unit=$server_root/lib/systemd/system/quillmere-server.service
for setting in 'User=quillmere' 'StateDirectory=quillmere' 'ProtectSystem=strict' 'NoNewPrivileges=yes' \
               'ExecStart=/usr/bin/quillmere-server --config /etc/quillmere/server.conf'; do
  grep -qxF "$setting" "$unit" || fail "the unit lacks $setting"
done

# The unpacked server starts with the packaged settings (its address and
# data folder moved to the test's) and answers health and readiness.
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"$server_root/usr/bin/quillmere-server" --config "$server_root/etc/quillmere/server.conf" \
  --data-dir "$work/data" --listen "127.0.0.1:$port" >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 1 100); do
  curl -fsS "http://127.0.0.1:$port/readyz" >/dev/null 2>&1 && break
  kill -0 "$server_pid" 2>/dev/null || { cat "$work/server.log"; fail "the packaged server exited"; }
  sleep 0.1
done
[ "$(curl -fsS "http://127.0.0.1:$port/healthz")" = ok ] || { cat "$work/server.log"; fail "healthz"; }
[ "$(curl -fsS "http://127.0.0.1:$port/readyz")" = ready ] || { cat "$work/server.log"; fail "readyz"; }

# Desktop package.
desktop_root=$work/desktop
dpkg-deb -x "$desktop_deb" "$desktop_root"
check_depends "$desktop_deb" "$desktop_root/usr/bin/quillmere"
grep -q 'libwebkit2gtk-4.1-0' <<<"$(field "$desktop_deb" Depends)" || fail "the desktop package must depend on WebKitGTK"
app=com.quillmere.app
desktop-file-validate "$desktop_root/usr/share/applications/$app.desktop" || fail "desktop entry"
grep -qx "Icon=$app" "$desktop_root/usr/share/applications/$app.desktop" || fail "desktop entry icon"
appstreamcli validate --no-net --pedantic "$desktop_root/usr/share/metainfo/$app.metainfo.xml" ||
  fail "AppStream metadata"
grep -q "<release version=\"$version\"" "$desktop_root/usr/share/metainfo/$app.metainfo.xml" ||
  fail "AppStream release is not $version"
for size in 16 22 24 32 48 64 96 128 192 256 512; do
  icon=$desktop_root/usr/share/icons/hicolor/${size}x${size}/apps/$app.png
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  grep -q "PNG image data, $size x $size" <<<"$(file "$icon")" || fail "the ${size}x${size} icon is $(file -b "$icon")"
done
echo "packages: passed ($(basename "$server_deb"), $(basename "$desktop_deb"))"
