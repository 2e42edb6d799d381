#!/usr/bin/env bash
# lay_database.sh SHIPPED_DB FOLDER: lays the shipped database into FOLDER unless one is there
# (it holds the user's data), its first rows dated now in the local zone.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
shipped=$1
folder=$2
[ -f "$folder/cvcontract.db" ] && exit 0
# Dated in a copy, then renamed: a half-laid database is never taken for the user's.
tmp="$folder/cvcontract.db.laying"
cp "$shipped" "$tmp"
sqlite3 -bail "$tmp" ".read $top/db/laid_down.sql"
mv "$tmp" "$folder/cvcontract.db"
