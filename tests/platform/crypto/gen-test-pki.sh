#!/usr/bin/env bash
# Generates the throw-away certificates the certificate and signature tests use,
# into the folder given as first argument. Nothing here is ever committed.
# Files:
#   ca.pem                    test CA certificate
#   cliente.pfx               "CN=RAZAO SOCIAL:11222333000181", CNPJ also in otherName
#                             2.16.76.1.3.3, serial 8F1A2B3C4D5E6F70, password "1234",
#                             AES encryption
#   cliente-legacy.pfx        same key and certificate, RC2/3DES encryption
#   cliente-key.pem           its private key (for the command-line signer)
#   cliente-cert.pem          its certificate
#   vencido.pfx               same serial, expired, password "1234"
#   semchave.pfx              same serial, certificate without key, password "1234"
#   pessoa.pfx                "CN=FULANO DE TAL", CPF 12345678909 in otherName
#                             2.16.76.1.3.1, serial 0A0201, password "1234"
#   outro.pfx                 another holder, serial 01, password "abcd"
#   lixo.pfx                  not a PKCS#12 file
set -euo pipefail
out=${1:?output folder}
mkdir -p "$out"
cd "$out"
# Test processes run in parallel; the first one generates, the others wait.
exec 9>"$out/.lock"
flock 9
[ -f done ] && exit 0

umask 077
cat > ca.cnf <<'CNF'
[ ca ]
default_ca = teste
[ teste ]
dir = .
database = index.txt
serial = serial
new_certs_dir = novos
certificate = ca.pem
private_key = ca-key.pem
default_md = sha256
policy = livre
unique_subject = no
copy_extensions = none
[ livre ]
countryName = optional
organizationName = optional
organizationalUnitName = optional
commonName = supplied
[ empresa ]
basicConstraints = CA:FALSE
keyUsage = digitalSignature, nonRepudiation, keyEncipherment
subjectAltName = otherName:2.16.76.1.3.3;OCTETSTRING:11222333000181, email:fiscal@example.com
[ pessoa ]
basicConstraints = CA:FALSE
keyUsage = digitalSignature, nonRepudiation, keyEncipherment
subjectAltName = otherName:2.16.76.1.3.1;OCTETSTRING:0101198012345678909
[ simples ]
basicConstraints = CA:FALSE
keyUsage = digitalSignature
CNF
mkdir -p novos
: > index.txt
q() { "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; "$@"; exit 1; }; }

q openssl req -x509 -newkey rsa:2048 -nodes -keyout ca-key.pem -out ca.pem -days 3650 \
  -subj "/C=BR/O=ICP-Brasil/OU=Teste/CN=AC TESTE RFB v5"

sign() { # csr serial ext start end out
  echo "$2" > serial
  : > index.txt
  q openssl ca -batch -config ca.cnf -in "$1" -extensions "$3" -startdate "$4" -enddate "$5" -out "$6" -notext
}
start=$(date -u -d '-1 day' +%Y%m%d%H%M%SZ)
end=$(date -u -d '+365 days' +%Y%m%d%H%M%SZ)

q openssl req -new -newkey rsa:2048 -nodes -keyout cliente-key.pem -out cliente.csr \
  -subj "/C=BR/O=ICP-Brasil/OU=Teste/CN=RAZAO SOCIAL:11222333000181"
sign cliente.csr 8F1A2B3C4D5E6F70 empresa "$start" "$end" cliente-cert.pem
q openssl pkcs12 -export -inkey cliente-key.pem -in cliente-cert.pem -certfile ca.pem -out cliente.pfx -passout pass:1234
q openssl pkcs12 -export -legacy -inkey cliente-key.pem -in cliente-cert.pem -certfile ca.pem -out cliente-legacy.pfx -passout pass:1234

q openssl req -new -key cliente-key.pem -out vencido.csr -subj "/C=BR/O=ICP-Brasil/OU=Teste/CN=RAZAO SOCIAL:11222333000181"
sign vencido.csr 8F1A2B3C4D5E6F70 empresa 20200101000000Z 20210101000000Z vencido-cert.pem
q openssl pkcs12 -export -inkey cliente-key.pem -in vencido-cert.pem -out vencido.pfx -passout pass:1234
q openssl pkcs12 -export -nokeys -in cliente-cert.pem -out semchave.pfx -passout pass:1234

q openssl req -new -newkey rsa:2048 -nodes -keyout pessoa-key.pem -out pessoa.csr -subj "/C=BR/O=ICP-Brasil/CN=FULANO DE TAL"
sign pessoa.csr 0A0201 pessoa "$start" "$end" pessoa-cert.pem
q openssl pkcs12 -export -inkey pessoa-key.pem -in pessoa-cert.pem -out pessoa.pfx -passout pass:1234

q openssl req -new -newkey rsa:2048 -nodes -keyout outro-key.pem -out outro.csr -subj "/C=BR/O=Outra/CN=OUTRA EMPRESA LTDA"
sign outro.csr 01 simples "$start" "$end" outro-cert.pem
q openssl pkcs12 -export -inkey outro-key.pem -in outro-cert.pem -out outro.pfx -passout pass:abcd

printf 'isto nao e um pfx' > lixo.pfx
touch done
