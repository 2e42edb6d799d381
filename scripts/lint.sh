#!/usr/bin/env bash
# The checks of the trade, run by the lint tests:
#   lint.sh format        clang-format's layout (.clang-format) over src/ and tests/
#   lint.sh tidy BUILD    clang-tidy (.clang-tidy) over every C++ file of src/ and tests/ that
#                         BUILD's compile_commands.json compiles, in parallel (CV_LINT_JOBS, or
#                         the number of processors)
#   lint.sh eslint        ESLint (frontend/eslint.config.js) over the pages
# Each fails on the first finding and prints every one.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

case "${1:-}" in
  format)
    find src tests \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z |
      xargs -0 clang-format --dry-run -Werror
    ;;
  tidy)
    build=${2:?"usage: lint.sh tidy BUILD_DIR"}
    jobs=${CV_LINT_JOBS:-$(nproc)}
    # Headers are checked where our own files include them; system headers never. The
    # compiler is GCC: clang does not know the GCC warnings that a pragma silences.
    run-clang-tidy -quiet -p "$build" -j "$jobs" -header-filter="^$top/(src|tests)/" \
      -extra-arg=-Wno-unknown-warning-option "^$top/(src|tests)/" \
      > "$build/lint_tidy.log" 2>&1 || { grep -E 'warning:|error:' -A3 "$build/lint_tidy.log"; exit 1; }
    ;;
  eslint)
    cd frontend && npm run --silent lint
    ;;
  *)
    echo "usage: lint.sh format | tidy BUILD_DIR | eslint" >&2
    exit 2
    ;;
esac
