# Sourced by the end-to-end scripts (arguments BIN_DIR OUT_DIR): the program's path, the folder
# for screenshots, and a skip (exit 77) when no X display answers.
bin="$1/hv3-zovoziv"
out="$2"
mkdir -p "$out"
if [ -z "${DISPLAY:-}" ] || ! xdotool getdisplaygeometry >/dev/null 2>&1; then
  echo "SKIP: no X display"
  exit 77
fi
