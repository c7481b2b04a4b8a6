#!/usr/bin/env bash
# The program on Wayland only (headless weston from scripts/services.sh, no X) against
# hv3-meter-sim: it starts and finds the meter, the Connection menu opens, R records and S stops
# (Auto Save writes the recording), LOAD loads it through the file dialog, P plays it, and
# SIGTERM closes the program as Exit does; the menu names the simulator's pseudo-terminal; a
# --port on a fresh configuration is used at start; a file named at start plays, and one named
# by a second start is handed to the first window. Under Wayland no client may press keys in
# another's window, and the headless compositor has no keyboard at all: the keys and clicks go through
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

# The simulator's pseudo-terminal by its name, as the user reads it in the menu.
case=connection-menu
input click mnuConnection
input click mnuConnectionPort
wayland_shot e2e_wayland_connection_menu
input items
input key Escape
input key Escape
grep -qxF "hv3-zovoziv: HV3_INPUT: item: Comm1: $(head -1 "$dir/.sim")" "$dir/.stdout" ||
  fail "the port menu does not name $(head -1 "$dir/.sim"): $(grep 'item:' "$dir/.stdout")"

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

# A port named on the command line, on a fresh configuration: probed at start and used, not
# Demo Mode. The meter's log shows it started, and the configuration keeps the port.
case=fresh-port
fresh=$work/fresh
mkdir -p "$fresh"
"$sim_bin" --model 40 --stream "$work/stream.bin" --log "$fresh/.sim.log" >"$fresh/.sim" &
sim=$!
for _ in $(seq 1 100); do [ -s "$fresh/.sim" ] && break; sleep 0.02; done
"$bin" --app-dir "$fresh" --port "1=$(head -1 "$fresh/.sim")" >"$fresh/.stdout" 2>&1 &
prog=$!
await_main_window "$fresh"
sleep 2
wayland_shot e2e_wayland_fresh_port
finish
[ "$(sed -n 3p "$fresh/hv3_Zovoziv.cfg" | tr -d '\r')" = 1 ] ||
  fail "the configuration does not keep port 1: $(tr '\r\n' '  ' <"$fresh/hv3_Zovoziv.cfg")"

# Recordings opened from outside: the program started with one plays it, and a second start
# with another hands it to the first window (one process left).
case=open-file
source "$here/open_file_cases.sh"
press() { input key "$1"; }
open_file_recordings
app=$work/app
mkdir -p "$app"
printf '"%s/hv3_Zovoziv.ini"\r\n0\r\n0\r\n' "$app" >"$app/hv3_Zovoziv.cfg"
printf '[Format]\r\nRecordVisible=1\r\n[Settings]\r\nAudioEnable=False\r\n' >"$app/hv3_Zovoziv.ini"
HV3_PLAY_LOG="$app/play.log" "$bin" --app-dir "$app" --ports none "$work/rec/a.hvd" \
  >"$app/.stdout" 2>&1 &
prog=$!
# Up once its menu answers; the file loads a turn after the window shows.
for _ in $(seq 1 30); do
  input click mnuConnection
  input items
  input key Escape
  grep -q 'HV3_INPUT: item: ' "$app/.stdout" && break
  kill -0 "$prog" 2>/dev/null || break
done
grep -q 'HV3_INPUT: item: ' "$app/.stdout" || fail "no main window: $(cat "$app/.stdout")"
sleep 1
played a.hvd "$(play_and_last_time "$app")"
wayland_shot e2e_wayland_open_file

case=second-start
hand_over "$app" b.hvd --ports none
played b.hvd "$(play_and_last_time "$app")"
wayland_shot e2e_wayland_handed
finish

exec 3>&-
[ "$failures" -eq 0 ] && echo "PASS" || exit 1
