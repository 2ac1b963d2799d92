#!/usr/bin/env bash
# The scripts judge a state or cluster folder and every folder above it before
# reading or writing anything there: each the invoker's or root's and writable
# by no one else (root's sticky folder aside), the folder itself no link. A
# refusal names the folder and leaves nothing behind. The names scripts/run and
# make-test-certs write are never written through a link. Run as root, another
# account (nobody) swapping folders while root reads a cluster's env or runs
# scripts/run never gets a password sent to its server.
#   state_folder_trust_test.sh TEMP_FOLDER
set -euo pipefail
# An exported CDPATH would send a relative cd elsewhere and print where.
unset CDPATH
raiz=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "${1:-/tmp}"
# The scripts name folders by their physical path.
temporaria=$(cd "${1:-/tmp}" && pwd -P)
base=$(mktemp -d "$temporaria/state-trust.XXXXXX")
chmod 755 "$base"
# Folders another account reaches (the race): below root's sticky /tmp, whose
# every folder up to / that account can pass through wherever the checkout is.
corrida=""
pids=()
limpar() {
  [ -n "$corrida" ] && touch "$corrida/parar" 2>/dev/null
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  "$raiz/scripts/pg-cluster" stop "$base/escritos/estado/pg" >/dev/null 2>&1 || true
  rm -rf "$base"
  [ -z "$corrida" ] || rm -rf "$corrida"
}
trap limpar EXIT
falha() { echo "FAIL: $*" >&2; exit 1; }
unset FX_EXTERNAL_DB FX_ADMIN_PASSWORD FX_CHAVE_SEGREDOS PGHOST PGPORT PGUSER PGPASSWORD PGDATABASE
root=0
[ "$(id -u)" -eq 0 ] && root=1

# A cluster folder with an env of the invoker's, as pg-cluster writes it.
cluster() {  # DIR PORT PASSWORD
  mkdir -p "$1"
  chmod 700 "$1"
  (umask 077 && printf 'export PGHOST=127.0.0.1\nexport PGPORT=%s\nexport PGPASSWORD=%s\n' "$2" "$3" > "$1/env")
}

# 1. Every folder on the way, judged through pg-cluster env. Each case makes
# its own tree below $base/<case>; the last word is the folder the refusal must
# name ("-" when the env is read).
aceita() {  # CASE DIR
  local saida
  saida=$("$raiz/scripts/pg-cluster" env "$2" 2>"$base/$1.erro") || falha "$1: refused: $(cat "$base/$1.erro")"
  [ "$saida" = "$(printf 'PGHOST=127.0.0.1\nPGPORT=5999\nPGPASSWORD=segredo')" ] || falha "$1: printed $saida"
}
recusa() {  # CASE DIR FOLDER_NAMED TEXT
  local saida status=0
  saida=$("$raiz/scripts/pg-cluster" env "$2" 2>"$base/$1.erro") || status=$?
  [ "$status" != 0 ] || falha "$1: $2 was read"
  [ -z "$saida" ] || falha "$1: printed $saida"
  grep -qF "pg-cluster: $3 $4" "$base/$1.erro" || falha "$1: the refusal does not name $3 ($4): $(cat "$base/$1.erro")"
}

c=$base/comum; cluster "$c/estado/pg" 5999 segredo
aceita comum "$c/estado/pg"

c=$base/grupo; cluster "$c/estado/pg" 5999 segredo; chmod 775 "$c/estado"
recusa grupo "$c/estado/pg" "$c/estado" "may be written by other accounts (mode 775)"

c=$base/todos; cluster "$c/estado/pg" 5999 segredo; chmod 777 "$c"
recusa todos "$c/estado/pg" "$c" "may be written by other accounts (mode 777)"

# Two levels up: every folder to / counts, not only the nearest.
c=$base/avo; cluster "$c/a/estado/pg" 5999 segredo; chmod 757 "$c"
recusa avo "$c/a/estado/pg" "$c" "may be written by other accounts (mode 757)"

# The cluster's own folder: writable by its owner only, sticky or not.
c=$base/propria; cluster "$c/estado/pg" 5999 segredo; chmod 1770 "$c/estado/pg"
recusa propria "$c/estado/pg" "$c/estado/pg" "may be written by other accounts (mode 1770)"

# A link at the folder's own path is refused; a link of the invoker's above it,
# in a folder that passed, is followed.
c=$base/ligacao; cluster "$c/real/pg" 5999 segredo; ln -s real/pg "$c/pg"
recusa ligacao "$c/pg" "$c/pg" "is a link"
ln -s real "$c/acima"
aceita ligacao-acima "$c/acima/pg"

