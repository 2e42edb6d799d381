#!/usr/bin/env bash
# Installs what the build needs and builds everything into build/. Safe to run again.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

packages=(
  build-essential cmake pkg-config git ca-certificates
  libsqlite3-dev sqlite3 libxlsxwriter-dev libzip-dev libexpat1-dev
  libboost-dev libcpp-httplib-dev nlohmann-json3-dev libcurl4-openssl-dev uuid-dev libcrypt-dev
  libgtest-dev libgmock-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev
  nodejs npm
  xvfb xauth x11-utils fonts-noto-cjk
  chromium python3-openpyxl
  weasyprint poppler-utils  # help.pdf is made by the one and read back in the tests by the other
  clang-format clang-tidy   # the lint tests
)

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# node and npm may come from outside Debian's packages; then they need no install.
if command -v node >/dev/null && command -v npm >/dev/null; then
  filtered=()
  for p in "${missing[@]}"; do [[ "$p" == nodejs || "$p" == npm ]] || filtered+=("$p"); done
  missing=("${filtered[@]}")
fi
if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The web pages: reinstall node_modules only when the lock file changed.
if [ ! -f frontend/node_modules/.lock-stamp ] || ! cmp -s frontend/package-lock.json frontend/node_modules/.lock-stamp; then
  (cd frontend && npm ci --no-audit --no-fund --loglevel=error && cp package-lock.json node_modules/.lock-stamp)
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
