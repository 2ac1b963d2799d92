#!/usr/bin/env bash
# An exported CDPATH changes none of the scripts' paths: a relative cd in
# them would otherwise go to a same-named folder below a CDPATH entry (and
# print it). A decoy tree holds the same relative names as the real ones:
# the scripts read, write and start only the real ones.
#   cdpath_test.sh TEMP_FOLDER
set -euo pipefail
# An exported CDPATH would send a relative cd elsewhere and print where.
unset CDPATH
raiz=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "${1:-/tmp}"
# The scripts name folders by their physical path.
temporaria=$(cd "${1:-/tmp}" && pwd -P)
base=$(mktemp -d "$temporaria/cdpath.XXXXXX")
trap 'rm -rf "$base"' EXIT
falha() { echo "FAIL: $*" >&2; exit 1; }
unset FX_EXTERNAL_DB FX_ADMIN_PASSWORD FX_CHAVE_SEGREDOS PGHOST PGPORT PGUSER PGPASSWORD PGDATABASE

isca=$base/isca
trabalho=$base/trabalho
marca=$base/marca
mkdir -p "$isca" "$trabalho"
chmod 700 "$isca" "$trabalho"
# The decoy: a checkout's scripts that leave a mark, a cluster folder and a
# certificates folder of the same relative names.
mkdir -p "$isca/scripts"
for s in folder-guard install-deps pg-cluster build; do
  printf '#!/bin/sh\ntouch "%s"\nexit 1\n' "$marca" > "$isca/scripts/$s"
  chmod 755 "$isca/scripts/$s"
done
for d in "$isca/estado/pg" "$trabalho/estado/pg"; do
  mkdir -p "$d"
  chmod 700 "$d"
done
(umask 077 && echo "export PGPASSWORD=isca" > "$isca/estado/pg/env")
(umask 077 && echo "export PGPASSWORD=verdadeira" > "$trabalho/estado/pg/env")
mkdir -m 700 "$isca/certs"
export CDPATH=$isca

saida=$(cd "$trabalho" && "$raiz/scripts/pg-cluster" env estado/pg) || falha "pg-cluster env failed under CDPATH"
[ "$saida" = PGPASSWORD=verdadeira ] || falha "pg-cluster env read [$saida], not the folder named"

(cd "$trabalho" && "$raiz/scripts/make-test-certs" certs >/dev/null) || falha "make-test-certs failed under CDPATH"
[ -s "$trabalho/certs/client.p12" ] || falha "make-test-certs did not write into the folder named"
[ -z "$(ls -A "$isca/certs")" ] || falha "make-test-certs wrote into the decoy"

# scripts/run started by a relative name from the top of the checkout: its cd
# to the checkout stays there (the stand-in program says where it started).
cat > "$base/programa" <<'SH'
#!/bin/sh
pwd > "$FX_DATA_DIR/onde"
SH
chmod 755 "$base/programa"
mkdir -m 700 "$base/estado"
(cd "$raiz" && FX_DATA_DIR="$base/estado" FX_EXTERNAL_DB=1 FX_RUN_PROGRAM="$base/programa" scripts/run) \
  >"$base/run.saida" 2>&1 || falha "scripts/run failed under CDPATH: $(cat "$base/run.saida")"
[ "$(head -1 "$base/run.saida")" = "run: data folder $base/estado" ] || falha "scripts/run printed: $(cat "$base/run.saida")"
[ "$(cat "$base/estado/onde")" = "$raiz" ] || falha "scripts/run started its program in $(cat "$base/estado/onde")"
[ ! -e "$marca" ] || falha "a script of the decoy ran"
echo "ok: CDPATH changes none of the scripts' paths"