if [ "$root" = 1 ]; then
  # A sticky folder counts as root's /tmp only when root owns it.
  c=$base/fixa; cluster "$c/estado/pg" 5999 segredo; chmod 1777 "$c"
  aceita fixa-de-root "$c/estado/pg"
  chown nobody "$c"
  recusa fixa-de-outro "$c/estado/pg" "$c" "belongs to nobody"
  c=$base/outro; cluster "$c/estado/pg" 5999 segredo; chown nobody "$c/estado"
  recusa outro "$c/estado/pg" "$c/estado" "belongs to nobody"
  # In root's sticky folder another account's link is not followed.
  c=$base/ligacao-alheia; cluster "$c/real/pg" 5999 segredo; mkdir -m 1777 "$c/fixa"
  ln -s "$c/real" "$c/fixa/atalho"
  chown -h nobody "$c/fixa/atalho"
  recusa ligacao-alheia "$c/fixa/atalho/pg" "$c/fixa/atalho" "is a link of nobody's"
else
  # A sticky folder of the invoker's is not root's /tmp.
  c=$base/fixa; cluster "$c/estado/pg" 5999 segredo; chmod 1777 "$c"
  recusa fixa-de-outro "$c/estado/pg" "$c" "may be written by other accounts (mode 1777)"
fi

# 2. scripts/run and make-test-certs refuse before making or writing anything.
mkdir -m 777 "$base/aberta"
status=0
FX_DATA_DIR="$base/aberta/estado" FX_RUN_PROGRAM=/bin/true "$raiz/scripts/run" >"$base/run.saida" 2>&1 || status=$?
[ "$status" != 0 ] || falha "scripts/run went on below a folder every account may write"
grep -qF "run: $base/aberta may be written by other accounts" "$base/run.saida" ||
  falha "scripts/run's refusal does not name the folder: $(cat "$base/run.saida")"
[ ! -e "$base/aberta/estado" ] || falha "scripts/run made the state folder below a folder every account may write"
status=0
"$raiz/scripts/make-test-certs" "$base/aberta/certs" >"$base/certs.saida" 2>&1 || status=$?
[ "$status" != 0 ] || falha "make-test-certs wrote below a folder every account may write"
grep -qF "make-test-certs: $base/aberta may be written by other accounts" "$base/certs.saida" ||
  falha "make-test-certs's refusal does not name the folder: $(cat "$base/certs.saida")"
[ ! -e "$base/aberta/certs" ] || falha "make-test-certs made its folder below a folder every account may write"

# A link at the state folder's path: refused, and nothing lands where it points.
mkdir -m 700 "$base/alvo"
ln -s alvo "$base/estado-ligado"
status=0
FX_DATA_DIR="$base/estado-ligado" FX_RUN_PROGRAM=/bin/true "$raiz/scripts/run" >"$base/run.saida" 2>&1 || status=$?
[ "$status" != 0 ] || falha "scripts/run went on with a link as its state folder"
grep -qF "run: $base/estado-ligado is a link" "$base/run.saida" || falha "the link is not named: $(cat "$base/run.saida")"
status=0
"$raiz/scripts/make-test-certs" "$base/estado-ligado" >"$base/certs.saida" 2>&1 || status=$?
[ "$status" != 0 ] || falha "make-test-certs wrote into a link"
[ -z "$(ls -A "$base/alvo")" ] || falha "something was written where the link points: $(ls -A "$base/alvo")"

# 3. The names written in a judged folder: a link there is refused or replaced,
# never written through (a canary file of the invoker's stays as it was).
canario=$base/canario
printf 'canary\n' > "$canario"
chmod 600 "$canario"
antes=$(stat -c '%s %Y %i' "$canario")
e=$base/escritos/estado
mkdir -p "$e"
chmod 700 "$base/escritos" "$e"
for nome in run.lock start.lock; do
  rm -f "$e/run.lock" "$e/start.lock"
  ln -s "$canario" "$e/$nome"
  status=0
  FX_DATA_DIR="$e" FX_RUN_PROGRAM=/bin/true "$raiz/scripts/run" >"$base/run.saida" 2>&1 || status=$?
  [ "$status" != 0 ] || falha "scripts/run opened $nome through a link"
  grep -qF "run: $e/$nome is not a plain file" "$base/run.saida" || falha "$nome: $(cat "$base/run.saida")"
  [ "$(cat "$canario")" = canary ] || falha "the canary was written through $nome"
  [ ! -e "$e/pg" ] || falha "scripts/run started a cluster with a link at $nome"
done
rm -f "$e/run.lock" "$e/start.lock"
# arquivo.ini is read, then written whole under a new name and renamed.
ln -s "$canario" "$e/arquivo.ini"
FX_DATA_DIR="$e" FX_RUN_PROGRAM=/bin/true "$raiz/scripts/run" >"$base/run.saida" 2>&1 ||
  falha "scripts/run failed with arquivo.ini a link: $(cat "$base/run.saida")"
