#!/usr/bin/env bash
# scripts/run on one state folder shared by two programs: the cluster is
# reused, never restarted; the first program to end leaves it up for the other;
# the last one stops it; a restart comes back on the same port. The program
# logs in as the role of arquivo.ini, which is not a superuser, on a durable
# cluster, and its first database sorts names as pt-BR. A state folder of an
# earlier version, whose arquivo.ini held the superuser, is moved over to that
# role with its database, and its state folder, made too open, made private. The programs are a stand-in (FX_RUN_PROGRAM); the
# state folders and their clusters are thrown away at the end.
#   run_shared_cluster_test.sh TEMP_FOLDER
set -euo pipefail
# An exported CDPATH would send a relative cd elsewhere and print where.
unset CDPATH
raiz=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "${1:-/tmp}"
# The scripts name folders by their physical path.
temporaria=$(cd "${1:-/tmp}" && pwd -P)
estado=$(mktemp -d "$temporaria/run-cluster.XXXXXX")
substituto="$raiz/tests/scripts/programa_substituto.sh"
PGBIN=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)

antigo=$(mktemp -d "$temporaria/run-antigo.XXXXXX")
pids=()
limpar() {
  for n in A B C; do touch "$estado/$n.fim"; done
  touch "$antigo/D.fim"
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  "$raiz/scripts/pg-cluster" stop "$estado/pg" >/dev/null 2>&1 || true
  "$raiz/scripts/pg-cluster" stop "$antigo/pg" >/dev/null 2>&1 || true
  rm -rf "$estado" "$antigo" "$grampo"
}
trap limpar EXIT

falha() {
  echo "FAIL: $*" >&2
  for f in "$estado"/*.saida "$antigo"/*.saida; do [ -f "$f" ] && { echo "--- $f" >&2; cat "$f" >&2; }; done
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

# Every command scripts/run (and pg-cluster, and the program) starts by name
# goes through a recorder first: its arguments, and its environment, land in one log, read at
# the end for passwords (another local account reads any command line in /proc).
grampo=$(mktemp -d "$temporaria/run-grampo.XXXXXX")
registro="$grampo/chamadas"
cat >"$grampo/registrar" <<'SH'
#!/bin/bash
nome=${0##*/}
PATH=$FX_PATH_ORIGINAL
{
  printf 'ARGV %s' "$nome"; printf ' %s' "$@"; printf '\n'
  env | sed "s/^/ENV $nome /"
} >>"$FX_REGISTRO_CHAMADAS"
exec "$nome" "$@"
SH
chmod 755 "$grampo/registrar"
for c in psql python3 head base64 tr grep sed cat flock mkdir mktemp chown stat rm mv; do
  ln -s registrar "$grampo/$c"
done
export FX_REGISTRO_CHAMADAS=$registro FX_PATH_ORIGINAL=$PATH

# Programs of this state folder only, with nothing of the caller's cluster.
unset FX_EXTERNAL_DB FX_ADMIN_PASSWORD FX_CHAVE_SEGREDOS PGHOST PGPORT PGUSER PGPASSWORD PGDATABASE
export FX_DATA_DIR="$estado" FX_RUN_PROGRAM="$substituto"

iniciar() {  # NAME [STATE_FOLDER]: starts scripts/run in the background
  local pasta=${2:-$estado}
  PATH="$grampo:$PATH" FX_DATA_DIR=$pasta "$raiz/scripts/run" "$1" >"$pasta/$1.saida" 2>&1 &
  pids+=($!)
  eval "pid_$1=$!"
  eval "pasta_$1=$pasta"
  esperar "[ -f '$pasta/$1.porta' ] || ! kill -0 $! 2>/dev/null"
  [ -f "$pasta/$1.porta" ] || falha "scripts/run of $1 ended before its program started"
}
terminar() {  # NAME: tells the stand-in to end and waits for its script
  local pid pasta
  eval "pid=\$pid_$1"
  eval "pasta=\$pasta_$1"
  touch "$pasta/$1.fim"
  wait "$pid" || falha "scripts/run of $1 ended with an error"
}
# As the cluster's superuser, on a database of the state folder's cluster.
superusuario() {  # STATE_FOLDER DATABASE SQL
  (while IFS= read -r v; do export "${v%%=*}=${v#*=}"; done < <("$raiz/scripts/pg-cluster" env "$1/pg")
   PGDATABASE=$2 "$PGBIN/psql" -X -A -t -q -v ON_ERROR_STOP=1 -c "$3")
}

