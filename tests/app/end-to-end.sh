#!/usr/bin/env bash
# The program as a user meets it: started as a process of its own on an X
# display with a window manager (run it through tests/with-x-display.sh at
# 1366x768) and driven only by mouse and keyboard through xdotool, in German
# and in English. In each language it picks every mechanism tab and types a
# load mass, enters a one-phase cycle in the multi-move cycle grid, saves the
# project under a new name through the file dialog, and the saved file must
# hold what was typed and give the figures computed by hand. In the grid it
# types what must not be taken (an exponent, a possible thousands group),
# moving between cells with Tab.
#
#   end-to-end.sh PROGRAM CLI OUTPUT_DIR
#
# Screenshots of every step go to OUTPUT_DIR (in the build tree).
set -u
program="$1"
cli="$2"
output="$3"

for tool in xdotool xwininfo import; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "end-to-end: $tool is not installed" >&2
    exit 77
  fi
done

mkdir -p "$output"
work=$(mktemp -d)
app_pid=""
finish() {
  stop_program
  rm -rf "$work"
}
trap finish EXIT

status=0
fail() {
  echo "FAIL: $*"
  status=1
}

# Where things are, in pixels from the top-left corner of a window's inside,
# as the window lays itself out on a 1366 x 768 screen (the window tests hold
# that layout): the mechanism tabs, the first field (load mass) of each
# mechanism page, and the cells of the cycle grid's first phase.
declare -A place
place[English.tabs_y]=199
place[English.tab_0]=54
place[English.tab_1]=155
place[English.tab_2]=246
place[English.mass_x]=200
place[English.mass_y_0]=357
place[English.mass_y_1]=357
place[English.mass_y_2]=357
place[German.tabs_y]=211
place[German.tab_0]=48
place[German.tab_1]=127
place[German.tab_2]=226
place[German.mass_x]=200
place[German.mass_y_0]=369
place[German.mass_y_1]=369
place[German.mass_y_2]=369
# The grid of the cycle dialog: the first phase's row, and the middle of the
# end speed and time columns.
grid_row_y=39
end_speed_x=262
time_x=382

# The inside of a window: "x y width height".
inside() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /^  Width/ {w=$2} /^  Height/ {h=$2} END {print x, y, w, h}'
}

shot=0
screenshot() {
  shot=$((shot + 1))
  import -window root "$output/$language-$(printf %02d $shot)-$1.png" 2>/dev/null
}

settle() { sleep "${1:-0.4}"; }

