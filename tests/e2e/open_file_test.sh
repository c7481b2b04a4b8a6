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

source "$(dirname "$0")/open_file_cases.sh"
press() { xdotool key "$(echo "$1" | tr '[:upper:]' '[:lower:]')"; }
mkdir "$work/app"
open_file_recordings || exit 1
dir=$work/app
printf '"%s/hv3_Zovoziv.ini"\r\n0\r\n0\r\n' "$dir" >"$dir/hv3_Zovoziv.cfg"
printf '[Format]\r\nRecordVisible=1\r\n[Settings]\r\nAudioEnable=False\r\n' >"$dir/hv3_Zovoziv.ini"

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
played a.hvd "$(play_and_last_time "$dir")"

case=second-start
hand_over "$dir" b.hvd --ports none
xwd -root -silent | /usr/bin/convert xwd:- "png:$out/e2e_open_file_handed.png" 2>/dev/null
played b.hvd "$(play_and_last_time "$dir")"

kill -TERM "$prog"
wait "$prog"
rc=$?
prog=""
[ "$rc" -eq 0 ] || fail "exit status $rc after SIGTERM"
[ "$failures" -eq 0 ] && echo "PASS" || exit 1
