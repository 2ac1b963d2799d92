#!/usr/bin/env bash
# scripts/make-test-certs takes the certificate's password from its
# environment or standard input, never as an argument (every local account
# reads a command line in /proc): the PKCS#12 opens with the password given
# either way, no command line of the script or of a program it starts carries
# it, a password given as an argument is refused before anything is made, and
# the folders it creates are private.
#   make_test_certs_test.sh TEMP_FOLDER
set -euo pipefail
# An exported CDPATH would send a relative cd elsewhere and print where.
unset CDPATH
raiz=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "${1:-/tmp}"
pasta=$(mktemp -d "${1:-/tmp}/make-test-certs.XXXXXX")
trap 'rm -rf "$pasta"' EXIT
falha() { echo "FAIL: $*" >&2; exit 1; }

# Every program the script starts by name goes through a recorder of its arguments.
grampo="$pasta/grampo"
mkdir -p "$grampo"
cat >"$grampo/registrar" <<'SH'
#!/bin/bash
nome=${0##*/}
PATH=$FX_PATH_ORIGINAL
{ printf 'ARGV %s' "$nome"; printf ' %s' "$@"; printf '\n'; } >>"$FX_REGISTRO_CHAMADAS"
exec "$nome" "$@"
SH
chmod 755 "$grampo/registrar"
for c in openssl mkdir mktemp chmod mv flock rm; do ln -s registrar "$grampo/$c"; done
export FX_REGISTRO_CHAMADAS="$pasta/chamadas" FX_PATH_ORIGINAL=$PATH
unset FX_SENHA_CERTIFICADO

abre() {  # FILE PASSWORD: the PKCS#12 opens with it
  FX_P=$2 openssl pkcs12 -in "$1" -passin env:FX_P -noout 2>/dev/null ||
    FX_P=$2 openssl pkcs12 -legacy -in "$1" -passin env:FX_P -noout 2>/dev/null
}

senha_ambiente=ambiente-$RANDOM$RANDOM
FX_SENHA_CERTIFICADO=$senha_ambiente PATH="$grampo:$PATH" "$raiz/scripts/make-test-certs" "$pasta/nova/ambiente" >/dev/null ||
  falha "the password from the environment was not taken"
senha_entrada=entrada-$RANDOM$RANDOM
printf '%s\n' "$senha_entrada" | PATH="$grampo:$PATH" "$raiz/scripts/make-test-certs" --senha-stdin "$pasta/entrada" >/dev/null ||
  falha "the password from standard input was not taken"
PATH="$grampo:$PATH" "$raiz/scripts/make-test-certs" "$pasta/padrao" >/dev/null || falha "the default password run failed"

for caso in "ambiente $senha_ambiente" "entrada $senha_entrada" "padrao 1234"; do
  set -- $caso
  dir=$pasta/$1
  [ "$1" = ambiente ] && dir=$pasta/nova/ambiente
  for f in client.p12 client-legacy.p12; do
    abre "$dir/$f" "$2" || falha "$dir/$f does not open with the password given ($1)"
    abre "$dir/$f" "errada" && falha "$dir/$f opens with another password"
  done
done
[ "$(grep -c '^ARGV openssl' "$pasta/chamadas")" -gt 0 ] || falha "the recorder saw no openssl"
for segredo in "$senha_ambiente" "$senha_entrada"; do
  grep -F -- "$segredo" "$pasta/chamadas" && falha "a password on a command line"
done
# Made private, the folder it created on the way too.
for d in "$pasta/nova" "$pasta/nova/ambiente" "$pasta/entrada"; do
  [ "$(stat -c %a "$d")" = 700 ] || falha "$d is $(stat -c %a "$d"), not 700"
done

# A password as an argument is refused, and nothing is made.
for argumentos in "$pasta/recusada segredo" "--senha segredo $pasta/recusada" "$pasta/recusada --senha-stdin"; do
  status=0
  # shellcheck disable=SC2086
  "$raiz/scripts/make-test-certs" $argumentos </dev/null >/dev/null 2>"$pasta/erro" || status=$?
  [ "$status" = 2 ] || falha "make-test-certs $argumentos ended with $status, not refused"
  grep -q 'never an argument' "$pasta/erro" || falha "the refusal does not say why: $(cat "$pasta/erro")"
  [ ! -e "$pasta/recusada" ] || falha "make-test-certs $argumentos made $pasta/recusada"
done
echo "ok: the password from the environment and from standard input, never on a command line"
