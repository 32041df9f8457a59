#!/usr/bin/env bash
# Compiler launcher of the warnings-as-errors build: runs the compile it is given (through ccache
# when ccache follows) and fails it when the compiler said "warning:". Unlike -Werror it leaves
# the compile's own command line alone, so this build and the plain one share the compiler cache,
# and a cache hit replays the warnings it was stored with and fails the same way.
set -u
err=$(mktemp)
"$@" 2>"$err"
status=$?
cat "$err" >&2
if [ "$status" -eq 0 ] && grep -q "warning:" "$err"; then
  echo "error: warnings are errors in this build (QV_WARNINGS_AS_ERRORS)" >&2
  status=1
  # Drop the object so that the next build compiles the unit again.
  prev=
  for arg in "$@"; do
    if [ "$prev" = "-o" ]; then rm -f -- "$arg"; fi
    prev=$arg
  done
fi
rm -f "$err"
exit "$status"
