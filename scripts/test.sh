#!/usr/bin/env bash
# Builds, then runs every test (unit, API, listener, shell under Xvfb, browser).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
cd "$top/build"
export TZ=Asia/Shanghai
ctest --output-on-failure -j"$(nproc)" "$@"
