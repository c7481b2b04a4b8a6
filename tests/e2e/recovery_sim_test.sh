#!/usr/bin/env bash
# An interrupted recording comes back at the next start: the program records from hv3-meter-sim
# (with audio on the sound server's null sink, and without), is killed with SIGKILL, and is
# started again. Its marker is then gone, tmp.wav holds the spool's frames without the first
# second, tmp.hvd whole records only, and Auto Save has saved both; hv3-tool recover does the
# same on a copy of the folder, and says so when there is nothing left to do. A Manual-mode
# recording ended by SIGTERM comes back the same way, is kept in the recovered folder, and the
# next REC leaves that copy alone.
# Usage: recovery_sim_test.sh BIN_DIR OUT_DIR. Exits 77 (skipped) without an X display.
set -u
source "$(dirname "$0")/sim_session.sh"

# record_and_kill DIR MODE AUDIO [SIGNAL]: R, a few seconds of recording, SIGKILL (or SIGNAL,
# which must end the program with status 0).
record_and_kill() {
  local dir=$1 signal=${4:-KILL}
  start "$1" "$2" "$3"
  xdotool key r
  for _ in $(seq 1 100); do [ -s "$dir/tmp.hvd" ] && break; sleep 0.05; done
  sleep 3.3
  kill -"$signal" "$prog"
  wait "$prog" 2>/dev/null
  status=$?
  [ "$signal" = KILL ] || [ "$status" -eq 0 ] || fail "exit status $status after SIG$signal"
  prog=""
  kill "$sim" 2>/dev/null
  wait "$sim" 2>/dev/null
  sim=""
  [ -f "$dir/tmp.hvd.recording" ] || fail "no marker beside the killed recording's buffer"
}

