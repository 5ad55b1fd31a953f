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
    timeout 60 "$root/bin/Torvana" >/dev/null 2>"$root/message"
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

# The message names the directory it looked for, in the user's language when
# a language could be read, else in English.
says() {
  local what="$1" wanted="$2"
  if grep -qF -- "$wanted" "$root/message"; then
    echo "ok: $what"
  else
    echo "FAIL: $what: the message lacks '$wanted':"
    cat "$root/message"
    status=1
  fi
}

run; expect "no motor directory" 1 $?
says "no data: the motor directory named" "$root/config/ZEL-Motorendateien"
says "no data: in English" "The motor directory could not be read"

cp -r "$config/Sprachen" "$root/config/"
run; expect "no motor directory, languages there" 1 $?
says "languages there: the motor directory named" "$root/config/ZEL-Motorendateien"
says "languages there: in the first start's German" "Das Motorverzeichnis konnte nicht gelesen werden"
mkdir -p "$root/settings/Veltrano"
printf '[Settings]\nSprachen=English\n' >"$root/settings/Veltrano/Torvana.ini"
run; expect "no motor directory, English chosen" 1 $?
says "English chosen: in English" "The motor directory could not be read"
rm -r "$root/config/Sprachen" "$root/settings/Veltrano"

cp -r "$config/ZEL-Motorendateien" "$root/config/"
run; expect "no language directory" 2 $?
says "no language directory: named" "$root/config/Sprachen"
says "no language directory: in English" "The language directory could not be read"

mkdir "$root/config/Sprachen"
run; expect "language directory without languages" 2 $?
says "no languages: in English" "The language directory could not be read"
rm -r "$root/config/Sprachen"

lacks() {
  local what="$1" unwanted="$2"
  if grep -qF -- "$unwanted" "$root/message"; then
    echo "FAIL: $what: the output has '$unwanted':"
    cat "$root/message"
    status=1
  else
    echo "ok: $what"
  fi
}

cp -r "$config/Sprachen" "$root/config/"
run; expect "complete data" 0 $?
lacks "complete data: nothing left out" "File:'"

# A catalogue without a single motor, and data files that are left out: the
# window opens all the same, after one message that says so.
mkdir -p "$root/settings/Veltrano"
printf '[Settings]\nSprachen=English\n' >"$root/settings/Veltrano/Torvana.ini"
mv "$root/config/ZEL-Motorendateien" "$root/motors"
mkdir "$root/config/ZEL-Motorendateien"
run; expect "motor directory without motors" 0 $?
says "no motors: said so" "The motor directory holds no motor that can be used"
says "no motors: the motor directory named" "$root/config/ZEL-Motorendateien"
lacks "no motors: no file left out" "File:'"

cp -r "$root/motors/Drennick_DL" "$root/config/ZEL-Motorendateien/"
printf '<Drive>' >"$root/config/ZEL-Motorendateien/broken.xml"
mkfifo "$root/config/ZEL-Motorendateien/pipe.xml"
printf '<Language' >"$root/config/Sprachen/broken.xml"
mkdir "$root/config/ZEL-Getriebedateien"
printf '<Drive>' >"$root/config/ZEL-Getriebedateien/broken.xml"
run; expect "files left out" 0 $?
says "left out: said so" "These motor or language files were left out"
says "left out: the language file" "File:'$root/config/Sprachen/broken.xml': "
says "left out: the motor file" "File:'$root/config/ZEL-Motorendateien/broken.xml': "
says "left out: the FIFO" "File:'$root/config/ZEL-Motorendateien/pipe.xml': skipped: a FIFO"
says "left out: the gearbox file" "File:'$root/config/ZEL-Getriebedateien/broken.xml': "
lacks "left out: motors there" "holds no motor"
rm -r "$root/config/ZEL-Motorendateien" "$root/config/Sprachen/broken.xml" "$root/settings/Veltrano"
rm -r "$root/config/ZEL-Getriebedateien"
mv "$root/motors" "$root/config/ZEL-Motorendateien"

# The installed layout: the data in share/torvana/config beside bin/.
mkdir -p "$root/share/torvana"
mv "$root/config" "$root/share/torvana/config"
run; expect "data in share/torvana/config" 0 $?

exit $status
