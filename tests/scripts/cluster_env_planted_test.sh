#!/usr/bin/env bash
# Run as root, scripts/pg-cluster gives only the cluster's data folder to the
# postgres account: the cluster's folder and its env (the superuser's password,
# the administrator's, the secrets key) stay root's, and no script runs that
# file, which is read as data. An env the postgres account planted in a
# folder an older version gave it is refused, by pg-cluster and by
# scripts/run, and its lines never run as root; a genuine one (root's, 0600)
# in such a folder is kept and the folder taken back. A parent folder the
# postgres account cannot pass through is opened for searching only, and the
# start says so. What postgres left in a folder it was given (links at the
# names root writes, a folder of links) is removed before root writes there,
# never written through, also when it makes the start create the cluster
# again by emptying data/.
#   cluster_env_planted_test.sh TEMP_FOLDER
set -euo pipefail
# An exported CDPATH would send a relative cd elsewhere and print where.
unset CDPATH
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: needs root to act as the postgres account"
  exit 77
fi
raiz=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "${1:-/tmp}"
# The scripts name folders by their physical path.
temporaria=$(cd "${1:-/tmp}" && pwd -P)
# A private parent (as /root), which the start must open for searching and say so.
base=$(mktemp -d "$temporaria/cluster-env.XXXXXX")
chmod 700 "$base"
estado="$base/estado"
marca="$base/marca"
limpar() {
  "$raiz/scripts/pg-cluster" stop "$estado/pg" >/dev/null 2>&1 || true
  rm -rf "$base"
}
trap limpar EXIT
falha() { echo "FAIL: $*" >&2; for f in "$base"/*.saida; do [ -f "$f" ] && { echo "--- $f" >&2; cat "$f" >&2; }; done; exit 1; }
como_postgres() { runuser -u postgres -- bash -c "$1"; }
unset FX_EXTERNAL_DB FX_ADMIN_PASSWORD FX_CHAVE_SEGREDOS PGHOST PGPORT PGUSER PGPASSWORD PGDATABASE

mkdir -m 700 "$estado"
"$raiz/scripts/pg-cluster" start "$estado/pg" >"$base/inicio.saida" 2>&1 || falha "the cluster did not start"
grep -q "pg-cluster: $base was 700, now 701" "$base/inicio.saida" || falha "the opened parent was not said"
[ "$(stat -c '%U:%G %a' "$estado/pg")" = "root:postgres 710" ] || falha "the cluster's folder is $(stat -c '%U:%G %a' "$estado/pg")"
[ "$(stat -c '%U %a' "$estado/pg/env")" = "root 600" ] || falha "env is $(stat -c '%U %a' "$estado/pg/env")"
[ "$(stat -c %U "$estado/pg/data")" = postgres ] || falha "the data folder is not postgres's"
# The postgres account can neither replace env nor put a file beside it.
como_postgres "echo 'touch $marca' > '$estado/pg/env'" 2>/dev/null && falha "postgres wrote env"
como_postgres "rm -f '$estado/pg/env'" 2>/dev/null || true; [ -f "$estado/pg/env" ] || falha "postgres removed env"
como_postgres "echo x > '$estado/pg/planted'" 2>/dev/null && falha "postgres wrote into the cluster's folder"
# Variables as data: what pg-cluster env prints.
"$raiz/scripts/pg-cluster" env "$estado/pg" | LC_ALL=C grep -q '^PGPASSWORD=[0-9a-f]\{32\}$' || falha "pg-cluster env printed no password"
"$raiz/scripts/pg-cluster" stop "$estado/pg"

# The folder as an older version left it: the whole of it postgres's, and
# postgres puts an env of its own there (lines a shell would run).
genuino=$(cat "$estado/pg/env")
plantar() {  # as postgres, env becomes its own file (or a link of its own)
  chown postgres:postgres "$estado/pg"
  como_postgres "rm -f '$estado/pg/env'; $1"
}
casos=(
  "printf 'touch $marca\nexport PGPASSWORD=\$(touch $marca)\n' > '$estado/pg/env'"
  "ln -s /etc/hostname '$estado/pg/env'"
)
for caso in "${casos[@]}"; do
  plantar "$caso"
  status=0
  "$raiz/scripts/pg-cluster" start "$estado/pg" >"$base/plantado.saida" 2>&1 || status=$?
  [ "$status" != 0 ] || falha "pg-cluster started on a planted env ($caso)"
  grep -q "env is not a plain file of root's" "$base/plantado.saida" || falha "the refusal does not say why"
  [ ! -e "$marca" ] || falha "a line of the planted env ran as root"
  [ "$(stat -c %U "$estado/pg")" = root ] || falha "the folder was not taken back"
  status=0
  plantar "$caso"
  FX_DATA_DIR="$estado" FX_RUN_PROGRAM=/bin/true "$raiz/scripts/run" >"$base/run.saida" 2>&1 || status=$?
  [ "$status" != 0 ] || falha "scripts/run went on with a planted env ($caso)"
  [ ! -e "$marca" ] || falha "a line of the planted env ran as root under scripts/run"
  "$raiz/scripts/pg-cluster" env "$estado/pg" >/dev/null 2>&1 && falha "pg-cluster env read a planted env"
done

# Root's own env, in a folder an older version gave to postgres: kept, the
# folder taken back, and the cluster starts on it.
rm -f "$estado/pg/env"
(umask 077 && printf '%s\n' "$genuino" > "$estado/pg/env")
chown postgres:postgres "$estado/pg"
"$raiz/scripts/pg-cluster" start "$estado/pg" >"$base/antigo.saida" 2>&1 || falha "an older cluster folder with root's env did not start"
[ "$(stat -c '%U:%G %a' "$estado/pg")" = "root:postgres 710" ] || falha "the older folder was not taken back"
( while IFS= read -r v; do export "${v%%=*}=${v#*=}"; done < <("$raiz/scripts/pg-cluster" env "$estado/pg")
  PGDATABASE=postgres psql -X -A -t -q -c 'select 1' ) | grep -qx 1 || falha "the superuser's password no longer logs in"
[ ! -e "$marca" ] || falha "something ran"

# Links left by postgres at the names root writes (the initdb log, the server
# log, inside a folder of its own), in a folder it still owns or in one taken
# back before (a start cut short); postgres empties data/ so that the start
# runs initdb again. A root file (0600) they point at stays as it was, and a
# file where a dangling one points is never made.
canario=$base/canario
printf 'canary\n' > "$canario"
chmod 600 "$canario"
antes=$(stat -c '%s %Y %i' "$canario")
for dono in postgres root; do
  "$raiz/scripts/pg-cluster" stop "$estado/pg"
  rm -f "$estado/pg/initdb.log"
  como_postgres "find '$estado/pg/data' -mindepth 1 -delete"
  chown postgres:postgres "$estado/pg"
  como_postgres "rm -f '$estado/pg/server.log' && ln -s '$canario' '$estado/pg/initdb.log' &&
    ln -s '$base/criado' '$estado/pg/server.log' && mkdir '$estado/pg/sub' && ln -s '$canario' '$estado/pg/sub/log'"
  [ "$dono" = root ] && chown root:postgres "$estado/pg" && chmod 710 "$estado/pg"
  "$raiz/scripts/pg-cluster" start "$estado/pg" >"$base/links.saida" 2>&1 ||
    falha "the cluster did not start on postgres's leftovers (folder $dono's)"
  [ "$(stat -c '%s %Y %i' "$canario")" = "$antes" ] && [ "$(cat "$canario")" = canary ] ||
    falha "root wrote through a link postgres left (folder $dono's)"
  [ ! -e "$base/criado" ] || falha "root made the file a dangling link of postgres's named (folder $dono's)"
  [ -f "$estado/pg/initdb.log" ] && [ ! -L "$estado/pg/initdb.log" ] && [ "$(stat -c %U "$estado/pg/initdb.log")" = root ] ||
    falha "initdb.log is not root's plain file (folder $dono's)"
  [ -f "$estado/pg/server.log" ] && [ ! -L "$estado/pg/server.log" ] || falha "server.log is not a plain file (folder $dono's)"
  [ ! -e "$estado/pg/sub" ] || falha "postgres's folder is still there (folder $dono's)"
  grep -qF "removed $estado/pg/sub, left by postgres" "$base/links.saida" || falha "the removal was not said: $(cat "$base/links.saida")"
  [ "$(stat -c '%U:%G %a' "$estado/pg")" = "root:postgres 710" ] || falha "the folder is $(stat -c '%U:%G %a' "$estado/pg")"
  [ "$(stat -c '%U %a' "$estado/pg/env")" = "root 600" ] || falha "env is $(stat -c '%U %a' "$estado/pg/env")"
  ( while IFS= read -r v; do export "${v%%=*}=${v#*=}"; done < <("$raiz/scripts/pg-cluster" env "$estado/pg")
    PGDATABASE=postgres psql -X -A -t -q -c 'select 1' ) | grep -qx 1 || falha "the new cluster's password does not log in"
done
echo "ok: a planted env never runs as root; the cluster's folder and env stay root's; postgres's links never written through"
