#!/usr/bin/env bash
# Save As under X against hv3-meter-sim: with keep.hvd and keep.wav in the save folder, a
# recording saved as "keep" (typed without ".hvd") asks before replacing them; No leaves both as
# they were, Yes replaces both with the new recording.
# Usage: save_replace_sim_test.sh BIN_DIR OUT_DIR. Exits 77 (skipped) without an X display.
set -u
source "$(dirname "$0")/sim_session.sh"

# The Save button of the recording panel, from the window's top-left corner in its default
# layout.
click_save() { xdotool mousemove $((winx + 225)) $((winy + 479)) click 1; }
# await_windows N: until the program shows N windows (the main window and its dialogs).
await_windows() {
  local n=0
  for _ in $(seq 1 150); do
    n=$(xdotool search --all --onlyvisible --pid "$prog" --name '.' 2>/dev/null | wc -l)
    [ "$n" -eq "$1" ] && { sleep 0.5; return 0; }  # and has taken the focus
    sleep 0.1
  done
  fail "$n windows shown, not $1"
  return 1
}
# save_as_keep KEY: Save As, "keep" typed over the offered name, Return, and KEY for the
# question that must follow.
save_as_keep() {
  click_save
  await_windows 2 || return
  xdotool key ctrl+a
  xdotool type --delay 5 keep
  xdotool key Return
  await_windows 2 || return  # the file dialog gone, the question up
  # The question's own window: a grab of the whole screen shows a box mapped over the panel
  # as black.
  local box
  box=$(xdotool search --all --onlyvisible --pid "$prog" --name '.' 2>/dev/null | tail -1)
  xwd -id "$box" -silent | /usr/bin/convert xwd:- "png:$out/e2e_save_replace_$case.png" 2>/dev/null
  xdotool key "$1"
  await_windows 1
}

dir="$work/replace"
mkdir -p "$dir/saved"
printf 'the records of an earlier session' >"$dir/saved/keep.hvd"
printf 'the sound of an earlier session' >"$dir/saved/keep.wav"
cp "$dir/saved/keep.hvd" "$work/old.hvd"
cp "$dir/saved/keep.wav" "$work/old.wav"
start "$dir" 1 True
xdotool key r
sleep 3
xdotool key s
sleep 2

case=no
save_as_keep Escape
cmp -s "$dir/saved/keep.hvd" "$work/old.hvd" && cmp -s "$dir/saved/keep.wav" "$work/old.wav" ||
  fail "No to the question still replaced keep.hvd or keep.wav"

case=yes
save_as_keep Return
sleep 1
cmp -s "$dir/saved/keep.hvd" "$dir/tmp.hvd" || fail "Yes did not save the recording as keep.hvd"
cmp -s "$dir/saved/keep.wav" "$work/old.wav" && fail "Yes did not save the sound as keep.wav"
finish

[ "$failures" -eq 0 ] && echo "PASS" || exit 1
