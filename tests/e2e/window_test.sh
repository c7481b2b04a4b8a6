#!/usr/bin/env bash
# The program under X: it starts in an application folder, shows its window, and a signal closes
# it like Exit (never prompting), leaving the session config and, with autosave On, the settings.
# Usage: window_test.sh BIN_DIR OUT_DIR. Exits 77 (skipped) without an X display.
set -u
source "$(dirname "$0")/x_test_common.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL [$case]: $*"; failures=$((failures + 1)); }

# Starts the program in $1, waits for its main window, takes a screenshot, resizes the window
# when $5 is "resize", types the keys $4 (if any), sends signal $2 and waits for the program to
# end by itself with status $6 (0 when not given).
run_and_signal() {
  local dir=$1 sig=$2 shot=$3 keys=${4:-} resize=${5:-} want_rc=${6:-0}
  "$bin" --app-dir "$dir" --ports none >"$dir/.stdout" 2>&1 &
  local pid=$!
  local found=""
  for _ in $(seq 1 150); do
    found=$(xdotool search --all --pid "$pid" --name '^hv3 Zovoziv$' 2>/dev/null | head -1)
    [ -n "$found" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  if [ -z "$found" ]; then
    fail "no main window appeared"; cat "$dir/.stdout"
    kill -KILL "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
    return
  fi
  sleep 0.5
  if [ -n "$shot" ]; then
    xwd -root -silent | /usr/bin/convert xwd:- "png:$out/$shot" 2>/dev/null || fail "no screenshot"
  fi
  if [ "$resize" = resize ]; then
    # Narrower than 8000 twips (533 pixels at 96 dots per inch) and too high: the layout widens
    # the window to 8000 twips and takes the height from the width again.
    xdotool windowsize "$found" 400 700
    sleep 0.5
    local geometry
    geometry=$(xdotool getwindowgeometry "$found" | sed -n 's/.*Geometry: //p')
    [ "${geometry%x*}" = 533 ] || fail "window is $geometry after a resize to 400x700"
    [ "${geometry#*x}" -lt 700 ] || fail "window kept its height: $geometry"
  fi
  if [ -n "$keys" ]; then
    # shellcheck disable=SC2086
    xdotool key --delay 100 $keys
    sleep 0.5
  fi
  kill "-$sig" "$pid"
  local ended=""
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || { ended=1; break; }
    sleep 0.1
  done
  if [ -z "$ended" ]; then
    fail "still running 10 s after SIG$sig (a prompt?)"
    kill -KILL "$pid" 2>/dev/null
  fi
  wait "$pid"
  local rc=$?
  [ -n "$ended" ] && [ "$rc" -ne "$want_rc" ] && fail "exit code $rc after SIG$sig"
}

expect_file() {  # path, expected content (printf format)
  local want
  want=$(printf "$2" | od -c)
  if [ ! -f "$1" ]; then fail "missing $(basename "$1")"; return; fi
  [ "$(od -c <"$1")" = "$want" ] || { fail "$(basename "$1") reads:"; od -c "$1"; }
}

# First run in an empty folder, closed by SIGTERM: the session config names the default
# settings file, autosave off, no port; nothing else saves the settings. On the way the window
# is resized and lays itself out again.
case=first-run
dir="$work/first"
mkdir "$dir"
run_and_signal "$dir" TERM e2e_window_first_run.png "" resize
expect_file "$dir/hv3_Zovoziv.cfg" "\"$dir/hv3_Zovoziv.ini\"\r\n0\r\n0\r\n"
[ -e "$dir/hv3_Zovoziv.ini" ] && fail "settings saved with autosave off"

# Autosave On, closed by a session logout (SIGHUP): the settings file is written with its three
# sections, and the session config again. The keys F (Freeze) and Up (one sensitivity step up
# from the default 8) show in what is saved: they reached the window through the X server.
case=autosave-on
dir="$work/on"
mkdir "$dir"
printf '"%s/mine.ini"\r\n1\r\n0\r\n' "$dir" >"$dir/hv3_Zovoziv.cfg"
run_and_signal "$dir" HUP "" "f Up"
expect_file "$dir/hv3_Zovoziv.cfg" "\"$dir/mine.ini\"\r\n1\r\n0\r\n"
if [ -f "$dir/mine.ini" ]; then
  for section in Colors Format Settings; do
    grep -q "^\[$section\]" "$dir/mine.ini" || fail "mine.ini lacks [$section]"
  done
  grep -q '^Dial_Color=16777215' "$dir/mine.ini" || fail "mine.ini lacks the default Dial_Color"
  grep -q '^FreezeEnable=True' "$dir/mine.ini" || fail "the F key did not tick Freeze"
  grep -q '^Gain=9' "$dir/mine.ini" || fail "the Up key did not raise the sensitivity"
else
  fail "settings file not written with autosave On"
fi

# Autosave Prompt, closed by SIGINT: a signal never prompts, so nothing is saved, but the
# session config is rewritten (here from a comma-separated one).
case=autosave-prompt
dir="$work/prompt"
mkdir "$dir"
printf '"%s/mine.ini",2,0\r\n' "$dir" >"$dir/hv3_Zovoziv.cfg"
run_and_signal "$dir" INT ""
expect_file "$dir/hv3_Zovoziv.cfg" "\"$dir/mine.ini\"\r\n2\r\n0\r\n"
[ -e "$dir/mine.ini" ] && fail "settings saved although the signal must not prompt"

# Autosave On into a settings name that is a folder: the save fails, is told on standard error
# (a signal close shows no box) with the file and the reason, and the program ends with status 1.
case=unsavable
dir="$work/unsavable"
mkdir -p "$dir/mine.ini"
printf '"%s/mine.ini"\r\n1\r\n0\r\n' "$dir" >"$dir/hv3_Zovoziv.cfg"
run_and_signal "$dir" TERM "" "" "" 1
grep -qF "The settings could not be saved to $dir/mine.ini: Is a directory" "$dir/.stdout" ||
  { fail "the failed save was not told:"; cat "$dir/.stdout"; }

# Two instances on one application folder: a second start hands its (absent) file to the first
# and ends with status 0 before it touches the session config; one that cannot reach the first
# (another runtime folder) says that it runs and ends with status 1. The first runs on.
case=second-instance
dir="$work/shared"
mkdir "$dir"
# Written in the one-line form, which any instance's exit would rewrite in three lines.
printf '"%s/mine.ini",0,0\r\n' "$dir" >"$dir/hv3_Zovoziv.cfg"
"$bin" --app-dir "$dir" --ports none >"$dir/.first" 2>&1 &
first=$!
for _ in $(seq 1 150); do
  xdotool search --all --pid "$first" --name '^hv3 Zovoziv$' >/dev/null 2>&1 && break
  sleep 0.2
done
"$bin" --app-dir "$dir" --ports none >"$dir/.handed" 2>&1
rc=$?
[ "$rc" -eq 0 ] || { fail "a second start that hands over ended with $rc:"; cat "$dir/.handed"; }
elsewhere=$(mktemp -d)
XDG_RUNTIME_DIR=$elsewhere "$bin" --app-dir "$dir" --ports none >"$dir/.second" 2>&1 &
second=$!
box=""
for _ in $(seq 1 100); do
  box=$(xdotool search --all --pid "$second" --name '' 2>/dev/null | head -1)
  [ -n "$box" ] && break
  kill -0 "$second" 2>/dev/null || break
  sleep 0.1
done
[ -n "$box" ] || fail "the second instance showed no message"
sleep 0.5
xwd -root -silent | /usr/bin/convert xwd:- "png:$out/e2e_window_second_instance.png" 2>/dev/null
xdotool key Return
wait "$second"
rc=$?
rm -rf "$elsewhere"
[ "$rc" -eq 1 ] || fail "second instance ended with $rc"
grep -qF "hv3 Zovoziv is already running with the application folder $dir, and it could not be reached" "$dir/.second" ||
  { fail "no message on stderr:"; cat "$dir/.second"; }
expect_file "$dir/hv3_Zovoziv.cfg" "\"$dir/mine.ini\",0,0\r\n"
kill -0 "$first" 2>/dev/null || fail "the first instance ended"
kill -TERM "$first"
wait "$first"
expect_file "$dir/hv3_Zovoziv.cfg" "\"$dir/mine.ini\"\r\n0\r\n0\r\n"

[ "$failures" -eq 0 ] && echo "all window cases passed"
exit $((failures > 0))
