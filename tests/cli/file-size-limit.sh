#!/usr/bin/env bash
# Under a file size limit (ulimit -f) an output cannot be written whole. The
# write must fail and be reported as for a full disk (a message, exit status
# 74), with no half-written file taking the output's name; the SIGXFSZ signal
# would otherwise end the program without a word.
#   file-size-limit.sh cli PATH-TO-torvana-cli EXAMPLES-DIR
#   file-size-limit.sh window PATH-TO-Torvana EXAMPLES-DIR
set -u
mode="$1"
program="$2"
examples="$3"
project="$examples/conveyor.xml"

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
status=0

# Runs the program under a limit of 1 KiB; every output here is larger. The
# limit holds for that process only, so this script can still read its error
# output.
limited() {
  (
    ulimit -f 1
    exec "$@"
  ) 2>"$dir/stderr"
}

expect() {
  local what="$1" wanted="$2" got="$3" message="$4"
  if [ "$got" != "$wanted" ]; then
    echo "FAIL: $what: exit status $got, expected $wanted"
    cat "$dir/stderr"
    status=1
  elif ! grep -qF -- "$message" "$dir/stderr"; then
    echo "FAIL: $what: standard error lacks '$message':"
    cat "$dir/stderr"
    status=1
  else
    echo "ok: $what"
  fi
}

case "$mode" in
cli)
  limited "$program" convert "$project" "$dir/new.xml"
  expect "convert to a new file" 74 $? "torvana-cli: cannot write $dir/new.xml: File too large"
  if [ -e "$dir/new.xml" ]; then
    echo "FAIL: convert left a file behind"
    status=1
  fi

  printf 'old\r\n' >"$dir/old.xml"
  limited "$program" convert "$project" "$dir/old.xml"
  expect "convert over a file" 74 $? "torvana-cli: cannot write $dir/old.xml"
  if [ "$(cat "$dir/old.xml")" != $'old\r' ]; then
    echo "FAIL: the file converted over is not as it was"
    status=1
  fi

  limited sh -c '"$0" evaluate "$1" --json >"$2"' "$program" "$project" "$dir/report.json"
  expect "evaluate to a file" 74 $? "torvana-cli: cannot write the output: File too large"

  limited sh -c '"$0" rank "$1" >"$2"' "$program" "$project" "$dir/rank.txt"
  expect "rank to a file" 74 $? "torvana-cli: cannot write the output: File too large"
  ;;
window)
  mkdir -p "$dir/settings"
  QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$dir/settings" XDG_RUNTIME_DIR="$dir" \
    limited "$program" "$project" --export-pdf "$dir/report.pdf"
  expect "report export" 74 $? "cannot write $dir/report.pdf"
  if [ -e "$dir/report.pdf" ]; then
    echo "FAIL: the export left a truncated report behind"
    status=1
  fi
  ;;
*)
  echo "usage: $0 cli|window PROGRAM EXAMPLES-DIR"
  exit 64
  ;;
esac

exit $status
