#!/usr/bin/env bash
# pg-cluster env prints a cluster env's known variables whose values hold only
# the ASCII characters the scripts write (letters, digits, ._+/=:-), under the
# offices' locale too, where an accented or fullwidth letter is a letter; any
# other line is left out. The file is read through the descriptor that was
# judged: a FIFO, a second name (hard link) or an oversized file is refused.
#   cluster_env_filter_test.sh TEMP_FOLDER
set -euo pipefail
# An exported CDPATH would send a relative cd elsewhere and print where.
unset CDPATH
raiz=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "${1:-/tmp}"
# The scripts name folders by their physical path.
temporaria=$(cd "${1:-/tmp}" && pwd -P)
base=$(mktemp -d "$temporaria/env-filter.XXXXXX")
trap 'rm -rf "$base"' EXIT
falha() { echo "FAIL: $*" >&2; exit 1; }
export LC_ALL=pt_BR.UTF-8
pg=$base/pg
mkdir -m 700 "$pg"

# One env line per case: printed as KEY=value, or left out ("-").
casos=(
  "export PGPASSWORD=0123456789abcdef|PGPASSWORD=0123456789abcdef"
  "export FX_CHAVE_SEGREDOS=q+3/Zx==|FX_CHAVE_SEGREDOS=q+3/Zx=="
  "export PGHOST=db-1.escritorio.local|PGHOST=db-1.escritorio.local"
  "export PGHOST=::1|PGHOST=::1"
  "export PGPASSWORD=senhaé|-"
  "export PGPASSWORD=SENHAÉ|-"
  "export PGPASSWORD=ＡＢＣ123|-"
  'export PGPASSWORD=a\b|-'
  "export PGPASSWORD=a b|-"
  'export PGPASSWORD=$(touch x)|-'
  "export PGPASSWORD=a;b|-"
  "export PGPASSFILE=/tmp/p|-"
  "PGPASSWORD=semexport|-"
  "export PGPASSWORD=abc"$'\r'"|-"
)
for caso in "${casos[@]}"; do
  linha=${caso%|*}
  esperado=${caso##*|}
  [ "$esperado" = - ] && esperado=""
  rm -f "$pg/env"
  (umask 077 && printf '%s\n' "$linha" > "$pg/env")
  saida=$("$raiz/scripts/pg-cluster" env "$pg") || falha "refused the file of: $linha"
  [ "$saida" = "$esperado" ] || falha "for [$linha] printed [$saida], not [$esperado]"
done

# What is not one plain file of its own is refused, and a FIFO does not hang
# the read (the test's limit only guards against that hang).
recusado() {  # CASE
  local status=0
  timeout 120 "$raiz/scripts/pg-cluster" env "$pg" >"$base/saida" 2>"$base/erro" || status=$?
  [ "$status" != 124 ] || falha "$1: the read hung"
  [ "$status" != 0 ] || falha "$1: read"
  [ ! -s "$base/saida" ] || falha "$1: printed $(cat "$base/saida")"
  grep -qF "pg-cluster: $pg/env" "$base/erro" || falha "$1: the refusal does not name the file: $(cat "$base/erro")"
}
rm -f "$pg/env"; mkfifo -m 600 "$pg/env"
recusado fifo
rm -f "$pg/env"; (umask 077 && echo "export PGPASSWORD=abc" > "$pg/env"); ln "$pg/env" "$base/segundo-nome"
recusado "second name"
rm -f "$pg/env" "$base/segundo-nome"
(umask 077 && { echo "export PGPASSWORD=abc"; head -c 70000 /dev/zero | tr '\0' '#'; } > "$pg/env")
recusado oversized
rm -f "$pg/env"; (umask 077 && echo "export PGPASSWORD=abc" > "$pg/env"); chmod 620 "$pg/env"
recusado "group-writable"
echo "ok: only ASCII values of the known variables, read from one plain file of its own"
