#!/usr/bin/env bash
# Runs a command on a display of its own: a fresh Xvfb whose number the server picks
# itself (-displayfd), so tests running side by side never race for one.
set -euo pipefail
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -dpi 96 3>"$fifo" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -f "$fifo"' EXIT
read -r -t 30 display <"$fifo"
export DISPLAY=":$display"
# No desktop session bus here: no accessibility bus, no portal, settings kept in memory.
export NO_AT_BRIDGE=1 GTK_USE_PORTAL=0 GSETTINGS_BACKEND=memory
"$@"
