/*
 * Defines how the cargo documents of a CT-e are queried and edited, and offers two direct
 * operations on them. One column template feeds both the plain select and the list's select, which
 * differ only in how the two dates are written. The dialog is picked at run time from the CT-e row
 * of the host, by position in the list of dialogs. InsereChaveNFe bypasses the dialogs and goes
 * through the CT-e module's own insert, while AtualizaLista rereads a list that is already open.
 */
#include "cte/management/forms/TFuncoesModuloCTE_NF.h"

#include "app/kit/TDataSource.h"
#include "cte/management/forms/Campos.h"
#include "cte/management/forms/TFuncoesModuloCTE.h"
#include "platform/dataset/DataField.h"
#include "ui_PainelCadastroCTE_NF.h"
#include "ui_PainelCadastroCTE_NFOutros.h"
#include "ui_PainelCadastroCTE_NFe.h"

namespace cte::gestao::telas {

namespace db = platform::db;

namespace {
// The column list shared by both selects. %1 and %2 stand where the issue and delivery date
// expressions go, and each marker must appear here, because Colunas replaces them without checking
// that they were found.
constexpr const char* kColunas =
    "cn.codctenf, cn.codcte, cn.serie, cn.numero, %1, cn.cfop, cn.modelo, cn.numeroromaneio, cn.numeropedido, %2, "
    "cn.baseicms, cn.valoricms, cn.basest, cn.valorst, cn.valorprodutos, cn.valortotal, cn.pesototal, cn.pin, "
    "cn.tipounidade, cn.chaveacesso, cn.tipooutrosdoc, cn.descricao";

// Fills the two date slots of kColunas. With "cn.dataemissao" as the first argument, "cn.numero,
// %1, cn.cfop" becomes "cn.numero, cn.dataemissao, cn.cfop". A marker missing from the template
// makes std::string::replace throw std::out_of_range, since find then returns npos.
std::string Colunas(const std::string& emissao, const std::string& entrega) {
  std::string s = kColunas;
  s.replace(s.find("%1"), 2, emissao);
  s.replace(s.find("%2"), 2, entrega);
  return s;
}
}  // namespace

app::forms::TDefinicaoSubRegistro TFuncoesModuloCTE_NF::Definicao() {
  app::forms::TDefinicaoSubRegistro d;
  d.modulo = kModulo;
  d.travarPai = TFuncoesModuloCTE::TravarParaAlterar;
  d.tabela = kTabela;
  d.campoChave = kCampoChave;
  d.alias = "cn";
  d.select = "select " + Colunas("cn.dataemissao", "cn.dataentrega") + " from ctenf cn";
  // Both dates become DD/MM/YYYY text but keep their column names through "as", so the field list
  // below fits either select.
  d.selectLista = "select " +
                  Colunas("cast(to_char(cn.dataemissao, 'DD/MM/YYYY') as varchar(10)) as dataemissao",
                          "cast(to_char(cn.dataentrega, 'DD/MM/YYYY') as varchar(10)) as dataentrega") +
                  " from ctenf cn";
  // The dialog follows the CT-e's document type as it stands when it opens.
  d.dialogos = {{"TFCadastroCTE_NFe", "CTE NF-e", app::forms::PainelDe<Ui::PainelCadastroCTE_NFe>()},
                {"TFCadastroCTE_NF", "CTE NF", app::forms::PainelDe<Ui::PainelCadastroCTE_NF>()},
                {"TFCadastroCTE_NFOutros", "CTE NF", app::forms::PainelDe<Ui::PainelCadastroCTE_NFOutros>()}};
  // The number returned is a position in d.dialogos above: 0 for NF-e, 1 for NF, 2 for NFOutros.
  // Reordering that list means changing these numbers too. The texts are compared exactly, and a
  // missing host, a missing field or any other text gives -1.
  d.escolherDialogo = [](app::kit::TDataSource* host) {
    platform::dataset::DataField* tipo = host != nullptr ? host->Campo("tipodocumentos") : nullptr;
    const std::string t = tipo != nullptr ? tipo->AsString() : std::string();
    if (t == "NF-e") return 0;
    if (t == "Nota Fiscal") return 1;
    if (t == "Outros Documentos") return 2;
    return -1;
  };
  // One field list serves all three dialogs, so it declares the columns of every kind of document
  // together.
  d.campos = DeclararCampos({{"codctenf", "Código", false},
                             {"codcte", "Código", false},
                             {"serie", "Série", false},
                             {"numero", "Número"},
                             {"dataemissao", "Data Emissão", true, false, 13},
                             {"cfop", "CFOP", false},
                             {"modelo", "Modelo", false},
                             {"numeroromaneio", "Nº Romaneio", false},
                             {"numeropedido", "Nº Pedido", false},
                             {"dataentrega", "Previsão de Entrega", true, false, 19},
                             {"baseicms", "Base ICMS", false, true},
                             {"valoricms", "Valor ICMS", false, true},
                             {"basest", "Base S.T", false, true},
                             {"valorst", "Valor S.T", false, true},
                             {"valorprodutos", "Valor Produtos", true, true, 15},
                             {"valortotal", "Valor Total", true, true},
                             {"pesototal", "Peso Total"},
                             {"pin", "PIN SUFRAMA"},
                             {"tipounidade", "Tipo Unidade de Carga", false},
                             {"chaveacesso", "Chave de Acesso"},
                             {"tipooutrosdoc", "Tipo Documento", false},
                             {"descricao", "Descrição", false}});
  return d;
}

// A list query that was never opened is left closed, so calling this without a list on screen
// reads nothing.
void TFuncoesModuloCTE_NF::AtualizaLista() {
  platform::dataset::Query& q = CriarDM().QLista();
  if (q.Active()) q.Refresh();
}

// Only the access key is supplied as a value here, not the number, dates or amounts. The last
// argument names the column by which a key already held by the CT-e is recognised.
bool TFuncoesModuloCTE_NF::InsereChaveNFe(int32_t codcte, const std::string& chave) {
  return TFuncoesModuloCTE::InserirNoCTe(CriarDM(), codcte, {{"chaveacesso", db::Value(chave)}}, "chaveacesso");
}

}  // namespace cte::gestao::telas
