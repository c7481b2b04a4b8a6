#!/usr/bin/env bash
# The program against hv3-meter-sim on pseudo-terminals, under X: finding the meter on port 5
# after ports 1-4, no port at all, Retry then Cancel, and the stored port found at start-up.
# Order and lower bounds come from the simulators' command logs (monotonic seconds).
# Usage: program_sim_test.sh BIN_DIR OUT_DIR. Exits 77 (skipped) without an X display.
set -u
sim_bin="$1/hv3-meter-sim"
source "$(dirname "$0")/x_test_common.sh"
work=$(mktemp -d)
sims=()
prog=""
cleanup() {
  [ -n "$prog" ] && kill -KILL "$prog" 2>/dev/null
  stop_sims
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL [$case]: $*"; failures=$((failures + 1)); }
box_title='^hv Zovoziv Version 1\.0\.3$'

# start_sim NAME OPTIONS...: a simulator logging to $work/NAME.log; its device in $sim_path.
# Runs in this shell (not in a command substitution), so that its process id is kept.
start_sim() {
  local name=$1
  shift
  "$sim_bin" --log "$work/$name.log" "$@" >"$work/$name.dev" &
  sims+=($!)
  for _ in $(seq 1 100); do [ -s "$work/$name.dev" ] && break; sleep 0.02; done
  sim_path=$(head -1 "$work/$name.dev")
}
stop_sims() {
  for s in "${sims[@]}"; do kill "$s" 2>/dev/null; wait "$s" 2>/dev/null; done
  sims=()
}
commands() { grep -v ' #' "$work/$1.log" 2>/dev/null | cut -d' ' -f2 | tr '\n' ' '; }
# time_of NAME N: the time stamp of the N-th command (from 1)
time_of() { grep -v ' #' "$work/$1.log" | sed -n "$2p" | cut -d' ' -f1; }
# The meter stamps a command when it reads it, so a loaded machine that reads the earlier of two
# commands late shrinks the gap it logs; the slack keeps that from passing for a missing wait
# (which shows as a gap near zero).
at_least() { awk -v a="$1" -v b="$2" -v d="$3" 'BEGIN { exit !(a - b >= d - 0.04) }'; }
wait_for() {  # seconds, command...: polls until the command succeeds
  local tries=$(($1 * 10))
  shift
  for _ in $(seq 1 "$tries"); do "$@" && return 0; sleep 0.1; done
  return 1
}
has_box() { [ -n "$(xdotool search --name "$box_title" 2>/dev/null | head -1)" ]; }
log_has() { [ "$(commands "$1")" = "$2" ]; }
log_starts() { case "$(commands "$1")" in "$2"*) return 0 ;; esac; return 1; }

# start_program DIR STORED_PORT PORTS
start_program() {
  mkdir -p "$1"
  printf '"%s/hv3_Zovoziv.ini"\r\n0\r\n%s\r\n' "$1" "$2" >"$1/hv3_Zovoziv.cfg"
  "$bin" --app-dir "$1" --ports "$3" >"$1/.stdout" 2>&1 &
  prog=$!
}
answer_box() {  # key
  local id
  id=$(xdotool search --name "$box_title" 2>/dev/null | head -1)
  xdotool key --window "$id" "$1" 2>/dev/null || xdotool key "$1"
}
stop_program() {  # expected stored port at exit
  local dir=$1 port=$2
  if [ -n "$prog" ]; then
    kill -TERM "$prog"
    wait_for 10 eval '! kill -0 '"$prog"' 2>/dev/null' || { fail "still running after SIGTERM"; kill -KILL "$prog"; }
    # A signal closes the program as Exit does: status 0 (in the sanitizer tree a report
    # would end it otherwise).
    wait "$prog" 2>/dev/null || fail "exit status $? after SIGTERM: $(tail -5 "$dir/.stdout")"
    prog=""
  fi
  local line
  line=$(sed -n 3p "$dir/hv3_Zovoziv.cfg" | tr -d '\r')
  [ "$line" = "$port" ] || fail "session config stores port '$line', not $port"
}

# 1. The stored port (7) is gone: the search probes ports 1-4, each silent, and finds the meter
#    on port 5.
case=port-5
paths=""
for n in 1 2 3 4; do
  start_sim "s$n" --mute
  paths="$paths$sim_path,"
