#!/usr/bin/env bash
# Opens the desktop program under Xvfb with a fresh home and checks its smoke
# report: window "main" titled "Quillmere" at 800x600, the interface mounted
# from the built-in server's own address and able to use that server (a read
# and the live connection), no console error, a clean exit.
set -euo pipefail
program=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache XDG_CONFIG_HOME=$home/config
report=$(xvfb-run -a -s "-screen 0 1280x800x24" "$program" --smoke-test 2>"$home/stderr") || {
  echo "quillmere --smoke-test failed"; cat "$home/stderr"; echo "$report"; exit 1; }
echo "$report"
line=$(grep '^smoke: ok ' <<<"$report") || { echo "no smoke report"; cat "$home/stderr"; exit 1; }
for expected in 'window=main' 'title="Quillmere"' 'size=800x600' \
                'page="Quillmere - Do What You Love"' 'uri=http://127.0.0.1:' 'server=ok'; do
  grep -qF -- "$expected" <<<"$line" || { echo "missing: $expected"; exit 1; }
done
# The page's console goes to standard output; an error there (a refused
# request, an exception) fails the run even when the window painted.
if grep -E 'CONSOLE ([A-Z-]+ )?ERROR' <<<"$report"; then echo "console errors in the window"; exit 1; fi
# The built-in server kept its data in the user's data folder.
test -d "$XDG_DATA_HOME/quillmere" || { echo "no data folder under XDG_DATA_HOME"; exit 1; }
grep -q 'server: stopped' "$home/stderr" || { echo "the built-in server did not stop cleanly"; exit 1; }
echo "desktop smoke: passed"
