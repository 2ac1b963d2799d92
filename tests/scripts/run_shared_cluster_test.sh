#!/usr/bin/env bash
# scripts/run on one state folder shared by two programs: the cluster is
# reused, never restarted; the first program to end leaves it up for the other;
# the last one stops it; a restart comes back on the same port. The programs
# are a stand-in (FX_RUN_PROGRAM); the state folder and its cluster are thrown
# away at the end.
#   run_shared_cluster_test.sh TEMP_FOLDER
set -euo pipefail
raiz=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "${1:-/tmp}"
estado=$(mktemp -d "${1:-/tmp}/run-cluster.XXXXXX")
substituto="$raiz/tests/scripts/programa_substituto.sh"
PGBIN=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)

pids=()
limpar() {
  for n in A B C; do touch "$estado/$n.fim"; done
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  "$raiz/scripts/pg-cluster" stop "$estado/pg" >/dev/null 2>&1 || true
  rm -rf "$estado"
}
trap limpar EXIT

falha() {
  echo "FAIL: $*" >&2
  for f in "$estado"/*.saida; do [ -f "$f" ] && { echo "--- $f" >&2; cat "$f" >&2; }; done
  exit 1
}

# Waits for a condition; the limit only guards against a hang on a loaded machine.
esperar() {
  local i
  for ((i = 0; i < 1200; i++)); do
    if eval "$1"; then return 0; fi
    sleep 0.25
  done
  falha "timed out waiting for: $1"
}

servindo() { "$PGBIN/pg_isready" -q -h 127.0.0.1 -p "$1"; }

# Programs of this state folder only, with nothing of the caller's cluster.
unset FX_EXTERNAL_DB FX_ADMIN_PASSWORD PGHOST PGPORT PGUSER PGPASSWORD PGDATABASE
export FX_DATA_DIR="$estado" FX_RUN_PROGRAM="$substituto"

iniciar() {  # NAME: starts scripts/run in the background
  "$raiz/scripts/run" "$1" >"$estado/$1.saida" 2>&1 &
  pids+=($!)
  eval "pid_$1=$!"
  esperar "[ -f '$estado/$1.porta' ]"
}
terminar() {  # NAME: tells the stand-in to end and waits for its script
  local pid
  eval "pid=\$pid_$1"
  touch "$estado/$1.fim"
  wait "$pid" || falha "scripts/run of $1 ended with an error"
}

iniciar A
porta=$(cat "$estado/A.porta")
[ "$(cat "$estado/A.ambiente")" = "$estado fretix" ] || falha "A got: $(cat "$estado/A.ambiente")"
servindo "$porta" || falha "the cluster does not answer while A runs"

iniciar B
[ "$(cat "$estado/B.porta")" = "$porta" ] || falha "B was given another port than A"
grep -q "already running" "$estado/B.saida" || falha "B did not reuse the running cluster"

terminar B
servindo "$porta" || falha "B's end stopped the cluster under A"
grep -q "still running; the database cluster stays up" "$estado/B.saida" || falha "B did not say why the cluster stays"

terminar A
servindo "$porta" && falha "the cluster still runs after the last program ended"
grep -q "database cluster stopped" "$estado/A.saida" || falha "A did not stop the cluster"

iniciar C
[ "$(cat "$estado/C.porta")" = "$porta" ] || falha "after a restart the cluster came back on another port"
servindo "$porta" || falha "the restarted cluster does not answer"
terminar C
servindo "$porta" && falha "the cluster still runs after C ended"
echo "ok: one cluster on port $porta shared by A and B, stopped by the last, same port after a restart"