# Waits until a window other than the given one is the active one, and
# prints it.
next_active() {
  local now
  for _ in $(seq 100); do
    now=$(xdotool getactivewindow 2>/dev/null)
    if [ -n "$now" ] && [ "$now" != "$1" ]; then
      echo "$now"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

stop_program() {
  if [ -n "$app_pid" ]; then
    kill "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null
    app_pid=""
  fi
}

# A click at a point of a window's inside.
click() {
  local window="$1" x="$2" y="$3" ox oy w h
  read -r ox oy w h < <(inside "$window")
  xdotool mousemove --sync $((ox + x)) $((oy + y)) click 1
  settle
}

# Replaces the text of the field that has the focus and leaves it with Tab,
# which commits the value.
type_value() {
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 40 "$1"
  xdotool key Tab
  settle
}

run_language() {
  language="$1"
  local save_key="$2" save_as_key="$3"
  local home="$work/$language"
  mkdir -p "$home/Veltrano"
  printf '[Settings]\nSprachen=%s\n' "$language" >"$home/Veltrano/Torvana.ini"
  HOME="$home" XDG_CONFIG_HOME="$home" "$program" >"$work/$language.log" 2>&1 &
  app_pid=$!
  local window
  window=$(timeout 30 xdotool search --sync --name '^Torvana - ' | head -n 1)
  if [ -z "$window" ]; then
    fail "$language: the window did not open"
    stop_program
    return
  fi
  # The window fits itself to its frame a moment after it is shown.
  settle 1.5
  xdotool windowactivate --sync "$window"
  screenshot start

  # Each mechanism in turn, the conveyor belt last, so that it is the one
  # the project is saved with: its load mass, and the conveyor's roller
  # diameter three fields further on.
  local tab masses=(20 12 30)
  for tab in 1 2 0; do
    click "$window" "${place[$language.tab_$tab]}" "${place[$language.tabs_y]}"
    screenshot "tab-$tab"
    click "$window" "${place[$language.mass_x]}" "${place[$language.mass_y_$tab]}"
    type_value "${masses[$tab]}"
  done
  xdotool key Tab Tab
  type_value 100
  screenshot conveyor

  # The cycle: one phase to 0.5 m/s in 500 ms, typed as into a
  # spreadsheet: the end speed's cell clicked, Tab to the time and on to
  # the distance. What is no number ("1e39") or may group thousands
  # ("1.200" in German, "1,200" in English) is not taken: the cell editor
  # keeps it and Escape takes it back, and the phase stays as it was.
  xdotool key alt+m
  local dialog ox oy w h
  if ! dialog=$(next_active "$window"); then
    fail "$language: the cycle dialog did not open"
    stop_program
    return
  fi
  settle 1
  read -r ox oy w h < <(inside "$dialog")
  click "$dialog" "$end_speed_x" "$grid_row_y"
  xdotool type --delay 40 1e39
  xdotool key Tab
  settle
  screenshot refused-exponent
  xdotool key Escape
  settle
  xdotool type --delay 40 0.5
  xdotool key Tab
  settle
  xdotool type --delay 40 500
  xdotool key Tab
  settle
  xdotool type --delay 40 "$4"
  xdotool key Tab
  settle
  screenshot refused-group
  xdotool key Escape
  settle
  screenshot cycle
  # OK, at the dialog's lower right.
  click "$dialog" $((w - 138)) $((h - 23))
  screenshot after-cycle

  # Save as, from the menu by its mnemonics; the file dialog takes the path.
  local saved="$work/$language-project.xml"
  xdotool key "alt+$save_key"
  settle
  xdotool key "$save_as_key"
  if ! next_active "$window" >/dev/null; then
    fail "$language: the file dialog did not open"
    stop_program
    return
  fi
  settle 1
  screenshot file-dialog
  xdotool type --delay 20 "$saved"
  xdotool key Return
  for _ in $(seq 50); do
    [ -s "$saved" ] && break
    sleep 0.1
  done
  settle
  screenshot saved
  stop_program

  if [ ! -s "$saved" ]; then
    fail "$language: nothing saved"
    return
  fi
  cp "$saved" "$output/$language-project.xml"
  check_saved "$saved"
}

# The value of an attribute in an element of the project file (whose lines
# end in CR LF).
attribute() {
  tr -d '\r' <"$1" | sed -n "/<$2\$/,/>/p" | sed -n "s/^[[:space:]]*$3 *= *\"\([^\"]*\)\".*/\1/p" | head -n 1
}

expect() {
  local what="$1" wanted="$2" got="$3"
  if [ "$got" != "$wanted" ]; then
    fail "$language: $what is '$got', expected '$wanted'"
  else
    echo "ok: $language: $what = $got"
  fi
}

check_saved() {
  local file="$1"
  expect "mechanism" 0 "$(attribute "$file" Calculation Machine)"
  expect "conveyor load mass" 20 "$(attribute "$file" Conveyor MassBand)"
  expect "conveyor roller diameter" 100 "$(attribute "$file" Conveyor WheelDiameter)"
  expect "rack and pinion load mass" 12 "$(attribute "$file" SteeringRack SteeringMass)"
  expect "ball screw load mass" 30 "$(attribute "$file" BallScrew LoadMass)"

  local json
  json=$("$cli" evaluate --json "$file")
  local phase
  phase=$(printf '%s\n' "$json" | grep -m 1 '"MotionTime"')
  field() { printf '%s\n' "$2" | grep -o "\"$1\": [-0-9.e]*" | head -n 1 | sed 's/.*: //'; }
  result() { printf '%s\n' "$json" | grep -o "\"$1\": {\"value\": [-0-9.e]*" | sed 's/.*: //'; }
  expect "phases" 1 "$(printf '%s\n' "$json" | grep -c '"MotionTime"')"
  expect "end speed [m/s]" 0.5 "$(field MaxSpeed "$phase")"
  expect "time [ms]" 500 "$(field MotionTime "$phase")"
  # (0 + 0.5 m/s) / 2 * 0.5 s
  expect "distance [mm]" 125 "$(field Distance "$phase")"
  # 0.5 m/s in 0.5 s
  expect "acceleration [m/s2]" 1 "$(field Acceleration "$phase")"
  # 0.5 m/s on a roller of 100 mm: 0.5 * 60 / (pi * 0.1) rpm
  expect "motor speed [rpm]" 95.493 "$(result MaxMotorRevs)"
  # 20 kg at a radius of 50 mm: 20 * 0.05^2 kg m2
  expect "load inertia [kgcm2]" 500 "$(result LoadInertia)"
}

run_language German d u 1.200
run_language English f a 1,200
exit $status
