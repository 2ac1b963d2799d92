#include "app/reports/TFCadastroCampoCalculado.h"

#include "app/kit/TDBLookupComboBoxC.h"
#include "app/kit/TEnterTabC.h"
#include "app/kit/TDataSource.h"
#include "app/kit/TLimiteTexto.h"
#include "app/reports/TDMRelatorio.h"
#include "app/shell/TLogErro.h"
#include "app/shell/TShell.h"
#include "platform/db/Connection.h"
#include "platform/db/Result.h"
#include "ui_PainelCadastroCampoCalculado.h"

namespace app::reports {

namespace db = platform::db;

TFCadastroCampoCalculado::TFCadastroCampoCalculado(TDMRelatorio& dm, int codrelatorio, int codrelatoriocampo,
                                                   QWidget* parent)
    : TFCadastroBasicoPadrao(parent),
      dm_(dm),
      codrelatorio_(codrelatorio),
      codrelatoriocampo_(codrelatoriocampo),
      lista_(new kit::TDataSource(this)),
      painel_(std::make_unique<Ui::PainelCadastroCampoCalculado>()) {
  auto* p = new QWidget;
  painel_->setupUi(p);
  kit::TLimiteTexto::Instalar(*painel_->EdtCaption, QStringLiteral("Campo"));
  DefinirPainel(p);
  setWindowTitle("Cadastro Campo");
  resize(368, 251 + 56);
  CodigoPai = codrelatorio;
  CampoPai = "codrelatorio";
  // Enter stays in the formula: it is typed over several lines.
  EnterTabC1->SetEnterAsTab(false);
  dm_.QListaCampoCalcular.Close();
  dm_.QListaCampoCalcular.Params().Set("codrelatorio", db::Value(static_cast<std::int64_t>(codrelatorio)));
  dm_.QListaCampoCalcular.Open();
  lista_->SetDataSet(&dm_.QListaCampoCalcular);
  painel_->CbListaCampos->SetLista(lista_, "codrelatoriocampo", "caption");
  if (codrelatoriocampo_ > 0) {
    const db::Result r = dm_.conexao.Execute(
        "select caption, formula from relatoriocampo where codrelatorio = :r and codrelatoriocampo = :c",
        {{"r", db::Value(static_cast<std::int64_t>(codrelatorio))}, {"c", db::Value(static_cast<std::int64_t>(codrelatoriocampo))}});
    if (r.rowCount() > 0) {
      painel_->EdtCaption->setText(QString::fromStdString(r.field(0, 0).AsText()));
      painel_->MemoFormula->setPlainText(QString::fromStdString(r.field(0, 1).AsText()));
    }
  }
  connect(painel_->BtnAdicionar, &QPushButton::clicked, this, [this] { AdicionarCampo(); });
}

TFCadastroCampoCalculado::~TFCadastroCampoCalculado() = default;

void TFCadastroCampoCalculado::AdicionarCampo() {
  if (painel_->CbListaCampos->currentIndex() < 0) return;
  painel_->MemoFormula->insertPlainText("\"" + painel_->CbListaCampos->currentText() + "\"");
}

bool TFCadastroCampoCalculado::CampoCalculadoGravar() {
  try {
    const std::string caption = painel_->EdtCaption->text().trimmed().toStdString();
    if (caption.empty()) {
      TShell::Alerta().Alerta("Campo Obrigatório: Campo", TTipoAlerta::TAPressioneESC);
      return false;
    }
    const db::Value rel(static_cast<std::int64_t>(codrelatorio_));
    const db::Value cod(static_cast<std::int64_t>(codrelatoriocampo_));
    // Headings are how formulas name columns: two columns of one report never share one.
    if (dm_.conexao
            .Execute("select count(*) from relatoriocampo where codrelatorio = :r and codrelatoriocampo <> :c and "
                     "lower(caption) = lower(:caption)",
                     {{"r", rel}, {"c", cod}, {"caption", caption}})
            .field(0, 0)
            .AsInt64() > 0) {
      TShell::Alerta().Alerta("Campo Já Cadastrado: " + caption, TTipoAlerta::TAPressioneESC);
      return false;
    }
    const std::string formula = painel_->MemoFormula->toPlainText().toStdString();
    if (codrelatoriocampo_ > 0) {
      dm_.conexao.Execute(
          "update relatoriocampo set caption = :caption, formula = :formula where codrelatorio = :r and "
          "codrelatoriocampo = :c",
          {{"caption", caption}, {"formula", formula}, {"r", rel}, {"c", cod}});
    } else {
      codrelatoriocampo_ =
          dm_.conexao
              .Execute(
                  "insert into relatoriocampo (codrelatorio, campo, caption, tipocampo, largura, posicao, formula) "
                  "select :r, '', :caption, 'Calculado', 65, coalesce(max(posicao) + 1, 0), :formula from relatoriocampo "
                  "where codrelatorio = :r returning codrelatoriocampo",
                  {{"r", rel}, {"caption", caption}, {"formula", formula}})
              .field(0, 0)
              .AsInt32();
    }
    if (dm_.TabCampo.Active()) {
      dm_.TabCampo.Refresh();
      dm_.TabCampo.Locate("codrelatoriocampo", {db::Value(static_cast<std::int64_t>(codrelatoriocampo_))});
    }
    TShell::Alerta().Alerta("Operação realizada com sucesso!", TTipoAlerta::TAPressioneESC);
    accept();
    return true;
  } catch (const std::exception& e) {
    TLogErro::GravaLog("Relatório", "relatoriocampo", "CampoCalculadoGravar", e.what(), true, false);
    return false;
  }
}

void TFCadastroCampoCalculado::CampoCalculadoCancelar() {
  TShell::Alerta().Alerta("Operação Cancelada Com Sucesso!", TTipoAlerta::TAPressioneESC);
  reject();
}

void TFCadastroCampoCalculado::BtnConfirmarClick() {
  TFCadastroBasicoPadrao::BtnConfirmarClick();
  (void)CampoCalculadoGravar();
}

void TFCadastroCampoCalculado::BtnCancelarClick() {
  TFCadastroBasicoPadrao::BtnCancelarClick();
  CampoCalculadoCancelar();
}

}  // namespace app::reports
