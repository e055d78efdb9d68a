#!/usr/bin/env bash
# Checks that every C++ file of the tree is formatted as .clang-format says; lists the
# files that are not and fails. Formatting itself: clang-format -i FILE...
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
  echo "clang-format is not installed (Debian package clang-format)." >&2
  exit 2
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.hpp' '*.cc')
[ ${#files[@]} -gt 0 ] || exit 0
# --dry-run names each file that would change in its warnings; many files per call.
mapfile -t bad < <(printf '%s\0' "${files[@]}" |
  xargs -0 -n 100 clang-format --dry-run -Werror 2>&1 >/dev/null |
  sed -n 's/^\([^ :][^:]*\):[0-9]*:[0-9]*: error:.*/\1/p' | sort -u)
if [ ${#bad[@]} -gt 0 ]; then
  printf '%s\n' "${bad[@]}"
  echo "${#bad[@]} of ${#files[@]} files differ from .clang-format" >&2
  exit 1
fi
echo "All ${#files[@]} files are formatted"
