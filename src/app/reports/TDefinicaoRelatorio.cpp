/*
 * Builds one in-memory report definition from the database. Carregar reads the report row first,
 * then the visible columns, the subset usable in calculations, the filters and the sort keys, all
 * with the same key parameter. LerCampo turns a column row into a struct for both column lists, so
 * they read NULL the same way. TextoOrdenacao needs no database: it works on the sort keys already
 * loaded, in their stored order.
 */
#include "app/reports/TDefinicaoRelatorio.h"

#include <stdexcept>

#include "platform/db/Connection.h"
#include "platform/db/Result.h"

namespace app::reports {

namespace db = platform::db;

namespace {

std::string Texto(const db::Result& r, int linha, const char* coluna) { return r.field(linha, coluna).AsText(); }

// Expects the column names of the shared select in Carregar; a field added here must also be added
// to that text. NULL numbers become 0 and NULL flags become false, so IsNull is tested before each
// of those conversions.
TCampoRelatorio LerCampo(const db::Result& r, int i) {
  TCampoRelatorio c;
  c.codrelatoriocampo = static_cast<int>(r.field(i, "codrelatoriocampo").AsInt64());
  c.campo = Texto(r, i, "campo");
  c.caption = Texto(r, i, "caption");
  c.posicao = r.field(i, "posicao").IsNull() ? 0 : static_cast<int>(r.field(i, "posicao").AsInt64());
  c.visivel = !r.field(i, "visivel").IsNull() && r.field(i, "visivel").AsBool();
  c.largura = r.field(i, "largura").IsNull() ? 0 : r.field(i, "largura").AsDouble();
  c.totalizar = !r.field(i, "totalizar").IsNull() && r.field(i, "totalizar").AsBool();
  c.tipocampo = Texto(r, i, "tipocampo");
  c.alinhamento = Texto(r, i, "alinhamento");
  c.formula = Texto(r, i, "formula");
  c.formato = Texto(r, i, "formato");
  return c;
}

}  // namespace

// Joins the keys in vector order, which Carregar fills by posicao. Keys nome (ascending) and valor
// (descending) give "nome, valor desc"; ascending keys get no suffix.
std::string TDefinicaoRelatorio::TextoOrdenacao() const {
  std::string s;
  for (const auto& o : ordenacoes) {
    if (!s.empty()) s += ", ";
    s += o.campo + (o.decrescente ? " desc" : "");
  }
  return s;
}

// Throws before any detail query runs when the report row is missing. A report without columns,
// filters or sort keys still loads, with empty vectors.
TDefinicaoRelatorio TDefinicaoRelatorio::Carregar(db::Connection& conexao, int codrelatorio) {
  const db::Params chave{{"codrelatorio", db::Value(static_cast<std::int64_t>(codrelatorio))}};
  const db::Result rel = conexao.Execute(
      "select codrelatorio, nomerelatorio, modulo, orientacao, numerorelatorio, tamanhofonte, zebrado "
      "from relatorio where codrelatorio = :codrelatorio",
      chave);
  if (rel.rowCount() == 0) throw std::runtime_error("Relatório " + std::to_string(codrelatorio) + " não existe");
  TDefinicaoRelatorio d;
  d.codrelatorio = codrelatorio;
  d.nomerelatorio = Texto(rel, 0, "nomerelatorio");
  d.modulo = Texto(rel, 0, "modulo");
  d.orientacao = Texto(rel, 0, "orientacao");
  // A NULL number leaves the optional empty, so "no number" stays distinct from 0.
  if (!rel.field(0, "numerorelatorio").IsNull()) d.numerorelatorio = static_cast<int>(rel.field(0, "numerorelatorio").AsInt64());
  // Two steps make the font size positive: NULL becomes 10 here, and the next line turns a stored
  // 0 or -3 into 10 as well. A stored 8 stays 8.
  d.tamanhofonte = rel.field(0, "tamanhofonte").IsNull() ? 10 : static_cast<int>(rel.field(0, "tamanhofonte").AsInt64());
  if (d.tamanhofonte <= 0) d.tamanhofonte = 10;
  // NULL counts as striped, the same reading TFCadastroRelatorio::FormShow gives its check box.
  d.zebrado = rel.field(0, "zebrado").IsNull() || rel.field(0, "zebrado").AsBool();

  // Shared head of two queries. It ends in an open condition and a space, so a tail can be either
  // an "order by" or a further "and ...".
  const char* colunas =
      "select codrelatoriocampo, campo, caption, posicao, visivel, largura, totalizar, tipocampo, alinhamento, "
      "formula, formato from relatoriocampo where codrelatorio = :codrelatorio and visivel ";
  // The key breaks ties of posicao: columns 7 and 5, both at position 2, come out as 5, then 7, on
  // every load.
  const db::Result campos = conexao.Execute(std::string(colunas) + "order by posicao, codrelatoriocampo", chave);
  for (int i = 0; i < campos.rowCount(); ++i) d.campos.push_back(LerCampo(campos, i));
  // The same visible rows narrowed to numeric field types, so a column such as an integer quantity
  // is held in both vectors. Calculated columns have another tipocampo and stay out, so a formula
  // is not offered another formula's result.
  const db::Result calc = conexao.Execute(
      std::string(colunas) + "and tipocampo in ('TFloatField', 'TIntegerField') order by caption", chave);
  for (int i = 0; i < calc.rowCount(); ++i) d.camposCalculo.push_back(LerCampo(calc, i));

  const db::Result filtros = conexao.Execute(
      "select codrelatoriofiltro, filtro, campo, caption, valorpadrao, tipocampo from relatoriofiltro "
      "where codrelatorio = :codrelatorio order by codrelatoriofiltro",
      chave);
  for (int i = 0; i < filtros.rowCount(); ++i) {
    TFiltroRelatorio f;
    f.codrelatoriofiltro = static_cast<int>(filtros.field(i, "codrelatoriofiltro").AsInt64());
    f.filtro = Texto(filtros, i, "filtro");
    f.campo = Texto(filtros, i, "campo");
    f.caption = Texto(filtros, i, "caption");
    // Kept as text whatever the field type; tipocampo tells how to read it. TFCadastroFiltro, for
    // one, parses date defaults as dd/MM/yyyy.
    f.valorpadrao = Texto(filtros, i, "valorpadrao");
    f.tipocampo = Texto(filtros, i, "tipocampo");
    d.filtros.push_back(std::move(f));
  }
  const db::Result ordem = conexao.Execute(
      "select campo, caption, decrescente, posicao from relatorioordenacao where codrelatorio = :codrelatorio "
      "order by posicao, codrelatorioordenacao",
      chave);
  for (int i = 0; i < ordem.rowCount(); ++i) {
    TOrdenacaoRelatorio o;
    o.campo = Texto(ordem, i, "campo");
    o.caption = Texto(ordem, i, "caption");
    // A NULL direction sorts ascending.
    o.decrescente = !ordem.field(i, "decrescente").IsNull() && ordem.field(i, "decrescente").AsBool();
    o.posicao = ordem.field(i, "posicao").IsNull() ? 0 : static_cast<int>(ordem.field(i, "posicao").AsInt64());
    d.ordenacoes.push_back(std::move(o));
  }
  return d;
}

}  // namespace app::reports