# wav_tail_is SPOOL WAV: WAV holds the spool's samples from its second second on, and its header
# says how many (the spool's own header lags what a killed writer wrote).
wav_tail_is() {
  python3 - "$1" "$2" <<'PY'
import struct, sys
def chunks(path):
    b = open(path, 'rb').read()
    assert b[:4] == b'RIFF' and b[8:12] == b'WAVE', path + ' is not a WAV file'
    at, found = 12, {}
    while at + 8 <= len(b):
        cid, size = b[at:at + 4], struct.unpack('<I', b[at + 4:at + 8])[0]
        found[cid] = (b[at + 8:at + 8 + size] if cid != b'data' else b[at + 8:], size)
        if cid == b'data':
            break
        at += 8 + size + (size & 1)
    return found
spool, wav = chunks(sys.argv[1]), chunks(sys.argv[2])
channels, rate = struct.unpack('<HI', spool[b'fmt '][0][2:8])
frame = channels * 2
samples = spool[b'data'][0][:len(spool[b'data'][0]) // frame * frame]
kept = samples[rate * frame:]
data, stated = wav[b'data']
if wav[b'fmt '][0][:8] != spool[b'fmt '][0][:8]:
    sys.exit('the format differs from the spool')
if data != kept:
    sys.exit('%d bytes of samples, the spool less a second holds %d' % (len(data), len(kept)))
if stated != len(data):
    sys.exit('the header says %d bytes of samples, there are %d' % (stated, len(data)))
print('%.2f s of audio kept, %.2f s cut' % (len(data) / frame / rate, min(len(samples), rate * frame) / frame / rate))
PY
}

# restart_and_check DIR MODE AUDIO: the next start finishes the recording and says so.
restart_and_check() {
  local dir=$1 mode=$2 audio=$3
  start "$@"
  for _ in $(seq 1 50); do [ -f "$dir/tmp.hvd.recording" ] || break; sleep 0.1; done
  [ -f "$dir/tmp.hvd.recording" ] && fail "the marker is still there after the start"
  xwd -root -silent | /usr/bin/convert xwd:- "png:$out/e2e_recovery_$case.png" 2>/dev/null
  check_records "$dir/tmp.hvd" 30
  if [ "$audio" = True ]; then
    wav_tail_is "$dir/spool-at-kill.wav" "$dir/tmp.wav" || fail "tmp.wav is not the spool less its first second"
    # The recovered sound opens in the program's own audio device and lasts as long as the records.
    printf 'open "%s" type waveaudio alias A\nstatus A length\nclose A\n' "$dir/tmp.wav" >"$dir/.length"
    wav_ms=$("$tool" audio --app-dir "$dir" "$dir/.length" | sed -n 2p | cut -f2)
    last_ms=$("$tool" dump "$dir/tmp.hvd" | tail -1 | cut -d, -f2)
    [ -n "$wav_ms" ] && [ $((wav_ms - last_ms)) -le 1200 ] && [ $((last_ms - wav_ms)) -le 200 ] ||
      fail "the recovered audio lasts ${wav_ms:-?} ms, the records $last_ms ms"
  else
    [ -e "$dir/tmp.wav" ] && fail "a tmp.wav for a recording without audio"
  fi
  finish
}

# 1. Auto Save with audio: tmp.wav from the spool, and both saved under the recording's name.
case=audio-auto-save
dir="$work/audio"
record_and_kill "$dir" 3 True
cp "$dir/capture-wavfile.wav" "$dir/spool-at-kill.wav"
cp -a "$dir" "$work/copy"
restart_and_check "$dir" 3 True
hvd=$(ls "$dir/saved/"*.hvd 2>/dev/null | grep -v '/temp.hvd$' | head -1)
if [ -n "$hvd" ]; then
  cmp -s "$hvd" "$dir/tmp.hvd" || fail "the saved .hvd is not the recovered buffer"
  cmp -s "${hvd%.hvd}.wav" "$dir/tmp.wav" || fail "the saved .wav is not the recovered audio"
else
  fail "Auto Save saved nothing: $(ls "$dir/saved")"
fi

# 2. Without audio: whole records, no sound file.
case=no-audio
record_and_kill "$work/silent" 1 False
restart_and_check "$work/silent" 1 False

# 3. Manual mode with audio, ended by SIGTERM: the same pair a kill gives, kept under the
# recording's name in the recovered folder, where a new recording does not reach it.
case=signal-manual
mdir="$work/manual"
record_and_kill "$mdir" 1 True TERM
cp "$mdir/capture-wavfile.wav" "$mdir/spool-at-kill.wav"
restart_and_check "$mdir" 1 True
kept=$(ls "$mdir/recovered/"*.hvd 2>/dev/null | head -1)
if [ -n "$kept" ]; then
  cmp -s "$kept" "$mdir/tmp.hvd" || fail "the kept .hvd is not the recovered buffer"
  cmp -s "${kept%.hvd}.wav" "$mdir/tmp.wav" || fail "the kept .wav is not the recovered audio"
  cp "$kept" "$mdir/kept.hvd"
  cp "${kept%.hvd}.wav" "$mdir/kept.wav"
  start "$mdir" 1 True
  xdotool key r
  sleep 2.5
  xdotool key s
  sleep 1.5
  finish
  cmp -s "$kept" "$mdir/kept.hvd" && cmp -s "${kept%.hvd}.wav" "$mdir/kept.wav" ||
    fail "the next recording changed the kept copy"
else
  fail "nothing kept in $mdir/recovered: $(ls "$mdir")"
fi

# 4. hv3-tool recover on the copied folder: the same files, and nothing more the second time.
case=tool
copy="$work/copy"
rm -f "$dir/capture-wavfile.wav"  # the copy's own spool must be the one it uses
said=$("$tool" recover "$copy")
status=$?
[ "$status" -eq 0 ] || fail "hv3-tool recover ended with $status: $said"
case "$said" in
  "The recording of "*" was interrupted. It has been recovered: "*" of records and audio in \"$copy/tmp.hvd\" and \"$copy/tmp.wav\". It was saved as "*) ;;
  *) fail "hv3-tool recover said: $said" ;;
esac
[ -f "$copy/tmp.hvd.recording" ] && fail "the copy's marker is still there"
cmp -s "$copy/tmp.hvd" "$dir/tmp.hvd" || fail "the tool's tmp.hvd differs from the program's"
cmp -s "$copy/tmp.wav" "$dir/tmp.wav" || fail "the tool's tmp.wav differs from the program's"
said=$("$tool" recover "$copy/")
status=$?
[ "$status" -eq 0 ] && [ "$said" = "Nothing to recover in $copy: no recording was interrupted." ] ||
  fail "a second recover ended with $status: $said"

[ "$failures" -eq 0 ] && echo "PASS" || exit 1