done
start_sim s5 --model 40
paths="$paths$sim_path"
start_program "$work/p5" 7 "$paths"
wait_for 20 log_has s5 "Q Q V U R O " || fail "meter on port 5 not started: $(commands s5)"
has_box && fail "a box appeared although the meter answered"
for n in 1 2 3 4; do
  [ "$(commands "s$n")" = "Q Q V " ] || fail "port $n received: $(commands "s$n")"
  at_least "$(time_of "s$n" 2)" "$(time_of "s$n" 1)" 0.108 || fail "port $n: Q Q closer than 0.108 s"
  at_least "$(time_of "s$n" 3)" "$(time_of "s$n" 2)" 0.1 || fail "port $n: V sooner than 0.1 s after Q"
  next="s$((n + 1))"
  at_least "$(time_of "$next" 1)" "$(time_of "s$n" 3)" 1.24 || fail "$next probed before port $n was given up"
done
at_least "$(time_of s5 4)" "$(time_of s5 3)" 0.5 || fail "U sooner than 0.5 s after V"
sleep 0.5
xwd -root -silent | /usr/bin/convert xwd:- "png:$out/e2e_sim_live.png" 2>/dev/null
stop_program "$work/p5" 5
stop_sims

# 2. No port at all: "None" and the Retry/Cancel box at once; Cancel gives demo mode.
case=no-port
start_program "$work/none" 1 none
wait_for 10 has_box || fail "no Retry/Cancel box"
xwd -root -silent | /usr/bin/convert xwd:- "png:$out/e2e_sim_no_hardware.png" 2>/dev/null
answer_box Escape
wait_for 5 eval '! has_box' || fail "Cancel did not close the box"
stop_program "$work/none" 0

# 3. A silent port: the stored-port check, the search, Retry (a second search), Cancel.
case=retry-cancel
start_sim quiet --mute
start_program "$work/retry" 1 "$sim_path"
wait_for 15 has_box || fail "no Retry/Cancel box after the search"
answer_box Return
wait_for 10 log_has quiet "Q Q V Q Q V Q Q V " || fail "Retry did not probe again: $(commands quiet)"
wait_for 10 has_box || fail "no second box"
answer_box Escape
wait_for 5 eval '! has_box' || fail "Cancel did not close the box"
stop_program "$work/retry" 0
stop_sims

# 4. The stored port answers at start-up: no search, so the other port hears nothing.
case=stored-port
start_sim other --mute
other=$sim_path
start_sim meter --model 3A
meter=$sim_path
start_program "$work/stored" 2 "$other,$meter"
wait_for 10 log_has meter "Q Q V U R " || fail "stored port not started: $(commands meter)"
at_least "$(time_of meter 4)" "$(time_of meter 3)" 1.04 || fail "model 3A: U without its pause"
sleep 1
[ -z "$(commands other)" ] || fail "port 1 was probed: $(commands other)"
has_box && fail "a box appeared"
stop_program "$work/stored" 2

# 5. A signal during the start-up search: the stored silent port 1 is being probed, the search
#    goes no further (the meter on port 2 hears nothing) and the stored port is kept.
case=signal-in-search
start_sim quiet --mute
quiet_path=$sim_path
start_sim meter --model 40
start_program "$work/signal" 1 "$quiet_path,$sim_path"
# The probe has begun once two Q have come (the window in which the log holds exactly those
# is 0.1 s, too short to poll for on a loaded machine).
wait_for 10 log_starts quiet "Q Q " || fail "the stored port was not probed: $(commands quiet)"
before=$(commands quiet)
kill -TERM "$prog"
wait_for 3 eval '! kill -0 '"$prog"' 2>/dev/null' || fail "still running 3 s after SIGTERM"
sleep 0.3
# Nothing after the signal but, at most, the one command being sent as it came.
after=$(commands quiet)
case "$after" in "$before" | "$before"?" ") ;; *) fail "probe went on: $before, then $after" ;; esac
[ -z "$(commands meter)" ] || fail "the search went on to port 2: $(commands meter)"
stop_program "$work/signal" 1
stop_sims

# 6. A signal while the search's Retry/Cancel box waits closes it without taking it as Cancel:
#    the stored port stays (Cancel would store 0, demo mode at the next start).
case=signal-at-box
start_sim quiet --mute
start_program "$work/signal-box" 1 "$sim_path"
wait_for 15 has_box || fail "no Retry/Cancel box"
stop_program "$work/signal-box" 1
stop_sims

# 7. A meter of a model the program does not know is no meter: the box says which.
case=unsupported
start_sim odd --model 99
start_program "$work/odd" 1 "$sim_path"
wait_for 15 has_box || fail "no Retry/Cancel box"
xwd -root -silent | /usr/bin/convert xwd:- "png:$out/e2e_sim_unsupported.png" 2>/dev/null
answer_box Escape
stop_program "$work/odd" 0
[ "$(commands odd | cut -d' ' -f1-3)" = "Q Q V" ] || fail "model 99: $(commands odd)"
case "$(commands odd)" in *U*) fail "model 99 was sent a start sequence: $(commands odd)" ;; esac
stop_sims

[ "$failures" -eq 0 ] && echo "PASS" || exit 1
