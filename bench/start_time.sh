#!/usr/bin/env bash
# The time from starting the program to its main window on the screen, by hand:
#   bench/start_time.sh [BUILD_DIR] [RUNS] [--meter]   (needs an X display, e.g. under xvfb-run)
# Each run starts the program in a fresh application folder: in demo mode (no port stored), or
# with --meter on hv3-meter-sim, port 1 stored (the load probes the meter and starts it). The
# X server is polled for the visible main window; prints the median time and the median processor
# time the program had used by then, and each run's time, in ms.
# SIM=PATH takes the simulator from elsewhere (to measure an older build of the program);
# PIN=CPUS runs the program under taskset -c CPUS; AGAIN=1 starts every run in the first run's
# folder, as a start after the first does (the shipped files are there, the library exists).
set -euo pipefail
build=${1:-build}
runs=${2:-11}
meter=${3:-}
sim_bin=${SIM:-$build/bin/hv3-meter-sim}
pin=()
if [ -n "${PIN:-}" ]; then pin=(taskset -c "$PIN"); fi
dir=$(mktemp -d)
trap 'kill "${prog:-}" "${sim:-}" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$dir"' EXIT
times=()
cpus=()
hz=$(getconf CLK_TCK)
for run in $(seq "$runs"); do
  app="$dir/app$run"
  if [ -n "${AGAIN:-}" ]; then app="$dir/app1"; fi
  mkdir -p "$app"
  ports=none
  if [ "$meter" = "--meter" ]; then
    printf '"%s/hv3_Zovoziv.ini"\r\n0\r\n1\r\n' "$app" >"$app/hv3_Zovoziv.cfg"
    rm -f "$app/meter"
    "$sim_bin" --link "$app/meter" >/dev/null &
    sim=$!
    for _ in $(seq 100); do [ -e "$app/meter" ] && break; sleep 0.05; done
    ports="$app/meter"
  fi
  t0=$(date +%s%N)
  "${pin[@]}" "$build/bin/hv3-zovoziv" --app-dir "$app" --ports "$ports" >"$app/out" 2>&1 &
  prog=$!
  until xdotool search --onlyvisible --name '^hv3 Zovoziv$' >/dev/null 2>&1; do
    kill -0 "$prog" 2>/dev/null || { echo "start_time: the program ended" >&2; exit 1; }
  done
  t1=$(date +%s%N)
  times+=($(((t1 - t0) / 1000000)))
  cpus+=($(awk -v hz="$hz" '{ print int(1000 * ($14 + $15) / hz) }' "/proc/$prog/stat"))
  kill -TERM "$prog"
  wait "$prog" || true
  if [ -n "${sim:-}" ]; then
    kill "$sim" 2>/dev/null || true
    wait "$sim" 2>/dev/null || true
    sim=
  fi
  prog=
done
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
printf 'start to main window (%s%s): median %d ms, processor time %d ms, over %d runs:%s\n' \
  "${meter:-demo mode}" "${AGAIN:+, folder kept}" "$(median "${times[@]}")" "$(median "${cpus[@]}")" "$runs" \
  "$(printf ' %s' "${times[@]}")"
