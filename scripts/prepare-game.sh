#!/usr/bin/env bash
# Lays out a game folder: the program beside its data, as the original ran in its own folder,
# with the settings it needs to start ("setting.ini": a 640x480 window), the default key and
# pad bindings ("input.ini") and the sample game built from content/ (only what changed since
# the last time). Settings already in the folder are kept.
set -euo pipefail
build=$1
game=$2
content=${3:-"$(dirname "$0")/../content"}
mkdir -p "$game"
cp "$build/kestrovan" "$game/kestrovan"
"$build/kvgamefiles" "$game"
"$build/kvbuildgame" "$content" "$game"
