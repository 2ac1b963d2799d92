/*
 * Declares, for each test entity, the table that ties its C++ fields to column names and to the
 * marks the framework acts on. Each VxTipo builds its table on the first call, in a local static,
 * and returns that same object from then on. Where Campo and Tabela take two names, the first
 * serves the Pg side and the second the My side. VX_REGISTRA_ENTIDADE then registers the class,
 * which lets a reader find it by a name such as "Teste.TFilho". A field that is not listed in its
 * table stays unknown to the framework.
 */
#include "EntidadesTeste.h"

using namespace vx;

namespace teste {

// The key on both sides is Codigomunicipio, called codigomunicipio for Pg and codigo for My.
// Codcidade carries no key mark, even though its My column is named id.
const TvxTipo& TCidade::VxTipo() {
  static const TvxTipo tipo = DeclaraTipo<TCidade>(
      "Teste.TCidade", {Tabela("cidade", "cidades", "cid")},
      {VX_PROP(TCidade, Codcidade, Campo("codcidade", "id")),
       VX_PROP(TCidade, Codigomunicipio, Campo("codigomunicipio", "codigo"), PKPg{}, PKMy{}),
       VX_PROP(TCidade, Nomecidade, Campo("nomecidade", "nome"), FormatField(41, 0)),
       VX_PROP(TCidade, Uf, Campo("uf", "uf"), FormatField(2, 0))});
  return tipo;
}
VX_REGISTRA_ENTIDADE(TCidade)

const TvxTipo& TCteObs::VxTipo() {
  // The sides differ in more than names: Codobscte is a key with automatic numbering for Pg alone,
  // while Empresa_id is left out of Pg and marked FKMy for My.
  static const TvxTipo tipo = DeclaraTipo<TCteObs>(
      "Teste.TCteObs", {Tabela("obscte", "obscte", "oct")},
      {VX_PROP(TCteObs, Codobscte, Campo("codobscte", "codobscte"), PKPg{}, AutoIncPG{}),
       VX_PROP(TCteObs, Empresa_id, Campo("empresa_id", "empresa_id"), IgnorePg{}, FKMy{}),
       VX_PROP(TCteObs, Codcte, Campo("codcte", "codcte"), FKPg{}),
       VX_PROP(TCteObs, Tipo, Campo("tipo", "tipo"), FormatField(15, 0))});
  return tipo;
}
VX_REGISTRA_ENTIDADE(TCteObs)

const TvxTipo& TEmitenteDFe::VxTipo() {
  // The last arguments of Campo are the table aliases for Pg and My and depend on the join texts.
  // The alias c is cidade in the Pg join but config_notas in the My join, so Uf comes from a
  // different table on each side. Cep is read from e in Pg and from the joined c in My, hence
  // CampoJoinMy. The alias cont exists in the Pg join alone, so Contador_Cnpj is ignored by My.
  // Renaming an alias means changing both the join and the fields.
  static const TvxTipo tipo = DeclaraTipo<TEmitenteDFe>(
      "Teste.TEmitenteDFe",
      {Tabela("emitente", "empresas", "e"),
       RelacionamentoPg(" inner join cidade c on c.codcidade=e.codcidade   left join contador cont on true "),
       RelacionamentoMy(" left join config_notas c on c.empresa_id = e.id")},
      {VX_PROP(TEmitenteDFe, Empresa_id, Campo("empresa_id", "id", "e"), IgnorePg{}, PKMy{}),
       VX_PROP(TEmitenteDFe, Cep, Campo("cep", "cep", "e", "c"), CampoJoinMy{}),
       VX_PROP(TEmitenteDFe, Uf, Campo("uf", "UF", "c", "c")),
       VX_PROP(TEmitenteDFe, Contador_Cnpj, Campo("cnpj", "", "cont"), IgnoreMy{}, CampoJoinPg{},
               AliasCampo("contador_cnpj")),
       VX_PROP(TEmitenteDFe, CodUltimoModelo, Campo("codultimomodelo", "", "e"), IgnoreMy{}, FKPg{}),
       VX_PROP(TEmitenteDFe, Regime, Campo("regime", "regime", "t", "t"), IgnorePg{})});
  return tipo;
}
VX_REGISTRA_ENTIDADE(TEmitenteDFe)

const TvxTipo& TSemCampo::VxTipo() {
  // There is no Tabela either, so this entity names no database table.
  static const TvxTipo tipo = DeclaraTipo<TSemCampo>(
      "Teste.TSemCampo", {}, {VX_PROP(TSemCampo, Codigo), VX_PROP(TSemCampo, Descricao)});
  return tipo;
}
VX_REGISTRA_ENTIDADE(TSemCampo)

const TvxTipo& TTodos::VxTipo() {
  // Somente is declared with VX_PROP_LEITURA: it takes part in the table, but reading JSON leaves
  // its "fixo" unchanged.
  static const TvxTipo tipo = DeclaraTipo<TTodos>(
      "Teste.TTodos", {Tabela("todos", "todos", "t")},
      {VX_PROP(TTodos, Inteiro, Campo("inteiro")), VX_PROP(TTodos, Grande, Campo("grande")),
       VX_PROP(TTodos, Logico, Campo("logico")), VX_PROP(TTodos, Cor, Campo("cor")),
       VX_PROP(TTodos, Real, Campo("real")), VX_PROP(TTodos, Valor, Campo("valor")),
       VX_PROP(TTodos, Data, Campo("data")), VX_PROP(TTodos, Hora, Campo("hora")),
       VX_PROP(TTodos, Momento, Campo("momento")), VX_PROP(TTodos, Texto, Campo("texto")),
       VX_PROP(TTodos, Livre, Campo("livre")), VX_PROP(TTodos, Bytes, Campo("bytes")),
       VX_PROP(TTodos, Nomes, Campo("nomes")), VX_PROP(TTodos, Numeros, Campo("numeros")),
       VX_PROP(TTodos, Reais, Campo("reais")), VX_PROP(TTodos, Foto, Campo("foto")),
       VX_PROP(TTodos, NTexto, Campo("ntexto")), VX_PROP(TTodos, NLogico, Campo("nlogico")),
       VX_PROP(TTodos, NInteiro, Campo("ninteiro")), VX_PROP(TTodos, NGrande, Campo("ngrande")),
       VX_PROP(TTodos, NReal, Campo("nreal")), VX_PROP(TTodos, NValor, Campo("nvalor")),
       VX_PROP(TTodos, NData, Campo("ndata")), VX_PROP(TTodos, NHora, Campo("nhora")),
       VX_PROP(TTodos, NMomento, Campo("nmomento")), VX_PROP_LEITURA(TTodos, Somente, Campo("somente"))});
  return tipo;
}
VX_REGISTRA_ENTIDADE(TTodos)

const TvxTipo& TABC::VxTipo() {
  // Of the tables that have a Tabela, this is the one with an empty alias.
  static const TvxTipo tipo = DeclaraTipo<TABC>(
      "Teste.TABC", {Tabela("abc", "abc", "")},
      {VX_PROP(TABC, A, Campo("a")), VX_PROP(TABC, B, Campo("b")), VX_PROP(TABC, C, Campo("c")),
       VX_PROP(TABC, D, Campo("d")), VX_PROP(TABC, E, Campo("e")), VX_PROP(TABC, F, Campo("f"))});
  return tipo;
}
VX_REGISTRA_ENTIDADE(TABC)

const TvxTipo& TX::VxTipo() {
  // An entity with no attributes and no properties; unlike the others it is not registered here.
  static const TvxTipo tipo = DeclaraTipo<TX>("Teste.TX", {}, {});
  return tipo;
}

const TvxTipo& TFilho::VxTipo() {
  static const TvxTipo tipo = DeclaraTipo<TFilho>(
      "Teste.TFilho", {Tabela("filho", "filho", "f")},
      {VX_PROP(TFilho, Codigo, Campo("codigo")), VX_PROP(TFilho, Nome, Campo("nome"))});
  return tipo;
}
VX_REGISTRA_ENTIDADE(TFilho)

const TvxTipo& TFilhoEspecial::VxTipo() {
  // Only Apelido is listed; Codigo and Nome come through the last argument. That argument is the
  // ancestor's function, not its table, so the order in which the two tables are first asked for
  // does not matter.
  static const TvxTipo tipo = DeclaraTipo<TFilhoEspecial>(
      "Teste.TFilhoEspecial", {Tabela("filho", "filho", "f")}, {VX_PROP(TFilhoEspecial, Apelido, Campo("apelido"))},
      &TFilho::VxTipo());
  return tipo;
}
VX_REGISTRA_ENTIDADE(TFilhoEspecial)

const TvxTipo& TPai::VxTipo() {
  // Principal, Items and Extras have no Campo, so their JSON members go by the property names.
  // They cover a nested object held by pointer, a list held by value and a list held by pointer.
  static const TvxTipo tipo = DeclaraTipo<TPai>(
      "Teste.TPai", {Tabela("pai", "pai", "p")},
      {VX_PROP(TPai, Codpai, Campo("codpai")),
       VX_PROP(TPai, ClassificacoesTributarias, Campo("ClassificacoesTributarias")),
       VX_PROP(TPai, Principal), VX_PROP(TPai, Items), VX_PROP(TPai, Extras)});
  return tipo;
}
VX_REGISTRA_ENTIDADE(TPai)

}  // namespace teste
