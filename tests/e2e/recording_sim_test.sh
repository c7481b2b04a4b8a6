#!/usr/bin/env bash
# Recording against hv3-meter-sim under X: R, a few seconds, S, and the buffer holds contiguous
# records 20 ms apart whose readings are the meter's stream; Auto Save writes the .hvd and, with
# audio, the .wav; a SIGKILL during a recording leaves whole records, at most a second short;
# a close during a recording keeps it.
# Usage: recording_sim_test.sh BIN_DIR OUT_DIR. Exits 77 (skipped) without an X display.
set -u
tool="$1/hv3-tool"
sim_bin="$1/hv3-meter-sim"
source "$(dirname "$0")/x_test_common.sh"
work=$(mktemp -d)
sim=""
prog=""
cleanup() {
  [ -n "$prog" ] && kill -KILL "$prog" 2>/dev/null
  [ -n "$sim" ] && kill "$sim" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL [$case]: $*"; failures=$((failures + 1)); }

# The meter streams readings 1, 2, 3, ... 3000 (a minute), so each record's reading tells which
# frame it was.
awk 'BEGIN { for (i = 1; i <= 3000; i++) printf "P%04X\r", i }' >"$work/stream.bin"

# start DIR MODE AUDIO: the meter on a pseudo-terminal and the program on it, its window shown.
start() {
  local dir=$1 mode=$2 audio=$3
  mkdir -p "$dir/saved"
  "$sim_bin" --model 40 --stream "$work/stream.bin" >"$dir/.sim" &
  sim=$!
  for _ in $(seq 1 100); do [ -s "$dir/.sim" ] && break; sleep 0.02; done
  printf '"%s/hv3_Zovoziv.ini"\r\n0\r\n1\r\n' "$dir" >"$dir/hv3_Zovoziv.cfg"
  printf '[Format]\r\nRecordVisible=1\r\n[Settings]\r\nRecordingMode_Index=%s\r\nSavePath=%s/saved/\r\nAudioEnable=%s\r\n' \
    "$mode" "$dir" "$audio" >"$dir/hv3_Zovoziv.ini"
  "$bin" --app-dir "$dir" --ports "$(head -1 "$dir/.sim")" >"$dir/.stdout" 2>&1 &
  prog=$!
  local found=""
  for _ in $(seq 1 150); do
    found=$(xdotool search --all --pid "$prog" --name '^hv3 Zovoziv$' 2>/dev/null | head -1)
    [ -n "$found" ] && break
    sleep 0.2
  done
  [ -n "$found" ] || fail "no main window"
  sleep 1.5  # the meter found and streaming
}
finish() {  # SIGTERM closes like Exit
  kill -TERM "$prog" 2>/dev/null
  for _ in $(seq 1 100); do kill -0 "$prog" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$prog" 2>/dev/null && { fail "still running after SIGTERM"; kill -KILL "$prog"; }
  wait "$prog" 2>/dev/null
  prog=""
  kill "$sim" 2>/dev/null
  wait "$sim" 2>/dev/null
  sim=""
}
# check_records FILE [SLACK_MS]: whole records whose readings follow the stream, each frame's
# record 20 ms after the one before (a frame the program skipped in a burst shows as a gap in
# both). With audio the times are re-anchored to the audio each second: SLACK_MS allows for it.
check_records() {
  local file=$1 slack=${2:-0} size
  size=$(stat -c %s "$file" 2>/dev/null || echo 0)
  [ "$size" -gt 0 ] || { fail "$file is empty"; return; }
  [ $((size % 16)) -eq 0 ] || fail "$file holds a torn record ($size bytes)"
  "$tool" dump "$file" | awk -F, -v slack="$slack" '
    function abs(v) { return v < 0 ? -v : v }
    $1 !~ /^[0-9]+$/ { next }
    n > 0 && abs(($3 - raw) * 20 - ($2 - t)) > slack { bad++; if (bad < 4) print "record " $1 ": reading " $3 " at " $2 " ms after " raw " at " t }
    n > 0 && $3 - raw > 2 { gaps++ }
    { n++; raw = $3; t = $2 }
    END { if (bad || gaps > n / 20) exit 1 }' || fail "$file: records do not follow the stream"
}

# 1. Manual mode, no audio: R, 3 s, S.
case=record-stop
start "$work/manual" 1 False
xdotool key r
sleep 4
xwd -root -silent | /usr/bin/convert xwd:- "png:$out/e2e_recording.png" 2>/dev/null
xdotool key s
sleep 1.5
xwd -root -silent | /usr/bin/convert xwd:- "png:$out/e2e_recording_stopped.png" 2>/dev/null
check_records "$work/manual/tmp.hvd"
records=$(( $(stat -c %s "$work/manual/tmp.hvd") / 16 ))
[ "$records" -ge 100 ] || fail "only $records records for 3 s"
finish

# 2. Auto Save with audio on the sound server: both files in the save folder at STOP.
case=auto-save-audio
start "$work/auto" 3 True
xdotool key r
sleep 3.5
xdotool key s
sleep 2
hvd=$(ls "$work/auto/saved/"*.hvd 2>/dev/null | grep -v '/temp.hvd$' | head -1)
[ -n "$hvd" ] || fail "no .hvd saved: $(ls "$work/auto/saved")"
if [ -n "$hvd" ]; then
  cmp -s "$hvd" "$work/auto/tmp.hvd" || fail "the saved .hvd is not the buffer"
  check_records "$hvd" 30
  wav="${hvd%.hvd}.wav"
  [ -s "$wav" ] || fail "no .wav beside $hvd"
  # The first captured second is cut, so the audio ends where the records do: 16-bit mono at
  # 22050 samples a second after a 44-byte header.
  wav_ms=$(( ($(stat -c %s "$wav") - 44) * 1000 / 44100 ))
  last_ms=$("$tool" dump "$hvd" | tail -1 | cut -d, -f2)
  [ $((wav_ms - last_ms)) -le 200 ] && [ $((last_ms - wav_ms)) -le 200 ] ||
    fail "the audio lasts $wav_ms ms, the records $last_ms ms"
fi
finish

# 3. SIGKILL during a recording: what reached the disk is whole and at most a second short.
case=sigkill
start "$work/killed" 1 False
xdotool key r
first=""
for _ in $(seq 1 100); do
  if [ -s "$work/killed/tmp.hvd" ]; then first=$(date +%s.%N); break; fi
  sleep 0.02
done
[ -n "$first" ] || fail "no record reached the disk"
sleep 3.5  # half-way between two writes to the disk
kill -KILL "$prog"
killed=$(date +%s.%N)
wait "$prog" 2>/dev/null
prog=""
check_records "$work/killed/tmp.hvd"
kept=$(( $(stat -c %s "$work/killed/tmp.hvd") / 16 ))
# The first records reached the disk at `first`; one frame every 20 ms from then to the kill.
lost=$(awk -v a="$first" -v b="$killed" -v k="$kept" 'BEGIN { printf "%d", (b - a) * 50 + 1 - k }')
echo "SIGKILL: $kept records kept, $lost lost"
[ "$lost" -le 55 ] || fail "$lost records lost (more than a second)"
kill "$sim" 2>/dev/null
wait "$sim" 2>/dev/null
sim=""

# 4. A signal during a recording closes the window, which stops and keeps the recording.
case=close-while-recording
start "$work/closed" 3 False
xdotool key r
sleep 2.5
finish
hvd=$(ls "$work/closed/saved/"*.hvd 2>/dev/null | grep -v '/temp.hvd$' | head -1)
if [ -n "$hvd" ]; then
  cmp -s "$hvd" "$work/closed/tmp.hvd" || fail "the saved .hvd is not the buffer"
  check_records "$hvd"
  last=$("$tool" dump "$hvd" | tail -1 | cut -d, -f2)
  [ $((last % 1000)) -eq 0 ] || fail "not stopped on a whole second: the last record at $last ms"
else
  fail "closing did not save the recording: $(ls "$work/closed/saved")"
fi

[ "$failures" -eq 0 ] && echo "PASS" || exit 1
