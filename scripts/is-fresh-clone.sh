#!/usr/bin/env bash
# Succeeds when the checkout holds its committed files and nothing else: no change, no
# untracked or ignored file (no build folder either), as a clone just made, CI's for one.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -z "$(git status --porcelain --ignored 2>/dev/null)" ] && git rev-parse --verify -q HEAD >/dev/null
