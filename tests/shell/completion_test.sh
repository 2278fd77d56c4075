#!/usr/bin/env bash
# completion_test.sh COMPLETION_FILE: drives the bash completion of the six
# programs as bash does (COMP_WORDS, COMP_CWORD, the function that
# `complete -p` names) in a folder of sample files, and compares the
# offered words, sorted, with what each row expects.
set -uo pipefail
completion=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir snd tests
touch piano.sbj strings.SBJ drums.txt music.lis fm.qdr TEMPO.QDR song.bgm hello.exe tool.com notes.txt snd/bass.sbj

# shellcheck source=/dev/null
source "$completion"
failures=0

# row "WORD WORD ... CURRENT" "EXPECTED WORDS, SORTED"
row() {
  local line=$1 expected=$2 function got
  read -r -a COMP_WORDS <<<"$line"
  [[ $line == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=$line COMP_POINT=${#line}
  function=$(complete -p "${COMP_WORDS[0]}" 2>/dev/null | sed -n 's/.*-F \([^ ]*\) .*/\1/p')
  if [ -z "$function" ]; then
    echo "FAIL: no completion is registered for ${COMP_WORDS[0]}"
    failures=$((failures + 1))
    return
  fi
  COMPREPLY=()
  "$function" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')
  if [ "$got" != "$expected" ]; then
    echo "FAIL: '$line' offered '$got', expected '$expected'"
    failures=$((failures + 1))
  fi
}

for program in drvload drvstat bankman databind tuneconv dosrt; do
  complete -p "$program" >/dev/null 2>&1 || { echo "FAIL: complete -p $program"; failures=$((failures + 1)); }
done

# bankman: the library first (a switch before it is no library), then
# command marks, then sound objects behind a mark.
row "bankman " "music.lis snd/ tests/"
row "bankman /x " "music.lis snd/ tests/"
row "bankman mu" "music.lis"
row "bankman music " "* + - -* -+"
row "bankman music +" "+piano.sbj +snd/ +strings.SBJ +tests/"
row "bankman music -+p" "-+piano.sbj"
row "bankman music -*s" "-*snd/ -*strings.SBJ"
row "bankman music +snd/" "+snd/bass.sbj"
row "bankman music +piano +" "+piano.sbj +snd/ +strings.SBJ +tests/"
# databind: its four commands, then each command's files.
row "databind " "a e l x"
row "databind e " "hello.exe snd/ tests/ tool.com"
row "databind e hello.exe m" "music.lis"
row "databind l n" "notes.txt"
row "databind x music.lis " "snd/ tests/"
row "databind a songs.dat no" "notes.txt"
# drvload: modules, the force switch, a module after each comma.
row "drvload " "TEMPO.QDR fm.qdr snd/ tests/"
row "drvload -" "-w"
row "drvload /w " "TEMPO.QDR fm.qdr snd/ tests/"
row "drvload fm /vol=1, " "TEMPO.QDR fm.qdr snd/ tests/"
row "drvload fm /vol=1 " ""
# tuneconv: song texts; drvstat: only the host's options; dosrt: commands.
row "tuneconv " "snd/ song.bgm tests/"
row "tuneconv song " ""
row "drvstat " ""
row "drvstat --h" "--help"
row "bankman --v" "--version"
row "dosrt " "--help --version boot cputest help inspect kernel mem music"
row "dosrt m" "mem music"
row "dosrt mem --" "--help"
row "dosrt cputest t" "tests/"
row "dosrt inspect --j" "--json"
row "dosrt inspect --json t" "tests/ tool.com"

if [ $failures -ne 0 ]; then
  echo "completion_test: $failures failed"
  exit 1
fi
echo "completion_test: passed"
