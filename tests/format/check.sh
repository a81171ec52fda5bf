#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every C++ file of the tree is formatted as the tree's .clang-format says; prints each place that is not.
#   tests/format/check.sh SOURCE_DIR CLANG_FORMAT
set -euo pipefail
cd "$1"
find common game install tests bench -type f \( -name '*.cpp' -o -name '*.h' \) -print0 |
  xargs -0 "$2" --dry-run --Werror
