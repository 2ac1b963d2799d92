#include "cte/management/core/TGeracaoCTeSubstituto.h"

#include <cmath>

#include "app/shell/TRelogio.h"
#include "cte/management/core/EvxCTe.h"
#include "cte/management/core/TCTE.h"
#include "cte/management/core/TCalculoIBSCBSCTe.h"
#include "cte/management/core/TController_CTE.h"
#include "cte/management/core/TController_CteConfiguracao.h"
#include "cte/management/core/TNumeracaoCTe.h"
#include "cte/management/core/TRegrasICMSCTe.h"
#include "cte/management/core/TTravaCTe.h"
#include "cte/management/core/TomadorCTe.h"
#include "framework/controllers/TConexaoDAO.h"
#include "framework/controllers/TController_Configuracao2.h"
#include "platform/db/Connection.h"
#include "platform/types/NumeroTexto.h"

namespace cte::gestao {

namespace {

namespace db = platform::db;

// Copied as they stand; every other column takes its default.
constexpr const char* kColunasCopiadas =
    "codmodeloserie, rntrc, cst, aliquotaicms, outrosvalores, codcfop, codcidadeinicioprestacao, "
    "codcidadefimprestacao, tipomodal, tiposervico, codtomador, codremetente, codexpeditor, codrecebedor, "
    "coddestinatario, tipotomador, tiporemetente, tipoexpeditor, tiporecebedor, tipodestinatario, valordacarga, "
    "valordacargaaverbacao, produtopredominante, outrascaracteristicas, tipodocumentos, valorcte, valortotal, "
    "valorreceber, valoribpt, reducao, baseicms, valoricms, creditopresumido, observacoesgerais, "
    "indicadordepagamento";

// Sub-records in the order they are copied, with the columns each copy takes.
struct TCopia {
  const char* tabela;
  const char* chave;
  const char* colunas;
};
constexpr TCopia kCopias[] = {
    {"cteoutrosvalores", "codcteoutrosvalores", "descricao, valortotal"},
    {"qtdcargacet", "codqtdcargacet", "unidade, tipomedida, quantidade"},
    {"ctenf", "codctenf",
     "serie, numero, dataemissao, cfop, modelo, numeroromaneio, numeropedido, dataentrega, baseicms, valoricms, "
     "basest, valorst, valorprodutos, valortotal, pesototal, pin, tipounidade, chaveacesso, tipooutrosdoc, "
     "descricao"},
    {"obscte", "codobscte", "tipo, xcampo, xtexto"},
    {"infodocanterior", "codinfodocanterior", "codparticipante, chave"},
};

db::Connection& Conexao() { return vx::TConexaoDAO::GetConn(); }

std::string StatusArmazenado(int32_t codcte) {
  const auto r = Conexao().Execute("select status from xmlcte where codcte = :codcte order by codxmlcte limit 1",
                                   {{"codcte", db::Value(codcte)}});
  return r.rowCount() == 0 || r.field(0, 0).IsNull() ? std::string() : r.field(0, 0).AsText();
}

int32_t Inserir(int32_t ref, bool substituicao, int32_t numero) {
  const std::string sql =
      std::string("insert into cte (finalidade, codctesubistituido, codtomadororiginal, numerocte, datahoraemissao, ") +
      kColunasCopiadas +
      ") select :finalidade, c.codcte, " + kSqlCodTomador + ", :numero, :agora, " +
      kColunasCopiadas + " from cte c where c.codcte = :ref returning codcte";
  const auto r = Conexao().Execute(
      sql, {{"finalidade", substituicao ? TGeracaoCTeSubstituto::kSubstituicao : TGeracaoCTeSubstituto::kComplemento},
            {"numero", db::Value(numero)},
            {"agora", db::Value(app::TRelogio::Agora())},
            {"ref", db::Value(ref)}});
  return r.field(0, 0).AsInt32();
}

void CopiarSubRegistros(int32_t ref, int32_t novo) {
  for (const TCopia& c : kCopias) {
    const std::string colunas = c.colunas;
    Conexao().Execute("insert into " + std::string(c.tabela) + " (codcte, " + colunas + ") select :novo, " + colunas +
                          " from " + c.tabela + " where codcte = :ref order by " + c.chave,
                      {{"novo", db::Value(novo)}, {"ref", db::Value(ref)}});
  }
}

// The IBS/CBS columns written straight into the new row, inside the insert's transaction.
void GravarColunas(int32_t codcte, const TColunasCTe& colunas) {
  std::string sql = "update cte set ";
  db::Params parametros;
  for (std::size_t i = 0; i < colunas.size(); ++i) {
    const std::string nome = "v" + std::to_string(i);
    sql += (i > 0 ? ", " : "") + colunas[i].first + " = :" + nome;
    parametros.Set(nome, colunas[i].second);
  }
  parametros.Set("codcte", db::Value(codcte));
  Conexao().Execute(sql + " where codcte = :codcte", parametros);
}

void AplicarReforma(int32_t novo) {
  const auto config2 = vx::TController_Configuracao2::Get();
  if (!config2 || !config2->AtivaRegrasReforma) return;
  auto cte = TController_CTE::Get(novo);
  const auto modelo = Conexao().Execute("select modelo from modeloserie where codmodeloserie = :c",
                                        {{"c", db::Value(cte->Codmodeloserie)}});
  const bool os = modelo.rowCount() > 0 && !modelo.field(0, 0).IsNull() && modelo.field(0, 0).AsText() == "67";
  const auto config = TController_CteConfiguracao::Get();
  cte->Ibscbs_cclasstrib = os ? config->Cclasstribpadraocteos : config->Cclasstribpadraocte;
  // vinss is not copied, so nothing is withheld from the amount to receive.
  const double total = std::round((cte->Valorcte + cte->Outrosvalores) * 100.0) / 100.0;
  cte->Valortotal = total;
  cte->Valorreceber = total;
  cte->Vtotdfe = total;
  TController_CTE::Salvar(*cte);
  // The entry form's own calculation for the same total and classification.
  GravarColunas(novo, TCalculoIBSCBSCTe::Calcular(total, cte->Ibscbs_cclasstrib));
}

// A complement carries none of its original's ICMS amounts. Under CST 60 its
// retained base is its own total and its value base × rate, as the entry form
// takes them while nobody typed others (the original's were retained on the
// original's value); no presumed credit is carried (the original's was
// claimed on the original's service). Under the other CSTs base and value are
// those of the copied total, and the entry form computes them again from the
// value the clerk gives the complement.
void ICMSDoComplemento(int32_t novo) {
  const auto r = Conexao().Execute(
      "select coalesce(cst, ''), coalesce(valortotal, 0), coalesce(aliquotaicms, 0) from cte where codcte = :c",
      {{"c", db::Value(novo)}});
  // Only these columns: the rest of the copy stays as copied (nulls included).
  if (!TRegrasICMSCTe::Regra(r.field(0, 0).AsText()).retido) {
    Conexao().Execute("update cte set creditopresumido = 0 where codcte = :c", {{"c", db::Value(novo)}});
    return;
  }
  const double base = vx::NumeroTexto::Centavos(r.field(0, 1).AsDouble());
  Conexao().Execute("update cte set baseicms = :base, valoricms = :valor, creditopresumido = 0 where codcte = :c",
                    {{"base", db::Value(base)},
                     {"valor", db::Value(TRegrasICMSCTe::ValorDaBase(base, r.field(0, 2).AsDouble()))},
                     {"c", db::Value(novo)}});
}

}  // namespace

std::string TGeracaoCTeSubstituto::Recusa(int32_t ref, bool substituicao) {
  if (StatusArmazenado(ref) != "Transmitida")
    return substituicao ? "CT-e Substituído deve estar Transmitido!" : "CT-e Complementado deve estar Transmitido!";
  if (!substituicao) return {};
  const auto ja = Conexao().Execute(
      "select count(*) qtd from cte c inner join xmlcte x on x.codcte = c.codcte "
      "where c.codctesubistituido = :codcte and x.status = 'Transmitida'",
      {{"codcte", db::Value(ref)}});
  if (ja.field(0, 0).AsInt64() > 0) return "Já Existe CT-e de Substituição para o CT-e Informado!";
  const auto fin =
      Conexao().Execute("select finalidade from cte where codcte = :codcte", {{"codcte", db::Value(ref)}});
  if (fin.rowCount() > 0 && !fin.field(0, 0).IsNull() && fin.field(0, 0).AsText() == kComplemento)
    return "CT-e a Ser Substituído Deve Ter a Finalizada Normal Substituição!";
  return {};
}

int32_t TGeracaoCTeSubstituto::ModeloSerie(int32_t ref) {
  const auto r =
      Conexao().Execute("select codmodeloserie from cte where codcte = :codcte", {{"codcte", db::Value(ref)}});
  return r.rowCount() == 0 || r.field(0, 0).IsNull() ? 0 : r.field(0, 0).AsInt32();
}

int32_t TGeracaoCTeSubstituto::Gerar(int32_t ref, bool substituicao, int32_t primeiro) {
  // The referenced CT-e held as a transmission or an event holds it, and its
  // status read again under that lock: a cancellation another station is
  // sending keeps it out, and one that ended meanwhile is seen.
  const TTravaCTe trava(Conexao(), ref, TAtividadeCTe::Substituicao);
  if (!trava.Obtida()) {
    const auto n = Conexao().Execute("select numerocte from cte where codcte = :c", {{"c", db::Value(ref)}});
    throw EvxCTe(TTravaCTe::MensagemOcupado(n.rowCount() == 0 ? 0 : n.field(0, 0).AsInt32(), trava.Ocupante()));
  }
  if (const std::string recusa = Recusa(ref, substituicao); !recusa.empty()) throw EvxCTe(recusa);
  int32_t novo = 0;
  const int32_t numero =
      TNumeracaoCTe::NumerarEGravar(Conexao(), ModeloSerie(ref), primeiro, [&](int32_t n) {
        novo = Inserir(ref, substituicao, n);
        CopiarSubRegistros(ref, novo);
        AplicarReforma(novo);
        if (!substituicao) ICMSDoComplemento(novo);
      });
  return numero > 0 ? novo : 0;
}

}  // namespace cte::gestao
