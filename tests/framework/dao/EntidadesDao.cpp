/*
 * Supplies the DDL of the test tables and the mapping that ties each entity's properties to
 * columns, keys and joins. Each VxTipo builds its descriptor in a function-local static, so the
 * first call constructs it and later calls return a reference to the same object. The DDL and the
 * mappings are separate texts that must agree: a column renamed in one has to be renamed in the
 * other. Where Campo, Tabela or the relationships carry two names, the first set is the one that
 * matches this DDL.
 */
#include "EntidadesDao.h"

using namespace vx;

namespace daotest {

// The order of the statements matters: cidade comes first because participante and apelido
// reference it. Columns left without "not null", such as obs, grupo and n1, can hold null, which
// their Nullable properties rely on.
const char* const kDdl = R"(
create table cidade (codcidade serial primary key, nomecidade varchar(41), uf varchar(2));
create table participante (codparticipante serial primary key, codcidade integer references cidade,
  razaosocial varchar(10), ativo boolean, limite numeric(15,2), cadastro timestamp, obs text);
create table item (id serial primary key, nome text not null, qtd integer, grupo integer, preco float8,
  updated_at timestamp default now());
create table largo (id serial primary key, i1 integer, i2 integer, i3 integer, i4 integer,
  s1 text, s2 text, s3 text, s4 text, s5 text, d1 float8, d2 float8, d3 float8, d4 float8,
  b1 boolean, b2 boolean, t1 timestamp, t2 timestamp, n1 bigint, s6 text);
create table apelido (codigo serial primary key, tipo varchar(3), uf varchar(2), codcidade integer references cidade);
)";

// The joined properties use the alias cid, which exists only through the relationship clauses, so
// alias and clause must change together. With an inner join, a participant whose codcidade is null
// or matches no city drops out of a joined read.
const TvxTipo& TParticipanteT::VxTipo() {
  // FormatField repeats the sizes of the DDL: 10 for varchar(10), 15 and 2 for numeric(15,2).
  static const TvxTipo t = DeclaraTipo<TParticipanteT>(
      "Teste.TParticipanteT",
      {Tabela("participante", "participantes", "p"), RelacionamentoPg("inner join cidade cid on cid.codcidade=p.codcidade"),
       RelacionamentoMy("inner join cidades cid on cid.id=p.codcidade")},
      {VX_PROP(TParticipanteT, Codparticipante, Campo("codparticipante", "id", "p"), PKPg{}, PKMy{}, AutoIncMy{}),
       VX_PROP(TParticipanteT, Codcidade, Campo("codcidade", "codcidade", "p"), FKPg{}, FKMy{}),
       VX_PROP(TParticipanteT, Razaosocial, Campo("razaosocial", "razao", "p"), FormatField(10, 0)),
       VX_PROP(TParticipanteT, Ativo, Campo("ativo", "ativo", "p"), BooleanFalseNull{}),
       VX_PROP(TParticipanteT, Limite, Campo("limite", "limite", "p"), FormatField(15, 2)),
       VX_PROP(TParticipanteT, Cadastro, Campo("cadastro", "cadastro", "p")),
       VX_PROP(TParticipanteT, Obs, Campo("obs", "obs", "p"), VazioNull{}),
       VX_PROP(TParticipanteT, Nomecidade, Campo("nomecidade", "nome", "cid"), CampoJoinPg{}, CampoJoinMy{},
               AliasCampo("cidade")),
       VX_PROP(TParticipanteT, Uf, Campo("uf", "uf", "cid"), CampoJoinPg{}, CampoJoinMy{})});
  return t;
}

// Id is marked as key and auto-increment for both databases, in line with the serial column of the
// DDL.
const TvxTipo& TItemT::VxTipo() {
  static const TvxTipo t = DeclaraTipo<TItemT>(
      "Teste.TItemT", {Tabela("item", "itens", "i")},
      {VX_PROP(TItemT, Id, Campo("id", "id", "i"), PKPg{}, PKMy{}, AutoIncPG{}, AutoIncMy{}),
       VX_PROP(TItemT, Nome, Campo("nome", "nome", "i")),
       VX_PROP(TItemT, Qtd, Campo("qtd", "qtd", "i")),
       VX_PROP(TItemT, Grupo, Campo("grupo", "grupo", "i")),
       VX_PROP(TItemT, Preco, Campo("preco", "preco", "i")),
       VX_PROP(TItemT, Updated_at, Campo("updated_at", "updated_at", "i"))});
  return t;
}

// Both names are the same for the table and each column, and the key carries only the Pg markers.
const TvxTipo& TLargoT::VxTipo() {
  static const TvxTipo t = DeclaraTipo<TLargoT>(
      "Teste.TLargoT", {Tabela("largo", "largo", "l")},
      {VX_PROP(TLargoT, Id, Campo("id", "id", "l"), PKPg{}, AutoIncPG{}), VX_PROP(TLargoT, I1, Campo("i1", "i1", "l")),
       VX_PROP(TLargoT, I2, Campo("i2", "i2", "l")), VX_PROP(TLargoT, I3, Campo("i3", "i3", "l")),
       VX_PROP(TLargoT, I4, Campo("i4", "i4", "l")), VX_PROP(TLargoT, S1, Campo("s1", "s1", "l")),
       VX_PROP(TLargoT, S2, Campo("s2", "s2", "l")), VX_PROP(TLargoT, S3, Campo("s3", "s3", "l")),
       VX_PROP(TLargoT, S4, Campo("s4", "s4", "l")), VX_PROP(TLargoT, S5, Campo("s5", "s5", "l")),
       VX_PROP(TLargoT, D1, Campo("d1", "d1", "l")), VX_PROP(TLargoT, D2, Campo("d2", "d2", "l")),
       VX_PROP(TLargoT, D3, Campo("d3", "d3", "l")), VX_PROP(TLargoT, D4, Campo("d4", "d4", "l")),
       VX_PROP(TLargoT, B1, Campo("b1", "b1", "l")), VX_PROP(TLargoT, B2, Campo("b2", "b2", "l")),
       VX_PROP(TLargoT, T1, Campo("t1", "t1", "l")), VX_PROP(TLargoT, T2, Campo("t2", "t2", "l")),
       VX_PROP(TLargoT, N1, Campo("n1", "n1", "l")), VX_PROP(TLargoT, S6, Campo("s6", "s6", "l"))});
  return t;
}

// Uf and Ufcidade both read a column called uf, one from a and one from cid; the alias ufcidade
// keeps them apart in a result. The left join keeps rows without a city, whose joined uf is then
// null.
const TvxTipo& TApelidoT::VxTipo() {
  static const TvxTipo t = DeclaraTipo<TApelidoT>(
      "Teste.TApelidoT",
      {Tabela("apelido", "apelido", "a"), RelacionamentoPg("left join cidade cid on cid.codcidade=a.codcidade")},
      {VX_PROP(TApelidoT, Codigo, Campo("codigo", "codigo", "a"), PKPg{}, AutoIncPG{}, AliasCampo("Chave")),
       VX_PROP(TApelidoT, Tipo, Campo("tipo", "tipo", "a"), AliasCampo("TipoNomenclatura")),
       VX_PROP(TApelidoT, Uf, Campo("uf", "uf", "a")),
       VX_PROP(TApelidoT, Codcidade, Campo("codcidade", "codcidade", "a"), FKPg{}),
       VX_PROP(TApelidoT, Ufcidade, Campo("uf", "uf", "cid"), CampoJoinPg{}, AliasCampo("ufcidade"))});
  return t;
}

}  // namespace daotest
