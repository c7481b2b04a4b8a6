#!/usr/bin/env bash
# Opening recordings from outside, under X: the program started with a file plays it once it has
# started; a second start with another file (by a name relative to its own folder) hands it to
# the first window, which loads it, and ends at once, leaving one process.
# Usage: open_file_test.sh BIN_DIR OUT_DIR. Exits 77 (skipped) without an X display.
set -u
tool="$1/hv3-tool"
sim_bin="$1/hv3-meter-sim"
source "$(dirname "$0")/x_test_common.sh"
work=$(mktemp -d)
prog=""
cleanup() {
  [ -n "$prog" ] && kill -KILL "$prog" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
case=open-file
fail() { echo "FAIL [$case]: $*"; failures=$((failures + 1)); }
# A runtime folder of its own, so that no other test's instance is reached.
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# Two recordings told apart by their length: a.hvd 3 s, b.hvd 6 s.
mkdir "$work/rec" "$work/app"
for r in a:3 b:6; do
  "$sim_bin" --wave spikes --write "${r#*:}" >"$work/${r%:*}.stream" &&
    "$tool" replay "$work/${r%:*}.stream" "$work/rec/${r%:*}.hvd" ||
    { fail "cannot make ${r%:*}.hvd"; exit 1; }
done
dir=$work/app
printf '"%s/hv3_Zovoziv.ini"\r\n0\r\n0\r\n' "$dir" >"$dir/hv3_Zovoziv.cfg"
printf '[Format]\r\nRecordVisible=1\r\n[Settings]\r\nAudioEnable=False\r\n' >"$dir/hv3_Zovoziv.ini"

# play_and_last_time: P, the playback to its end, and the last record drawn (ms) from the log.
play_and_last_time() {
  local before
  before=$(wc -l <"$dir/play.log" 2>/dev/null || echo 0)
  xdotool key p
  for _ in $(seq 1 100); do
    sleep 0.2
    local now
    now=$(wc -l <"$dir/play.log" 2>/dev/null || echo 0)
    # Ended: lines came and for 2 s no more come (a busy machine may hold a playback a moment).
    if [ "$now" -gt "$before" ] && [ "$now" = "$(sleep 2; wc -l <"$dir/play.log")" ]; then
      break
    fi
  done
  tail -n +$((before + 1)) "$dir/play.log" | cut -d, -f1 | sort -n | tail -1
}

HV3_PLAY_LOG="$dir/play.log" "$bin" --app-dir "$dir" --ports none "$work/rec/a.hvd" \
  >"$dir/.first" 2>&1 &
prog=$!
win=""
for _ in $(seq 1 150); do
  win=$(xdotool search --all --pid "$prog" --name '^hv3 Zovoziv$' 2>/dev/null | head -1)
  [ -n "$win" ] && break
  sleep 0.2
done
[ -n "$win" ] || { fail "no main window"; cat "$dir/.first"; exit 1; }
sleep 1
xwd -root -silent | /usr/bin/convert xwd:- "png:$out/e2e_open_file_started.png" 2>/dev/null
last=$(play_and_last_time)
# The last record drawn is the file's last but one: a.hvd's, not b.hvd's.
[ -n "$last" ] && [ "$last" -gt 2500 ] && [ "$last" -le 3000 ] ||
  fail "started with a.hvd, P played up to '$last' ms"

case=second-start
(cd "$work/rec" && "$bin" --app-dir "$dir" --ports none b.hvd) >"$dir/.second" 2>&1
rc=$?
[ "$rc" -eq 0 ] || { fail "the second start ended with $rc:"; cat "$dir/.second"; }
sleep 1
running=$(pgrep -c -f -- "--app-dir $dir" || true)
[ "$running" -eq 1 ] || fail "$running processes on the folder"
kill -0 "$prog" 2>/dev/null || fail "the first instance ended"
xwd -root -silent | /usr/bin/convert xwd:- "png:$out/e2e_open_file_handed.png" 2>/dev/null
last=$(play_and_last_time)
[ -n "$last" ] && [ "$last" -gt 5500 ] && [ "$last" -le 6000 ] ||
  fail "after the hand-over of b.hvd, P played up to '$last' ms"

kill -TERM "$prog"
wait "$prog"
rc=$?
prog=""
[ "$rc" -eq 0 ] || fail "exit status $rc after SIGTERM"
[ "$failures" -eq 0 ] && echo "PASS" || exit 1
