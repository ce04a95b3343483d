#!/usr/bin/env bash
# Runs each fuzz target of a fuzz build for FUZZ_SECONDS (default 20) on a scratch copy of its
# seeds; a crash, a sanitizer report, a timeout or a trap fails the run and leaves the input in
# BUILD/artifacts/.
set -euo pipefail
build=$(cd "${1:?usage: run.sh FUZZ_BUILD_DIR}" && pwd)
seconds=${FUZZ_SECONDS:-20}
here=$(cd "$(dirname "$0")" && pwd)
# The targets write their game files anew for every input; in memory that costs no disk syncs.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
mkdir -p "$build/artifacts"
status=0
for target in world user keys; do
  work=$(mktemp -d "${TMPDIR:-/tmp}/morvane-corpus.XXXXXX")
  log="$build/fuzz_$target.log"
  echo "fuzz_$target: ${seconds}s"
  if "$build/fuzz/fuzz_$target" "$work" "$here/corpus/$target" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/artifacts/${target}-" >"$log" 2>&1; then
    grep -E "^stat::number_of_executed_units|^#[0-9]+.*DONE" "$log" | tail -2 || true
  else
    status=1
    echo "fuzz_$target found a failure:"
    tail -40 "$log"
  fi
  rm -rf "$work"
done
exit $status
