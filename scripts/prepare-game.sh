#!/usr/bin/env bash
# Lays out a game folder: the program beside its data, as the original ran in its own folder.
set -euo pipefail
build=$1
game=$2
mkdir -p "$game"
cp "$build/kestrovan" "$game/kestrovan"
