#!/usr/bin/env bash
# Builds the instrument and starts the standalone program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh" "$root/build"
exec "$root/build/app/QelOrvel_artefacts/Release/Standalone/Qel ORVEL" "$@"
