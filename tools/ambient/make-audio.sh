#!/usr/bin/env bash
# Rebuilds the ambient recordings under assets/audio/: synthesizes each scene
# as a seamlessly looping WAV, then encodes it to mono 64 kb/s MP3 with LAME
# (Debian package "lame"), tagged with this project's generator as the artist.
#
#   tools/ambient/make-audio.sh [build folder, default build] [seconds, default 75]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
seconds=${2:-75}
command -v lame >/dev/null || { echo "lame is needed: apt-get install lame" >&2; exit 1; }
cmake --build "$build" --target quillmere-ambient
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tools/ambient/quillmere-ambient" "$work" "$seconds" >/dev/null
declare -A titles=(
  [calm-river-ambience-loop-125071]="Calm River Ambience"
  [firewood-burning-sound-179862]="Firewood Burning"
  [a-melting-ice-cave-196333]="Melting Ice Cave"
  [7rainey-lake-white-noise-asmr-232591]="Rainy Lake ASMR"
  [calm-rain-ambience-421001]="Calm Rain"
  [atmo-sound-by-orvandel-dimension-x-240618]="Space Ambience"
)
mkdir -p assets/audio
for name in "${!titles[@]}"; do
  lame --quiet -m m -b 64 -q 2 --tt "${titles[$name]}" --ta "Quillmere ambient generator" \
    --tc "Synthesized noise, seamless loop" "$work/$name.wav" "assets/audio/$name.mp3"
done
ls -l assets/audio
