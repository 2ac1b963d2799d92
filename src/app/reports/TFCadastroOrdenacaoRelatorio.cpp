#include "app/reports/TFCadastroOrdenacaoRelatorio.h"

#include "app/kit/TDBLookupComboBoxC.h"
#include "app/kit/TDataSource.h"
#include "app/reports/TDMRelatorio.h"
#include "app/shell/TLogErro.h"
#include "app/shell/TShell.h"
#include "platform/db/Connection.h"
#include "platform/db/Result.h"
#include "ui_PainelCadastroOrdenacaoRelatorio.h"

namespace app::reports {

namespace db = platform::db;

TFCadastroOrdenacaoRelatorio::TFCadastroOrdenacaoRelatorio(TDMRelatorio& dm, int codrelatorio,
                                                           int codrelatorioordenacao, QWidget* parent)
    : TFCadastroBasicoPadrao(parent),
      dm_(dm),
      codrelatorio_(codrelatorio),
      codrelatorioordenacao_(codrelatorioordenacao),
      lista_(new kit::TDataSource(this)),
      painel_(std::make_unique<Ui::PainelCadastroOrdenacaoRelatorio>()) {
  auto* p = new QWidget;
  painel_->setupUi(p);
  DefinirPainel(p);
  setWindowTitle("Ordenação");
  resize(344, 104 + 56);
  CodigoPai = codrelatorio;
  CampoPai = "codrelatorio";
  dm_.QListaCamposOrdenacao.Close();
  dm_.QListaCamposOrdenacao.Params().Set("codrelatorio", db::Value(static_cast<std::int64_t>(codrelatorio)));
  dm_.QListaCamposOrdenacao.Open();
  lista_->SetDataSet(&dm_.QListaCamposOrdenacao);
  painel_->CbCampo->SetLista(lista_, "campo", "caption");
  if (codrelatorioordenacao_ > 0) {
    const db::Result r = dm_.conexao.Execute(
        "select campo, decrescente from relatorioordenacao where codrelatorio = :r and codrelatorioordenacao = :c",
        {{"r", db::Value(static_cast<std::int64_t>(codrelatorio))},
         {"c", db::Value(static_cast<std::int64_t>(codrelatorioordenacao))}});
    if (r.rowCount() > 0) {
      painel_->CbCampo->SetKeyValue(QString::fromStdString(r.field(0, 0).AsText()));
      painel_->CbDecrescente->setChecked(!r.field(0, 1).IsNull() && r.field(0, 1).AsBool());
    }
  }
}

TFCadastroOrdenacaoRelatorio::~TFCadastroOrdenacaoRelatorio() = default;

bool TFCadastroOrdenacaoRelatorio::OrdenacaoRelatorioGravar() {
  try {
    const QVariant chave = painel_->CbCampo->KeyValue();
    auto& q = dm_.QListaCamposOrdenacao;
    // A key without a field could never sort: it is refused here rather than at print time.
    if (!chave.isValid() || !q.Locate("campo", {db::Value(chave.toString().toStdString())})) {
      TShell::Alerta().Alerta("Campo Obrigatório: Campo", TTipoAlerta::TAPressioneESC);
      return false;
    }
    const db::Value rel(static_cast<std::int64_t>(codrelatorio_));
    const db::Params p{{"r", rel},
                       {"c", db::Value(static_cast<std::int64_t>(codrelatorioordenacao_))},
                       {"campo", chave.toString().toStdString()},
                       {"caption", q.FieldByName("caption").AsString()},
                       {"decrescente", painel_->CbDecrescente->isChecked()}};
    if (codrelatorioordenacao_ > 0) {
      dm_.conexao.Execute(
          "update relatorioordenacao set campo = :campo, caption = :caption, decrescente = :decrescente "
          "where codrelatorio = :r and codrelatorioordenacao = :c",
          p);
    } else {
      codrelatorioordenacao_ =
          dm_.conexao
              .Execute("insert into relatorioordenacao (codrelatorio, campo, caption, decrescente, posicao) select :r, "
                       ":campo, :caption, :decrescente, coalesce(max(posicao) + 1, 0) from relatorioordenacao where "
                       "codrelatorio = :r returning codrelatorioordenacao",
                       p)
              .field(0, 0)
              .AsInt32();
    }
    if (dm_.QListaOrdenacao.Active()) {
      dm_.QListaOrdenacao.Refresh();
      dm_.QListaOrdenacao.Locate("codrelatorioordenacao", {db::Value(static_cast<std::int64_t>(codrelatorioordenacao_))});
    }
    TShell::Alerta().Alerta("Operação realizada com sucesso!", TTipoAlerta::TAPressioneESC);
    accept();
    return true;
  } catch (const std::exception& e) {
    TLogErro::GravaLog("Relatório", "relatorioordenacao", "OrdenacaoRelatorioGravar", e.what(), true, false);
    return false;
  }
}

void TFCadastroOrdenacaoRelatorio::OrdenacaoRelatorioCancelar() {
  TShell::Alerta().Alerta("Operação Cancelada Com Sucesso!", TTipoAlerta::TAPressioneESC);
  reject();
}

void TFCadastroOrdenacaoRelatorio::BtnConfirmarClick() {
  TFCadastroBasicoPadrao::BtnConfirmarClick();
  (void)OrdenacaoRelatorioGravar();
}

void TFCadastroOrdenacaoRelatorio::BtnCancelarClick() {
  TFCadastroBasicoPadrao::BtnCancelarClick();
  OrdenacaoRelatorioCancelar();
}

}  // namespace app::reports
