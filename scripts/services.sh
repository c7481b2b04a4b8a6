# Sourced by scripts/test: starts the services the tests need, unless they already run:
# an X server for the end-to-end tests, a headless Wayland compositor for the Wayland one and
# a sound server with a null sink and source.
# Everything started here is stopped when the calling shell exits.

hv3_services_cleanup() {
  if [ -n "${HV3_XVFB_PID:-}" ]; then kill "$HV3_XVFB_PID" 2>/dev/null || true; fi
  if [ -n "${HV3_WESTON_PID:-}" ]; then
    kill "$HV3_WESTON_PID" 2>/dev/null || true
    wait "$HV3_WESTON_PID" 2>/dev/null || true
    rm -rf "$(dirname "$HV3_WAYLAND_DISPLAY")"
  fi
  # The server's own runtime folder, whatever the caller did to XDG_RUNTIME_DIR since.
  if [ -n "${HV3_PULSE_DIR:-}" ]; then
    XDG_RUNTIME_DIR="$HV3_PULSE_DIR" pulseaudio --kill 2>/dev/null || true
  fi
}
trap hv3_services_cleanup EXIT

if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  for n in $(seq 90 120); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
      HV3_XVFB_PID=$!
      export DISPLAY=":$n"
      break
    fi
  done
  for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X${DISPLAY#:}" ] && break; sleep 0.1; done
  [ -e "/tmp/.X11-unix/X${DISPLAY#:}" ] || sleep 1
fi

# The Wayland compositor: headless, in a runtime folder and under a socket name of its own
# (HV3_WAYLAND_DISPLAY is the socket's path); drawn by the CPU, and with the debug protocol its
# screenshot tool needs. Without it the Wayland test is skipped.
hv3_wayland_answers() {
  [ -S "${HV3_WAYLAND_DISPLAY:-}" ] && socat -u /dev/null "UNIX-CONNECT:$HV3_WAYLAND_DISPLAY" 2>/dev/null
}
if ! hv3_wayland_answers && command -v weston >/dev/null 2>&1; then
  hv3_wayland_dir=$(mktemp -d)
  chmod 700 "$hv3_wayland_dir"
  XDG_RUNTIME_DIR="$hv3_wayland_dir" weston --backend=headless-backend.so --use-pixman \
    --width=1280 --height=1024 --socket=hv3-wayland --idle-time=0 --no-config --debug \
    --log="$hv3_wayland_dir/weston.log" >/dev/null 2>&1 </dev/null &
  HV3_WESTON_PID=$!
  export HV3_WAYLAND_DISPLAY="$hv3_wayland_dir/hv3-wayland"
  for _ in $(seq 1 50); do hv3_wayland_answers && break; sleep 0.1; done
  if ! hv3_wayland_answers; then
    echo "services.sh: weston did not start; the Wayland test is skipped" >&2
    kill "$HV3_WESTON_PID" 2>/dev/null || true
    HV3_WESTON_PID=""
    unset HV3_WAYLAND_DISPLAY
  fi
fi

# The sound server: a null sink fed by a null source through a loopback, so that a stream on an
# otherwise idle sink does not stall. It counts as up only once the sink's latency has settled
# under 0.1 s (about 2 s after start); before that, streams open but stall.
hv3_sink_settled() {
  pactl list sinks 2>/dev/null | awk '/^[[:space:]]*Latency:/ { if ($2 + 0 < 100000) ok = 1 } END { exit !ok }'
}
if ! pactl info >/dev/null 2>&1; then
  export XDG_RUNTIME_DIR="$(mktemp -d)"
  chmod 700 "$XDG_RUNTIME_DIR"
  export HOME="${HOME:-/root}"
  if pulseaudio --daemonize=yes --exit-idle-time=-1 -n \
      --load="module-native-protocol-unix auth-anonymous=1" \
      --load="module-null-sink sink_name=nullsink rate=44100" \
      --load="module-null-source source_name=nullsrc max_latency_msec=20" \
      --load="module-loopback source=nullsrc sink=nullsink latency_msec=20" >/dev/null 2>&1; then
    HV3_PULSE_DIR="$XDG_RUNTIME_DIR"
    for _ in $(seq 1 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
    pactl set-default-sink nullsink >/dev/null 2>&1 || true
    pactl set-default-source nullsrc >/dev/null 2>&1 || true
    for _ in $(seq 1 100); do hv3_sink_settled && break; sleep 0.1; done
    if hv3_sink_settled; then
      export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/native"
      export HV3_SOUND_SERVER=1
    else
      echo "services.sh: the sound server did not settle; audio tests run without it" >&2
    fi
  else
    echo "services.sh: the sound server did not start; audio tests run without it" >&2
  fi
elif hv3_sink_settled; then
  export HV3_SOUND_SERVER=1
fi
