# Sourced by the end-to-end scripts that open recordings from outside the program (under X and
# under Wayland): two recordings told apart by their length, a.hvd 3 s and b.hvd 6 s, in
# $work/rec, and the playback's last drawn record. The script gives `press KEY` (a key to the
# program's window), `fail` and $tool, $sim_bin, $work.
open_file_recordings() {
  mkdir -p "$work/rec"
  for r in a:3 b:6; do
    "$sim_bin" --wave spikes --write "${r#*:}" >"$work/${r%:*}.stream" &&
      "$tool" replay "$work/${r%:*}.stream" "$work/rec/${r%:*}.hvd" >/dev/null ||
      { fail "cannot make ${r%:*}.hvd"; return 1; }
  done
}

# play_and_last_time DIR: P, the playback to its end, and the last record drawn (ms) from
# DIR/play.log (HV3_PLAY_LOG).
play_and_last_time() {
  local dir=$1 before
  before=$(wc -l <"$dir/play.log" 2>/dev/null || echo 0)
  press P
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

# played FILE LAST: the last record drawn is FILE's last but one (a.hvd's or b.hvd's).
played() {
  local seconds
  case $1 in a.hvd) seconds=3 ;; *) seconds=6 ;; esac
  [ -n "$2" ] && [ "$2" -gt $((seconds * 1000 - 500)) ] && [ "$2" -le $((seconds * 1000)) ] ||
    fail "expected $1 to play, P played up to '$2' ms"
}

# hand_over DIR FILE ARGS...: a second start on DIR with FILE (named relative to its folder)
# hands it to the running instance $prog and ends at once with status 0, leaving one process.
hand_over() {
  local dir=$1 file=$2 rc running
  shift 2
  (cd "$work/rec" && HV3_INPUT="" "$bin" --app-dir "$dir" "$@" "$file") >"$dir/.second" 2>&1
  rc=$?
  [ "$rc" -eq 0 ] || { fail "the second start ended with $rc:"; cat "$dir/.second"; }
  sleep 1
  running=$(pgrep -c -f -- "--app-dir $dir" || true)
  [ "$running" -eq 1 ] || fail "$running processes on the folder"
  kill -0 "$prog" 2>/dev/null || fail "the first instance ended"
}