iniciar A
porta=$(cat "$estado/A.porta")
[ "$(cat "$estado/A.ambiente")" = "$estado fretix" ] || falha "A got: $(cat "$estado/A.ambiente")"
servindo "$porta" || falha "the cluster does not answer while A runs"
# The program's session: the role of arquivo.ini, not a superuser, on a
# durable cluster; the superuser's password is nowhere in its environment.
[ "$(cat "$estado/A.sessao")" = "fretix f on on on" ] || falha "A's session: $(cat "$estado/A.sessao")"
# A station that vanishes without closing its connection is given up after
# about a minute, on the durable cluster as on the tests' own.
[ "$(superusuario "$estado" postgres "select string_agg(setting, ' ' order by name) from pg_settings
   where name in ('tcp_keepalives_count', 'tcp_keepalives_idle', 'tcp_keepalives_interval', 'tcp_user_timeout')")" = \
  "3 30 10 60000" ] || falha "the cluster does not watch for vanished stations"
[ "$(cat "$estado/A.superusuario")" = ":" ] || falha "A was given the superuser in its environment"
grep -q "$(sed -n 's/^export PGPASSWORD=//p' "$estado/pg/env")" "$estado/arquivo.ini" &&
  falha "arquivo.ini holds the superuser's password"
[ "$(superusuario "$estado" postgres "select pg_get_userbyid(datdba) from pg_database where datname = 'fretix'")" = fretix ] ||
  falha "the first company database is not the program role's"
[ "$(cat "$estado/A.ordem")" = "Abaeté|Água Boa|Bom Jesus|Óbidos|Ouro Preto|Zortéa" ] ||
  falha "the first company database sorts: $(cat "$estado/A.ordem")"
