#!/usr/bin/env bash
# Builds, then starts the program from build/app (headless when there is no display).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
cd "$top/build/app"
# The shipped database is laid down once; an existing one holds the user's data.
"$top/scripts/lay_database.sh" "$top/build/cvcontract.db" .
# So is the settings file beside it: the user's own settings are kept.
[ -f cvcontract.settings.json ] || cp "$top/build/cvcontract.settings.json" cvcontract.settings.json
exec ./cvcontract "$@"
