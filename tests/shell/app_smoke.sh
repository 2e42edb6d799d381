#!/usr/bin/env bash
# The real program on a display: the splash shows while it starts, then one window of
# 1280 x 800 with the product's title; the splash goes by itself (10 s after the page
# loaded). Usage: app_smoke.sh <cvcontract> <seed database> <work folder>
set -euo pipefail
program=$1 seed=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
# The program and its database side by side, so it runs on this copy alone.
cp "$program" "$work/cvcontract"
cp "$seed" "$work/cvcontract.db"
cd "$work"
export XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" XDG_CONFIG_HOME="$work/config"
./cvcontract >"$work/out.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

# Polls `xwininfo -root -tree` for a mapped window of that title and size.
window_with() {  # title size
  xwininfo -root -tree 2>/dev/null | grep -F "\"$1\"" | grep -q -- " $2+"
}
wait_for() {  # seconds, then the test
  local limit=$1; shift
  for _ in $(seq $((limit * 10))); do
    if "$@"; then return 0; fi
    kill -0 $pid 2>/dev/null || { echo "the program ended early:"; cat "$work/out.log"; return 1; }
    sleep 0.1
  done
  return 1
}

wait_for 30 window_with "槐屿合同管理系统" "520x300" || { echo "FAILED: no splash"; exit 1; }
echo "ok: the splash shows"
wait_for 60 window_with "槐屿合同管理系统（单机版）" "1280x800" || { echo "FAILED: no 1280 x 800 window"; exit 1; }
echo "ok: the window shows, 1280 x 800"
wait_for 45 bash -c '! xwininfo -root -tree | grep -F "\"槐屿合同管理系统\":" | grep -q 520x300' ||
  { echo "FAILED: the splash stays"; exit 1; }
echo "ok: the splash goes by itself"
count=$(xwininfo -root -tree | grep -cF '"槐屿合同管理系统（单机版）"' || true)
[ "$count" -ge 1 ] || { echo "FAILED: the window went away"; exit 1; }
echo "ok: the window stays"
