#!/usr/bin/env bash
# Stands in for the program under scripts/run: writes what it was given
# (<name>.porta with the cluster's port, <name>.ambiente with its data folder
# and database, <name>.chave with the secrets key, <name>.superusuario with the
# superuser password it holds in its environment, "" when none) into the data
# folder; logs in as the program would, with the login and password of
# arquivo.ini, and writes what that session is (<name>.sessao: role, whether it
# is a superuser, fsync, synchronous_commit, full_page_writes) and how its
# database sorts city names (<name>.ordem); then waits until <name>.fim appears
# there.
#   programa_substituto.sh NAME
set -euo pipefail
nome=$1
pasta=$FX_DATA_DIR
echo "$FX_DATA_DIR $PGDATABASE" > "$pasta/$nome.ambiente"
echo "${FX_CHAVE_SEGREDOS:-}" > "$pasta/$nome.chave"
echo "${PGUSER:-}:${PGPASSWORD:-}" > "$pasta/$nome.superusuario"
ini() {  # SECTION KEY of arquivo.ini (plain files written by scripts/run)
  python3 - "$pasta/arquivo.ini" "$1" "$2" <<'PY'
import configparser, sys
c = configparser.ConfigParser(interpolation=None, strict=False)
c.read(sys.argv[1], encoding="utf-8")
print(c.get(sys.argv[2], sys.argv[3], fallback=""))
PY
}
login=$(ini dadosbanco login)
senha=$(ini dadosbanco senha)
PGUSER=$login PGPASSWORD=$senha PGDATABASE=postgres psql -X -A -t -q -F ' ' -v ON_ERROR_STOP=1 -c \
  "select current_user, rolsuper, current_setting('fsync'), current_setting('synchronous_commit'),
          current_setting('full_page_writes') from pg_roles where rolname = current_user" > "$pasta/$nome.sessao"
if PGUSER=$login PGPASSWORD=$senha psql -X -A -t -q -c 'select 1' >/dev/null 2>&1; then
  PGUSER=$login PGPASSWORD=$senha psql -X -A -t -q -v ON_ERROR_STOP=1 -c \
    "select string_agg(nome, '|' order by nome) from (values ('Zortéa'), ('Óbidos'), ('Água Boa'), ('Abaeté'),
            ('Bom Jesus'), ('Ouro Preto')) v(nome)" > "$pasta/$nome.ordem"
fi
echo "$PGPORT" > "$pasta/$nome.porta.tmp"
mv "$pasta/$nome.porta.tmp" "$pasta/$nome.porta"
while [ ! -e "$pasta/$nome.fim" ]; do sleep 0.2; done