# Nobody else reads or writes them (run as root, the folders keep the search
# bit that lets the postgres user reach its cluster).
for f in "$estado" "$estado/pg" "$estado/arquivo.ini" "$estado/pg/env" "$estado/pg/server.log"; do
  (( (8#$(stat -c %a "$f") & 8#066) == 0 )) || falha "$f is $(stat -c %a "$f"), not private"
done
# The secrets key: drawn once, 32 bytes in Base64, kept in the cluster's env file.
[ "$(base64 -d < "$estado/A.chave" | wc -c)" = 32 ] || falha "A was given no 32-byte secrets key"
[ "$(grep -c '^export FX_CHAVE_SEGREDOS=' "$estado/pg/env")" = 1 ] || falha "the secrets key is not kept once"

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
cmp -s "$estado/A.chave" "$estado/C.chave" || falha "after a restart the secrets key changed"
[ "$(grep -c '^export FX_CHAVE_SEGREDOS=' "$estado/pg/env")" = 1 ] || falha "a restart drew a second secrets key"
servindo "$porta" || falha "the restarted cluster does not answer"
[ "$(cat "$estado/C.sessao")" = "fretix f on on on" ] || falha "C's session: $(cat "$estado/C.sessao")"
terminar C
servindo "$porta" && falha "the cluster still runs after C ended"

# A state folder of an earlier version: its cluster made as scripts/run made it
# then, a company database with its tables owned by the superuser, and an
# arquivo.ini that logs in as the superuser (with a setting of its own).
"$raiz/scripts/pg-cluster" start "$antigo/pg" >/dev/null
senha_super=$(sed -n 's/^export PGPASSWORD=//p' "$antigo/pg/env")
superusuario "$antigo" postgres "create database empresa_antiga template template0 encoding 'UTF8'" >/dev/null
superusuario "$antigo" empresa_antiga \
  "create table emitente (codemitente serial primary key, razaosocial varchar(150));
   create view emitentes as select * from emitente;
   insert into emitente (razaosocial) values ('Transportes Antigos Ltda')" >/dev/null
printf '[bd]\nnome=empresa_antiga\n[dadosbanco]\nlogin=postgres\nsenha=%s\n[suporte]\ncaminho=/opt/suporte\n' \
  "$senha_super" > "$antigo/arquivo.ini"
"$raiz/scripts/pg-cluster" stop "$antigo/pg"
# Made too open before scripts/run ran (a mkdir under a common umask): made
# private, and said (run as root, the postgres account keeps passing through).
chmod 755 "$antigo"
iniciar D "$antigo"
privado=700
[ "$(id -u)" -eq 0 ] && privado=701
[ "$(stat -c %a "$antigo")" = "$privado" ] || falha "the too open state folder is $(stat -c %a "$antigo"), not $privado"
grep -q "run: the data folder $antigo was 755, others could reach its files; now $privado" "$antigo/D.saida" ||
  falha "scripts/run did not say it made the state folder private"
[ "$(cat "$antigo/D.sessao")" = "fretix f on on on" ] || falha "D's session: $(cat "$antigo/D.sessao")"
grep -q "$senha_super" "$antigo/arquivo.ini" && falha "arquivo.ini still holds the superuser's password"
grep -q '^caminho=/opt/suporte$' "$antigo/arquivo.ini" || falha "the rewrite of arquivo.ini lost another setting"
[ "$(superusuario "$antigo" empresa_antiga \
  "select string_agg(pg_get_userbyid(relowner), ' ' order by relname) from pg_class
   where relname in ('emitente', 'emitente_codemitente_seq', 'emitentes')
   union all select pg_get_userbyid(datdba) from pg_database where datname = 'empresa_antiga'")" = "fretix fretix fretix
fretix" ] || falha "the earlier database and its objects were not handed to the program's role"
superusuario "$antigo" postgres "select count(*) from pg_database where datname = 'fretix'" | grep -qx 0 ||
  falha "a company database was created beside the earlier one"
# The program's role works the handed tables: a new row takes its key from the serial.
[ "$(cd "$antigo" && login=fretix senha=$(sed -n 's/^senha=//p' arquivo.ini | head -1) &&
     PGHOST=127.0.0.1 PGPORT=$(cat D.porta) PGUSER=$login PGPASSWORD=$senha PGDATABASE=empresa_antiga \
     "$PGBIN/psql" -X -A -t -q -v ON_ERROR_STOP=1 -c "insert into emitente (razaosocial) values ('Nova') returning codemitente")" = 2 ] ||
  falha "the program's role cannot write the handed table"
terminar D

# No password on any command line: the program role's (both state folders),
# the superusers', the first administrator's, the secrets key. The role's
# reaches only the psql that sets it (in its environment) and the program's
# own logins.
[ "$(grep -c '^ARGV psql' "$registro")" -gt 0 ] || falha "the recorder saw no psql"
for segredo in "$(sed -n 's/^senha=//p' "$estado/arquivo.ini" | head -1)" \
               "$(sed -n 's/^senha=//p' "$antigo/arquivo.ini" | head -1)" \
               "$(sed -n 's/^export PGPASSWORD=//p' "$estado/pg/env")" "$senha_super" \
               "$(sed -n 's/^export FX_ADMIN_PASSWORD=//p' "$estado/pg/env")" \
               "$(sed -n 's/^export FX_CHAVE_SEGREDOS=//p' "$estado/pg/env")"; do
  [ -n "$segredo" ] || falha "a password to look for is empty"
  grep '^ARGV ' "$registro" | grep -qF -- "$segredo" && falha "a password on a command line: $(grep '^ARGV ' "$registro" | grep -F -- "$segredo" | head -1 | cut -c1-60)"
done
for segredo in "$(sed -n 's/^senha=//p' "$estado/arquivo.ini" | head -1)" "$(sed -n 's/^senha=//p' "$antigo/arquivo.ini" | head -1)"; do
  grep '^ENV ' "$registro" | grep -F -- "$segredo" | grep -qv '^ENV psql ' &&
    falha "the program role's password in the environment of: $(grep '^ENV ' "$registro" | grep -F -- "$segredo" | grep -v '^ENV psql ' | head -1 | cut -d' ' -f2)"
done
echo "ok: one cluster on port $porta shared by A and B, stopped by the last, same port after a restart;" \
  "the program logs in as fretix on a durable cluster; an earlier state folder was moved over"
