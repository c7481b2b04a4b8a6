#!/usr/bin/env bash
# Recording against hv3-meter-sim under X: R, a few seconds, S, and the buffer holds contiguous
# records 20 ms apart whose readings are the meter's stream; Auto Save writes the .hvd and, with
# audio, the .wav; a SIGKILL during a recording leaves whole records, at most a second short;
# a close during a recording keeps it; noise on the line moves no stamp back or past the audio.
# Usage: recording_sim_test.sh BIN_DIR OUT_DIR. Exits 77 (skipped) without an X display.
set -u
source "$(dirname "$0")/sim_session.sh"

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

# 5. Noise on the line before every frame (random bytes, carriage returns among them), with
# audio: the frames still come through, and no stamp goes back or runs more than a frame past
# the audio kept.
case=noise-audio
sim_args="--noise 2000"
start "$work/noise" 3 True
sim_args=""
xdotool key r
sleep 3.5
xdotool key s
sleep 2
finish
hvd=$(ls "$work/noise/saved/"*.hvd 2>/dev/null | grep -v '/temp.hvd$' | head -1)
if [ -n "$hvd" ] && [ -s "${hvd%.hvd}.wav" ]; then
  wav_ms=$(( ($(stat -c %s "${hvd%.hvd}.wav") - 44) * 1000 / 44100 ))
  "$tool" dump "$hvd" | awk -F, -v wav="$wav_ms" '
    $1 !~ /^[0-9]+$/ { next }
    n > 0 && $2 < t { back++; if (back < 4) print "record " $1 " at " $2 " ms after " t }
    $2 > wav + 20 { ahead++; if (ahead < 4) print "record " $1 " at " $2 " ms, the audio " wav " ms" }
    { n++; t = $2 }
    END { print n " records, " back + 0 " back, " ahead + 0 " ahead"; exit back || ahead || n < 100 }' ||
    fail "noise moved the stamps"
else
  fail "no recording with audio saved: $(ls "$work/noise/saved")"
fi

[ "$failures" -eq 0 ] && echo "PASS" || exit 1
