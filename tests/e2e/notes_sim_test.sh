#!/usr/bin/env bash
# Notes end to end against hv3-meter-sim under X: R, T, N and the tag's text typed at once, the
# session's client and title typed in the notes window, S (Auto Save keeps the notes beside the
# recording, owner-only), the program closed and started again, the recording LOADed through
# the file dialog and its notes window opened: it is that recording's, and `hv3-tool notes`
# prints what was typed. Nothing typed reaches the program's standard output or error.
# Usage: notes_sim_test.sh BIN_DIR OUT_DIR. Exits 77 (skipped) without an X display.
set -u
source "$(dirname "$0")/sim_session.sh"

shot() { xwd -root -silent | /usr/bin/convert xwd:- "png:$out/$1.png" 2>/dev/null; }
# await_window TITLE: until a window of the program with that title is on the screen.
await_window() {
  for _ in $(seq 1 100); do
    xdotool search --all --onlyvisible --pid "$prog" --name "$1" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "no window \"$1\""
  return 1
}
# The main window takes the keys again (a bare X server gives them back to no one after a
# dialog): a click on the dial, where a click does nothing.
focus_main() {
  xdotool mousemove $((winx + winw / 2)) $((winy + 150)) click 1
  sleep 0.3
}

tag_text="Spoke about the move"
client="Ana K."
title="Second session"

case=type
start "$work/notes" 3 False
xdotool key r
sleep 2
xdotool key t
sleep 0.3
xdotool key n
await_window '^Tags and Notes - ' && sleep 0.5
xdotool type --delay 20 "$tag_text"
xdotool key alt+c
xdotool type --delay 20 "$client"
xdotool key alt+i
xdotool type --delay 20 "$title"
shot e2e_notes_typed
xdotool key Escape
sleep 0.3
xdotool key s
sleep 2
hvd=$(ls "$work/notes/saved/"*.hvd 2>/dev/null | grep -v '/temp.hvd$' | head -1)
[ -n "$hvd" ] || fail "no .hvd saved: $(ls "$work/notes/saved")"
sidecar="${hvd%.hvd}.notes.json"
[ -f "$sidecar" ] || fail "no notes saved beside $hvd"
[ "$(stat -c %a "$sidecar" 2>/dev/null)" = 600 ] || fail "$sidecar is not owner-only"
finish

case=reload
start "$work/notes" 3 False
name=$(basename "${hvd%.hvd}")
xdotool mousemove $((winx + 120)) $((winy + 479)) click 1
await_window '^Load File for Playback$' && sleep 0.5
xdotool type --delay 5 "$hvd"
xdotool key Return
sleep 1.5
focus_main
xdotool key n
await_window "^Tags and Notes - $name\$" && sleep 0.5
shot e2e_notes_reloaded
finish

case=tool
printed=$("$tool" notes "$hvd")
echo "$printed"
grep -qx "Client:	$client" <<<"$printed" || fail "the client is not printed"
grep -qx "Title:	$title" <<<"$printed" || fail "the title is not printed"
grep -q "^[0-9:]*	1	[0-9.]*	$tag_text\$" <<<"$printed" || fail "tag 1's text is not printed"
grep -q "^Started:	20[0-9-]*T[0-9:]*[+-][0-9][0-9]:[0-9][0-9]\$" <<<"$printed" ||
  fail "no start time"
# Health data stays in its files.
if grep -l -e "$tag_text" -e "$client" "$work/notes/.stdout" >/dev/null 2>&1; then
  fail "the notes reached the program's output"
fi

[ "$failures" -eq 0 ] && echo "PASS" || exit 1
