#!/usr/bin/env bash
# Peak resident memory of a rendered headless run of a scene, with the fast clock and with the
# real one, each beside the other. Usage: bench/render-memory.sh [scene] [seconds] [threads]
#
# Measured 2027-01-02 (TrackSample, 10 s, LP_NUM_THREADS=2, llvmpipe, 15 cores):
#   before the renderer waited for the previous frame: fast 1,043-1,068 MB, real ~200 MB;
#   after: fast ~140 MB, real ~140 MB (and the fast run takes 2.4 s instead of 3.9 s).
# Later the same day, llvmpipe's default threads (15), real clock: 147.5 MB before the
# window's unused buffers and Bullet's big pools went, 139.3 MB after (bench_race_memory
# measures the car race itself).
set -euo pipefail
cd "$(dirname "$0")/.."
scene=${1:-TrackSample}
seconds=${2:-10}
threads=${3:-2}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
for mode in --fast ""; do
  out=$(LP_NUM_THREADS=$threads /usr/bin/time -v build/korvane --headless --render $mode \
        --seconds "$seconds" --scene "$scene" --data-dir "$data" 2>&1 >/dev/null)
  rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' <<<"$out")
  wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' <<<"$out")
  printf '%-6s %s s of %s: max RSS %d MB, wall %s\n' "${mode:---real}" "$seconds" "$scene" \
         $((rss / 1024)) "$wall"
done
