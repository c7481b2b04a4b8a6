#!/usr/bin/env bash
# The program's processor time while streaming live at 50 frames a second, by hand:
#   bench/live_cpu.sh [BUILD_DIR] [SECONDS] [SIMULATOR OPTION...]   (needs an X display, e.g.
#   under xvfb-run)
# Starts hv3-meter-sim and the program on it with the graph shown, waits for the stream, and
# prints the share of one core the program used over SECONDS (default 30). Frames handed over
# in pieces, as a USB adapter does: bench/live_cpu.sh build 30 --split every --split-delay 0.015
# SIM=PATH takes the simulator from elsewhere (to measure an older build of the program).
# ACTION=record measures a recording instead (R pressed once the stream runs, SECONDS measured
# after its first second), ACTION=play the playback of one (R, SECONDS + 4 s, S, then P, SECONDS
# measured after PLAY's pause); AUDIO=True records with sound (start a sound server first, as
# scripts/services.sh does). Keys reach the window through xdotool.
set -euo pipefail
build=${1:-build}
seconds=${2:-30}
shift $(($# < 2 ? $# : 2))
sim_bin=${SIM:-$build/bin/hv3-meter-sim}
action=${ACTION:-live}
audio=${AUDIO:-False}
dir=$(mktemp -d)
trap 'kill "${prog:-}" "${sim:-}" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$dir"' EXIT
printf '"%s/hv3_Zovoziv.ini"\r\n0\r\n1\r\n' "$dir" >"$dir/hv3_Zovoziv.cfg"
printf '[Format]\r\nGraphVisible=True\r\n' >"$dir/hv3_Zovoziv.ini"
if [ "$action" != live ]; then
  printf 'RecordVisible=1\r\n[Settings]\r\nRecordingMode_Index=1\r\nAudioEnable=%s\r\n' \
    "$audio" >>"$dir/hv3_Zovoziv.ini"
fi
"$sim_bin" --link "$dir/meter" --wave drift --log "$dir/log" "$@" >/dev/null &
sim=$!
for _ in $(seq 100); do [ -e "$dir/meter" ] && break; sleep 0.05; done
HV3_PLAY_LOG="$dir/play.log" "$build/bin/hv3-zovoziv" --app-dir "$dir" --ports "$dir/meter" \
  >"$dir/out" 2>&1 &
prog=$!
for _ in $(seq 100); do grep -q '# streaming' "$dir/log" 2>/dev/null && break; sleep 0.1; done
sleep 2
case $action in
  record)
    xdotool key r
    sleep 2
    ;;
  play)
    xdotool key r
    sleep $((seconds + 4))
    xdotool key s
    sleep 3
    xdotool key p
    sleep 2
    ;;
esac
ticks() { awk '{ print $14 + $15 }' "/proc/$prog/stat"; }
a=$(ticks)
t0=$(date +%s.%N)
sleep "$seconds"
b=$(ticks)
t1=$(date +%s.%N)
# What was measured did happen: the records, and the samples played.
case $action in
  record) [ -s "$dir/tmp.hvd" ] || { echo "live_cpu.sh: nothing was recorded" >&2; exit 1; } ;;
  play) [ -s "$dir/play.log" ] || { echo "live_cpu.sh: nothing was played" >&2; exit 1; } ;;
esac
awk -v a="$a" -v b="$b" -v t0="$t0" -v t1="$t1" -v hz="$(getconf CLK_TCK)" \
  -v what="$action" -v audio="$audio" \
  'BEGIN { printf "hv3-zovoziv: %.2f %% of one core over %.1f s, %s%s with the graph shown\n", 100 * (b - a) / hz / (t1 - t0), t1 - t0, what == "live" ? "streaming" : what == "record" ? "recording" : "playing back", what == "live" ? "" : audio == "True" ? " (audio on)" : " (audio off)" }'
