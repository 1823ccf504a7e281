#!/bin/sh
# Runs a command and checks its exit status and that its standard error
# holds a text: expect_exit.sh STATUS TEXT COMMAND [ARGS...]
expected=$1
text=$2
shift 2
err=$(mktemp)
"$@" 2>"$err"
status=$?
cat "$err" >&2
found=0
grep -qF -- "$text" "$err" && found=1
rm -f "$err"
if [ "$status" -ne "$expected" ]; then
  echo "expected exit status $expected, got $status" >&2
  exit 1
fi
if [ "$found" -ne 1 ]; then
  echo "standard error lacks: $text" >&2
  exit 1
fi
