# Sourced by the end-to-end scripts that record from hv3-meter-sim (arguments BIN_DIR OUT_DIR):
# a scratch folder, the meter's stream, the program started on it and closed by a signal, and the
# check of the records it wrote. `fail` counts a failure of the current $case.
tool="$1/hv3-tool"
sim_bin="$1/hv3-meter-sim"
# The display's own part (X unless the script names another): its skip, and await_main_window.
source "$(dirname "${BASH_SOURCE[0]}")/${display_common:-x_test_common.sh}"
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
case=""
fail() { echo "FAIL [$case]: $*"; failures=$((failures + 1)); }

# The meter streams readings 1, 2, 3, ... 3000 (a minute), so each record's reading tells which
# frame it was; a script may write another stream.bin before its first start.
awk 'BEGIN { for (i = 1; i <= 3000; i++) printf "P%04X\r", i }' >"$work/stream.bin"

# What the meter is told besides its stream (words), for the next start.
sim_args=""

# start DIR MODE AUDIO: the meter on a pseudo-terminal and the program on it, its window shown
# (its place in winx, winy and winw), the recordings saved and loaded in DIR/saved, and what
# playback draws logged to DIR/play.log.
start() {
  local dir=$1 mode=$2 audio=$3
  mkdir -p "$dir/saved"
  "$sim_bin" --model 40 --stream "$work/stream.bin" $sim_args >"$dir/.sim" &
  sim=$!
  for _ in $(seq 1 100); do [ -s "$dir/.sim" ] && break; sleep 0.02; done
  printf '"%s/hv3_Zovoziv.ini"\r\n0\r\n1\r\n' "$dir" >"$dir/hv3_Zovoziv.cfg"
  printf '[Format]\r\nRecordVisible=1\r\n[Settings]\r\nRecordingMode_Index=%s\r\nSavePath=%s/saved/\r\nLoadPath=%s/saved/\r\nAudioEnable=%s\r\n' \
    "$mode" "$dir" "$dir" "$audio" >"$dir/hv3_Zovoziv.ini"
  HV3_PLAY_LOG="$dir/play.log" "$bin" --app-dir "$dir" --ports "$(head -1 "$dir/.sim")" \
    >"$dir/.stdout" 2>&1 &
  prog=$!
  await_main_window "$dir"
  sleep 1.5  # the meter found and streaming
}
finish() {  # SIGTERM closes like Exit
  kill -TERM "$prog" 2>/dev/null
  for _ in $(seq 1 100); do kill -0 "$prog" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$prog" 2>/dev/null && { fail "still running after SIGTERM"; kill -KILL "$prog"; }
  # A signal closes the program as Exit does: status 0 (in the sanitizer tree a report would end
  # it otherwise).
  wait "$prog" 2>/dev/null || fail "exit status $? after SIGTERM"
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
