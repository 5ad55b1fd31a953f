#!/usr/bin/env bash
# Runs a command on a virtual X display of its own with a window manager, as a
# user's desktop has one: a private Xvfb screen of the given size, openbox on
# it, and the command with DISPLAY set and Qt on the xcb platform. The display
# number is one Xvfb finds free, so that tests run side by side; both servers
# end with the command, however it ends.
#
#   tests/with-x-display.sh 1280x720 build/release/bin/app_window_layout_tests
#
# Exit status: the command's, or 77 when Xvfb or openbox is missing or does
# not come up (CTest counts that as skipped).
set -u
if [ $# -lt 2 ]; then
  echo "usage: $0 WIDTHxHEIGHT COMMAND [ARGUMENTS...]" >&2
  exit 64
fi
size="$1"
shift

for tool in Xvfb openbox xprop; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "with-x-display: $tool is not installed" >&2
    exit 77
  fi
done

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
finish() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  [ -n "$wm_pid" ] && wait "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 130' INT TERM

# Xvfb writes the number of the display it took once it accepts connections.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$work/display" \
  >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
number=""
if ! read -r -t 30 number <"$work/display" || [ -z "$number" ]; then
  echo "with-x-display: Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 77
fi
export DISPLAY=":$number"

# openbox keeps its settings and cache in the home directory: a private one.
HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
  openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
# The window manager is up when it has announced itself on the root window.
for _ in $(seq 100); do
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    break
  fi
  if ! kill -0 "$wm_pid" 2>/dev/null; then
    echo "with-x-display: openbox did not start:" >&2
    cat "$work/openbox.log" >&2
    exit 77
  fi
  sleep 0.1
done

QT_QPA_PLATFORM=xcb "$@"
