#!/usr/bin/env bash
# Completes a few command lines with the bash completion of tobri-cli and checks the answers.
# Usage: completion_test.sh COMPLETION_SCRIPT TOBRI_CLI
set -uo pipefail
source "$1"
cli=$2
failures=0

# expect "WORDS OF THE LINE" "expected replies, sorted" (the last word is being completed)
expect() {
  read -r -a COMP_WORDS <<<"$1"
  [[ $1 == *" " ]] && COMP_WORDS+=("")
  COMP_WORDS[0]=$cli
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  _tobri_cli
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' ')
  if [[ $got != "$2" ]]; then
    echo "FAIL: '$1' completes to '$got', expected '$2'"
    failures=$((failures + 1))
  fi
}

expect "tobri-cli 3d" "3des 3des-cbc"
expect "tobri-cli --v" "--version"
expect "tobri-cli des " "--data --help --json --key decrypt encrypt"
expect "tobri-cli des e" "encrypt"
expect "tobri-cli des encrypt --data 00 --k" "--key"
expect "tobri-cli des encrypt --data 00 " "--data --help --json --key"
expect "tobri-cli 3des encrypt --blocks " "1 2"
expect "tobri-cli rsa --width 1" "16"
expect "tobri-cli calc pow" "powmod"
expect "tobri-cli sha1 --" "--data --help --json"
expect "tobri-cli des --data " ""
expect "tobri-cli b" "batch bitwise bytes"
expect "tobri-cli batch --h" "--help"
exit $((failures > 0))
