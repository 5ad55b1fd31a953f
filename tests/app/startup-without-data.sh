#!/usr/bin/env bash
# Runs the program in the build tree's layout (bin/ beside config/) with parts of
# its data missing: the program must show its one message and end with a
# non-zero status, and start normally once the data is there, in that layout
# and in the installed one (share/torvana/config beside bin/). The message box
# is closed by the program's start-up measurement hook as soon as it is shown.
set -u
program="$1"
config="$2"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/bin" "$root/config" "$root/settings"
cp "$program" "$root/bin/Torvana"

run() {
  QT_QPA_PLATFORM=offscreen TORVANA_QUIT_WHEN_SHOWN=1 XDG_CONFIG_HOME="$root/settings" \
    timeout 60 "$root/bin/Torvana" >/dev/null 2>&1
}

status=0
expect() {
  local what="$1" wanted="$2" got="$3"
  if [ "$got" != "$wanted" ]; then
    echo "FAIL: $what: exit status $got, expected $wanted"
    status=1
  else
    echo "ok: $what"
  fi
}

run; expect "no motor directory" 1 $?

cp -r "$config/ZEL-Motorendateien" "$root/config/"
run; expect "no language directory" 2 $?

cp -r "$config/Sprachen" "$root/config/"
run; expect "complete data" 0 $?

# The installed layout: the data in share/torvana/config beside bin/.
mkdir -p "$root/share/torvana"
mv "$root/config" "$root/share/torvana/config"
run; expect "data in share/torvana/config" 0 $?

exit $status
