#!/usr/bin/env bash
# Playback against hv3-meter-sim under X: record a few seconds (without audio, and with audio on
# the sound server's null sink), LOAD the recording through the real file dialog, PLAY it, and
# the needle on the screen is the recorded needle at two moments; each sample is drawn in step
# with the audio clock; STOP puts the live dial back.
# Usage: playback_sim_test.sh BIN_DIR OUT_DIR. Exits 77 (skipped) without an X display.
set -u
here=$(dirname "$0")
source "$here/sim_session.sh"

# A slow swing of the reading, so the needle stands somewhere else at every moment.
awk 'BEGIN { for (i = 0; i < 6000; i++) printf "P%04X\r", 20000 + int(6000 * sin(i / 30)) }' \
  >"$work/stream.bin"

# The recording panel's buttons, from the window's top-left corner in its default layout (640
# pixels wide: the buttons spread a fifth wider than designed).
click() {
  local dx
  case $1 in
    LOAD) dx=147 ;;
    PLAY) dx=318 ;;
    STOP) dx=405 ;;
  esac
  xdotool mousemove $((winx + dx)) $((winy + 479)) click 1
}
shot() { xwd -root -silent | /usr/bin/convert xwd:- "$@"; }
angle_now() {
  shot "ppm:$work/shot.ppm"
  python3 "$here/needle_angle.py" "$work/shot.ppm" "$winx" "$winw"
}
# check_needle DIR HVD NAME: the needle on the screen now is the needle of a record drawn while
# the screenshot was taken (the log's last lines before and after it).
check_needle() {
  local dir=$1 hvd=$2 name=$3 before after angle
  before=$(wc -l <"$dir/play.log")
  angle=$(angle_now)
  cp "$work/shot.ppm" "$work/$name.ppm"
  /usr/bin/convert "$work/$name.ppm" "png:$out/$name.png" 2>/dev/null
  after=$(wc -l <"$dir/play.log")
  [ "$angle" != none ] || { fail "$name: no needle on the screen"; return; }
  # Records drawn in that span, by time stamp; their needles from the file.
  local times
  times=$(sed -n "$((before > 0 ? before : 1)),$((after + 1))p" "$dir/play.log" | cut -d, -f1)
  "$tool" dump "$hvd" | awk -F, -v a="$angle" -v t="$(echo $times)" '
    BEGIN { n = split(t, want, " "); for (i = 1; i <= n; i++) ok[want[i]] = 1 }
    # A needle at its stop (10500) reads 10742 from the screen, a steady offset of the reading
    # there: a record at the stop matches a needle read at or past it.
    ($2 in ok) {
      d = $4 - a; if (d < 0) d = -d
      if (($4 >= 10500 && a >= 10300) || ($4 <= -10500 && a <= -10300)) d = 0
      if (d < best || best == "") best = d
    }
    END { if (best == "" || best > 200) { print "needle " a " vs the records: off by " best; exit 1 } }' ||
    fail "$name: the needle drawn is not the recorded one"
}
# check_sync DIR: no sample drawn before its time on the audio clock, and the 99th percentile
# within a generous 40 ms, so that a slow or instrumented build cannot flake it; the real figures
# are printed here and measured by scripts/measure-sync.
check_sync() {
  local dir=$1
  awk -F, '{ print $2 - $1 }' "$dir/play.log" | sort -n >"$work/late"
  local n p50 p99
  n=$(wc -l <"$work/late")
  [ "$n" -ge 50 ] || { fail "only $n samples drawn"; return; }
  p50=$(sed -n "$((n / 2 + 1))p" "$work/late")
  p99=$(sed -n "$((n * 99 / 100 + 1))p" "$work/late")
  echo "[$case] $n samples drawn; after their time on the audio clock: median $p50 ms, 99th percentile $p99 ms"
  awk -v a="$(head -1 "$work/late")" -v b="$p99" 'BEGIN { exit !(a >= 0 && b < 40) }' ||
    fail "drawn out of step: earliest $(head -1 "$work/late") ms, 99th percentile $p99 ms"
}
# await_load_dialog shown|gone: until the program's file dialog is on the screen, or has closed.
await_load_dialog() {
  local up
  for _ in $(seq 1 150); do
    up=$(xdotool search --all --onlyvisible --pid "$prog" --name '^Load File for Playback$' \
      2>/dev/null | head -1)
    case $1 in
      shown) [ -n "$up" ] && { sleep 0.5; return 0; } ;;  # and has taken the focus
      gone) [ -z "$up" ] && return 0 ;;
    esac
    sleep 0.1
  done
  fail "the load dialog is not $1"
  return 1
}
# play DIR HVD: LOAD through the dialog, PLAY, two looks at the needle, then STOP, and the live
# needle moves again.
play() {
  local dir=$1 hvd=$2
  click LOAD
  await_load_dialog shown || return
  xdotool type --delay 5 "$hvd"
  xdotool key Return
  # The dialog is modal: a click on PLAY while it still works through the typed name is
  # refused, and a slow build takes well over a second to get to the Return.
  await_load_dialog gone || return
  sleep 0.5
  click PLAY
  sleep 2.5
  check_needle "$dir" "$hvd" "e2e_playback_${case}_1"
  sleep 0.8
  check_needle "$dir" "$hvd" "e2e_playback_${case}_2"
  sleep 0.5
  click STOP
  sleep 2.5
  check_sync "$dir"
  local a b
  a=$(angle_now)
  shot "png:$out/e2e_playback_${case}_live.png" 2>/dev/null
  sleep 0.7
  b=$(angle_now)
  [ "$a" != none ] && [ "$a" != "$b" ] || fail "after STOP the needle does not follow the meter ($a, $b)"
}

# 1. Without audio: Manual mode, R, 6 s, S, and the buffer loaded from the application folder.
case=no-audio
start "$work/off" 1 False
xdotool key r
sleep 6
xdotool key s
sleep 2
play "$work/off" "$work/off/tmp.hvd"
finish

# 2. With audio on the null sink: Auto Save writes the .hvd and .wav, which are loaded.
case=audio
start "$work/on" 3 True
xdotool key r
sleep 6
xdotool key s
sleep 2.5
hvd=$(ls "$work/on/saved/"*.hvd 2>/dev/null | grep -v '/temp.hvd$' | head -1)
if [ -n "$hvd" ] && [ -s "${hvd%.hvd}.wav" ]; then
  play "$work/on" "$hvd"
else
  fail "no recording with audio saved: $(ls "$work/on/saved")"
fi
finish

[ "$failures" -eq 0 ] && echo "PASS" || exit 1