[ -f "$e/arquivo.ini" ] && [ ! -L "$e/arquivo.ini" ] || falha "arquivo.ini is still a link"
grep -q '^login=fretix$' "$e/arquivo.ini" || falha "arquivo.ini was not written"
# make-test-certs: its keys and its lock.
c=$base/certs; mkdir -m 700 "$c"
ln -s "$canario" "$c/client.key"
ln -s "$canario" "$c/.lock"
"$raiz/scripts/make-test-certs" "$c" >/dev/null 2>"$base/certs.saida" || falha "make-test-certs: $(cat "$base/certs.saida")"
[ -f "$c/client.key" ] && [ ! -L "$c/client.key" ] || falha "client.key is still a link"
[ "$(stat -c '%s %Y %i' "$canario")" = "$antes" ] && [ "$(cat "$canario")" = canary ] ||
  falha "the canary was written through a link"

# 4. Run as root: another account swaps its own folder for the state folder,
# hundreds of times, while root reads the cluster's env and runs scripts/run.
# Its folder holds a cluster env of its own that names its server (a listener
# here): a single connection there would carry the role's password.
if [ "$root" = 1 ]; then
  corrida=$(mktemp -d "$(cd /tmp && pwd -P)/fx-state-race.XXXXXX")
  chmod 755 "$corrida"
  python3 - "$corrida/porta" "$corrida/conexoes" <<'PY' &
import socket, sys
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(16)
with open(sys.argv[1] + ".tmp", "w") as f:
    f.write(str(s.getsockname()[1]))
import os
os.rename(sys.argv[1] + ".tmp", sys.argv[1])
while True:
    c, _ = s.accept()
    with open(sys.argv[2], "a") as f:
        f.write("connection\n")
    c.close()
PY
  pids+=($!)
  # The limit only guards against a hang on a loaded machine.
  for ((i = 0; i < 1200; i++)); do [ -s "$corrida/porta" ] && break; sleep 0.1; done
  porta_falsa=$(cat "$corrida/porta") || falha "the other account's server did not start"
  aberta=$corrida/aberta
  mkdir -m 755 "$aberta"
  cluster "$aberta/estado/pg" 5999 genuino
  chmod 700 "$aberta/estado"
  chown nobody "$aberta"
  runuser -u nobody -- bash -c 'umask 022; mkdir -p "$1/falso/pg" &&
    printf "export PGHOST=127.0.0.1\nexport PGPORT=%s\nexport PGPASSWORD=falso\n" "$2" > "$1/falso/pg/env"' _ "$aberta" "$porta_falsa"
  antes_estado=$(cd "$aberta/estado" && find . | sort)
  runuser -u nobody -- /usr/bin/python3 -c '
import os, sys
os.chdir(sys.argv[1])
while not os.path.exists(sys.argv[2]):
    for de, para in (("estado", "guardado"), ("falso", "estado"), ("estado", "falso"), ("guardado", "estado")):
        os.rename(de, para)
' "$aberta" "$corrida/parar" &
  pids+=($!)
  for ((i = 0; i < 200; i++)); do
    status=0
    saida=$("$raiz/scripts/pg-cluster" env "$aberta/estado/pg" 2>"$corrida/erro") || status=$?
    [ "$status" != 0 ] || falha "try $i: pg-cluster env read below another account's folder: $saida"
    [ -z "$saida" ] || falha "try $i: pg-cluster env printed $saida"
    grep -qF "pg-cluster: $aberta belongs to nobody" "$corrida/erro" || falha "try $i: $(cat "$corrida/erro")"
  done
  for ((i = 0; i < 200; i++)); do
    status=0
    FX_DATA_DIR="$aberta/estado" FX_RUN_PROGRAM=/bin/true "$raiz/scripts/run" >"$corrida/saida" 2>&1 || status=$?
    [ "$status" != 0 ] || falha "try $i: scripts/run went on below another account's folder"
    grep -qF "run: $aberta belongs to nobody" "$corrida/saida" || falha "try $i: $(cat "$corrida/saida")"
  done
  touch "$corrida/parar"
  wait "${pids[1]}" || true
  [ ! -e "$corrida/conexoes" ] || falha "the other account's server was reached $(wc -l < "$corrida/conexoes") times"
  # Wherever the swap left them, the genuine folder got nothing new and the
  # other account's folder got nothing of root's.
  genuina=$aberta/estado
  [ "$(stat -c %U "$genuina")" = root ] || genuina=$aberta/falso
  [ "$(cd "$genuina" && find . | sort)" = "$antes_estado" ] || falha "root wrote into the state folder"
  [ -z "$(find "$aberta" -user root ! -path "$genuina" ! -path "$genuina/*")" ] || falha "root wrote into the other account's folder"
fi
echo "ok: every folder up to / judged before anything is read or written; links refused or replaced, never written through"
