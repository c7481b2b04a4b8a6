# Sourced by the end-to-end scripts under Wayland (arguments BIN_DIR OUT_DIR): the program's
# path, the folder for screenshots, the compositor of scripts/services.sh (HV3_WAYLAND_DISPLAY,
# its socket) for the programs started from here, and a skip (exit 77) when it does not answer.
# No X: whatever starts here shows its windows on Wayland or not at all.
bin="$1/hv3-zovoziv"
out="$2"
mkdir -p "$out"
if [ -z "${HV3_WAYLAND_DISPLAY:-}" ] ||
  ! socat -u /dev/null "UNIX-CONNECT:$HV3_WAYLAND_DISPLAY" 2>/dev/null; then
  echo "SKIP: no Wayland compositor (weston, started by scripts/services.sh)"
  exit 77
fi
unset DISPLAY QT_QPA_PLATFORM
# As in a desktop session: the compositor's socket in the runtime folder. The sound server is
# still found through PULSE_SERVER.
export XDG_RUNTIME_DIR=$(dirname "$HV3_WAYLAND_DISPLAY")
export WAYLAND_DISPLAY=$(basename "$HV3_WAYLAND_DISPLAY")
# The headless compositor has no seat (no keyboard, no pointer), and Qt 6.4's Wayland text
# input then fails on a focused line edit; no input method is needed here.
export QT_IM_MODULE=none

# wayland_shot NAME: the compositor's screen as OUT_DIR/NAME.png.
wayland_shot() {
  local dir
  dir=$(mktemp -d)
  (cd "$dir" && timeout 10 weston-screenshooter >/dev/null 2>&1)
  mv "$dir"/wayland-screenshot-*.png "$out/$1.png" 2>/dev/null
  rm -rf "$dir"
}

# await_main_window DIR: until the meter the program found has been started (its log names the
# model's last start command): no client can look at another's windows under Wayland. The
# simulator logs to DIR/.sim.log (sim_args).
await_main_window() {
  for _ in $(seq 1 150); do
    grep -q ' O$' "$1/.sim.log" 2>/dev/null && return 0
    kill -0 "$prog" 2>/dev/null || break
    sleep 0.2
  done
  fail "the program did not start the meter: $(cat "$1/.stdout")"
}
