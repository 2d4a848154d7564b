#!/usr/bin/env bash
# Lays out a game folder: the program beside its data, as the original ran in its own folder,
# with the settings it needs to start ("setting.ini": a 640x480 window) and the default key
# and pad bindings ("input.ini"). Settings already in the folder are kept.
set -euo pipefail
build=$1
game=$2
mkdir -p "$game"
cp "$build/kestrovan" "$game/kestrovan"
"$build/kvgamefiles" "$game"
"$build/kvsampletables" "$game"
"$build/kvsamplesounds" "$game"
"$build/kvsampletextures" "$game"
