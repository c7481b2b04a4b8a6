# Sourced by the end-to-end scripts (arguments BIN_DIR OUT_DIR): the program's path, the folder
# for screenshots, and a skip (exit 77) when no X display answers; await_main_window for sim_session.sh.
bin="$1/hv3-zovoziv"
out="$2"
mkdir -p "$out"
if [ -z "${DISPLAY:-}" ] || ! xdotool getdisplaygeometry >/dev/null 2>&1; then
  echo "SKIP: no X display"
  exit 77
fi

# await_main_window DIR: until the program ($prog) shows its main window; its place in winx, winy
# and winw.
await_main_window() {
  local found=""
  for _ in $(seq 1 150); do
    found=$(xdotool search --all --pid "$prog" --name '^hv3 Zovoziv$' 2>/dev/null | head -1)
    [ -n "$found" ] && break
    sleep 0.2
  done
  [ -n "$found" ] || fail "no main window"
  eval "$(xdotool getwindowgeometry --shell "$found")"
  winx=$X
  winy=$Y
  winw=$WIDTH
}
