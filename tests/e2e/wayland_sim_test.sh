#!/usr/bin/env bash
# The program on Wayland only (headless weston from scripts/services.sh, no X) against
# hv3-meter-sim: it starts and finds the meter, the Connection menu opens, R records and S stops
# (Auto Save writes the recording), LOAD loads it through the file dialog, P plays it, and
# SIGTERM closes the program as Exit does. Under Wayland no client may press keys in another's
# window, and the headless compositor has no keyboard at all: the keys and clicks go through
# the program's input pipe (HV3_INPUT), which hands them to its widgets as the keyboard and the
# mouse would.
# Usage: wayland_sim_test.sh BIN_DIR OUT_DIR. Exits 77 (skipped) when no compositor answers.
set -u
here=$(dirname "$0")
display_common=wayland_test_common.sh
source "$here/sim_session.sh"

mkfifo "$work/input"
exec 3<>"$work/input"  # read and write: a write never waits for the program
export HV3_INPUT="$work/input"
# input LINE: one line for the pipe (key NAME, type TEXT, click CONTROL), and time to act on it.
input() {
  printf '%s\n' "$*" >&3
  sleep 0.4
}

dir=$work/wayland
mkdir -p "$dir"
case=start
sim_args="--log $dir/.sim.log"
start "$dir" 3 False  # Auto Save, no audio
sim_args=""
kill -0 "$prog" 2>/dev/null || fail "the program is not running: $(cat "$dir/.stdout")"
wayland_shot e2e_wayland_started

case=connection-menu
input click mnuConnection
input click mnuConnectionPort
wayland_shot e2e_wayland_connection_menu
input key Escape
input key Escape

case=record-save
input key R
sleep 3.5
input key S
sleep 2
hvd=$(ls "$dir/saved/"*.hvd 2>/dev/null | grep -v '/temp.hvd$' | head -1)
if [ -n "$hvd" ]; then
  cmp -s "$hvd" "$dir/tmp.hvd" || fail "the saved .hvd is not the buffer"
  check_records "$hvd"
else
  fail "no recording saved: $(ls "$dir/saved")"
fi

# Another recording, longer than the one just made (which PLAY would play without a LOAD): a
# playback past the end of that one shows that the loaded file is the one playing.
case=load-play
mkdir -p "$work/other"
other="$work/other/ten seconds.hvd"
"$sim_bin" --wave steps --write 10 >"$work/other/stream.bin" &&
  "$tool" replay "$work/other/stream.bin" "$other" >/dev/null || fail "no recording to load"
last=$("$tool" dump "$hvd" 2>/dev/null | tail -1 | cut -d, -f2)
input click cmdLoad
sleep 1  # the dialog up
wayland_shot e2e_wayland_load_dialog
input type "$other"
input key Return
sleep 1
input key P
sleep "$(awk -v l="${last:-0}" 'BEGIN { print l / 1000 + 1.5 }')"
wayland_shot e2e_wayland_playing
input key S
# What playback drew (HV3_PLAY_LOG), by time stamp: records of the loaded file, on past the end
# of the recording made here.
"$tool" dump "$other" | awk -F, '$1 ~ /^[0-9]+$/ { print $2 }' | sort -u >"$work/times"
cut -d, -f1 "$dir/play.log" 2>/dev/null | sort -u >"$work/drawn"
[ -s "$work/drawn" ] || fail "playback drew nothing"
[ -z "$(comm -13 "$work/times" "$work/drawn")" ] ||
  fail "playback drew samples that are not the loaded recording's"
latest=$(sort -n "$work/drawn" | tail -1)
[ "${latest:-0}" -gt "${last:-0}" ] ||
  fail "played up to $latest ms: not the loaded recording (the one made here ends at $last ms)"

case=close
finish

exec 3>&-
[ "$failures" -eq 0 ] && echo "PASS" || exit 1
