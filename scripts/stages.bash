# Sourced by scripts/test and scripts/run-example: each stage of the script said on standard error, and a
# build whose output goes to a log, shown when it fails. While the build runs, a terminal shows a count of
# its steps on one line; elsewhere (a CI log, a pipe) a line every minute says it is still at work and
# which step it is at (STAGE_TICK_SECONDS sets another interval).
#
#   stage_name=test; source "$root/scripts/stages.bash"
#   stage "configuring ..."              # "test: configuring ..." on standard error
#   logged_build LOG COMMAND...          # the command's status; its output in LOG

stage() { echo "$stage_name: $*" >&2; }

# The build's output, one line at a time, into the log; "[done/all]" of each step on one line that is
# rewritten in place.
_stage_steps() {
  local log=$1 line
  while IFS= read -r line; do
    printf '%s\n' "$line" >>"$log"
    if [[ $line =~ ^\[([0-9]+/[0-9]+)\] ]]; then printf '\r  step %s' "${BASH_REMATCH[1]}" >&2; fi
  done
  printf '\r\033[K' >&2
}

logged_build() {
  local log=$1 status=0 started=$SECONDS
  shift
  if [ -t 2 ]; then
    "$@" 2>&1 | _stage_steps "$log" || status=$?
    return "$status"
  fi
  # only this build's lines of the log count
  local from=$(($(stat -c %s "$log" 2>/dev/null || echo 0) + 1))
  "$@" >>"$log" 2>&1 &
  local build=$!
  # the ticker ends its sleep with itself, so nothing of it outlives the build (the sleep may have ended
  # already: under errexit a failed kill would end the ticker, and the caller, with status 1)
  (
    trap 'kill "$nap" 2>/dev/null || true; exit 0' TERM
    while :; do
      sleep "${STAGE_TICK_SECONDS:-60}" &
      nap=$!
      wait "$nap"
      # ninja's "[149/331] ..." lines: the last one is the step it is at
      step=$(tail -c +"$from" "$log" 2>/dev/null | grep -oE '^\[[0-9]+/[0-9]+\]' | tail -n 1 | tr -d '[]' | sed 's|/| of |' || true)
      echo "$stage_name: still building${step:+, step $step}, $(((SECONDS - started) / 60)) min so far (log: $log)" >&2
    done
  ) &
  local ticker=$!
  wait "$build" || status=$?
  kill "$ticker" 2>/dev/null || true
  wait "$ticker" 2>/dev/null || true
  return "$status"
}

# The tests that failed in a ctest run of GoogleTest shards, from ctest's log (LOG, its LastTest.log):
# one line per test, "shard: Suite.Test", a test that was running when its shard crashed or was stopped
# marked so, and a shard that failed with every test passed (a leak found at exit) named on its own.
failed_tests() {
  awk '
    /^[0-9]+\/[0-9]+ Test: / { shard = $3; running = ""; named = 0; passed = 0; next }
    /^\[ RUN      \] / { running = $4; next }
    /^\[       OK \] / { running = ""; next }
    /^\[  FAILED  \] .*\([0-9]+ ms\)$/ { t = $4; sub(/,$/, "", t); print "  " shard ": " t; running = ""; named = 1; next }
    /^<end of output>$/ { if (running != "") { print "  " shard ": " running " (did not finish)"; named = 1 } running = ""; next }
    /^Test Passed\.$/ { passed = 1; next }
    /^"[^"]+" end time: / { if (!passed && !named) print "  " shard ": failed, every test passed (see its output above)"; next }
  ' "$1"
}
