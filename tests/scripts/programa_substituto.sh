#!/usr/bin/env bash
# Stands in for the program under scripts/run: writes what it was given
# (<name>.porta with the cluster's port, <name>.ambiente with its data folder
# and database) into the data folder, then waits until <name>.fim appears there.
#   programa_substituto.sh NAME
set -euo pipefail
nome=$1
pasta=$FX_DATA_DIR
echo "$FX_DATA_DIR $PGDATABASE" > "$pasta/$nome.ambiente"
echo "$PGPORT" > "$pasta/$nome.porta.tmp"
mv "$pasta/$nome.porta.tmp" "$pasta/$nome.porta"
while [ ! -e "$pasta/$nome.fim" ]; do sleep 0.2; done
