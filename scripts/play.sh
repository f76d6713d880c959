#!/usr/bin/env bash
# Builds the game and starts it. Extra arguments go to the game
# (for example --headless, --scene TestTrack, --data-dir DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
exec ./build/app/brindlewisp "$@"
