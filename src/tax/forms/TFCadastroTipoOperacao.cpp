/*
 * Edits one operation type and keeps its document flags and its classification in step. A click on
 * one of the four document boxes reaches chkDocumentoClick, which works on the edited row, unmarks
 * the other documents, drops a classification chosen for another kind and binds the combo again to
 * the list of the new kind. The dataset row is the shared state: the helpers read the flags from
 * it and not from the boxes, so the click must be in its field before they are asked.
 */
#include "tax/forms/TFCadastroTipoOperacao.h"

#include <algorithm>
#include <exception>
#include <iterator>

#include "app/forms/TModuloRegistro.h"
#include "app/kit/TDBCheckBoxC.h"
#include "app/shell/TLogErro.h"
#include "app/shell/TShell.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"
#include "tax/forms/TFuncoesModuloRT_Classificacao.h"
#include "ui_PainelCadastroTipoOperacao.h"

namespace tax::forms {

namespace ds = platform::dataset;
namespace db = platform::db;
using tax::rt::TTipoPesquisaCClassTrib;

namespace {

// A further document needs its field here, its box in the constructor's loop, a branch in Tipo and
// a case in ConfiguraListaClassificacao.
const char* const kDocumentos[] = {"indnfe", "indnfse", "indcte", "indnfcom"};

// A row is there to read: a saved one, or the new one being inserted (which
// the dataset does not count until it is posted).
bool TemLinha(const ds::DataSet* d) {
  return d != nullptr && d->Active() && (!d->IsEmpty() || d->state() == ds::DataSet::State::Insert);
}

// The order decides for a row with several flags: NFS-e and NF-e both marked give tpcNFSe.
TTipoPesquisaCClassTrib Tipo(bool nfse, bool cte, bool nfcom) {
  if (nfse) return TTipoPesquisaCClassTrib::tpcNFSe;
  if (cte) return TTipoPesquisaCClassTrib::tpcCTE;
  if (nfcom) return TTipoPesquisaCClassTrib::tpcNFCom;
  return TTipoPesquisaCClassTrib::tpcNFE;  // NF-e, or no document
}

}  // namespace

TFCadastroTipoOperacao::TFCadastroTipoOperacao(app::forms::TModuloRegistro& modulo, QWidget* parent)
    : TFCadastroRegistro(modulo, parent), modulo_(modulo), painel_(std::make_unique<Ui::PainelCadastroTipoOperacao>()) {
  auto* w = new QWidget;
  painel_->setupUi(w);
  DefinirPainel(w);
  // After each box's own handler, which has written the click into its field.
  for (app::kit::TDBCheckBoxC* c : {painel_->chkIndNFe, painel_->chkIndNFSe, painel_->chkIndCTe, painel_->chkIndNFCom})
    connect(c, &QCheckBox::clicked, this, [this, c] { chkDocumentoClick(c); });
  connect(painel_->btnPesquisaCClasstrib, &QPushButton::clicked, this, [this] { btnPesquisaCClasstribClick(); });
  // The empty entry means no operation with a governmental body: an empty text, not a null.
  connect(painel_->cbRtTpOper, &QComboBox::activated, this, [this] {
    // Runs for the user's choice only, as activated is not emitted when code changes the combo.
    // The null test leaves a value already in the field alone.
    ds::DataSet* d = DSTabela->DataSet();
    if (d == nullptr || !d->Editing() || !painel_->cbRtTpOper->currentText().isEmpty()) return;
    ds::DataField& f = d->FieldByName("rt_tpoper");
    if (f.IsNull()) f.SetValue(db::Value(std::string()));
  });
}

// Defined here because the header only forward-declares the panel class, and unique_ptr needs the
// complete type to delete it.
TFCadastroTipoOperacao::~TFCadastroTipoOperacao() = default;

// No readable row and a null field both count as not marked, so with a closed dataset the count is
// 0 and the kind falls to NF-e.
bool TFCadastroTipoOperacao::Marcado(const std::string& campo) const {
  ds::DataSet* d = DSTabela->DataSet();
  if (!TemLinha(d)) return false;
  const ds::DataField& f = d->FieldByName(campo);
  return !f.IsNull() && f.AsBoolean();
}

TTipoPesquisaCClassTrib TFCadastroTipoOperacao::TipoPesquisaClassificacao() const {
  return Tipo(Marcado("indnfse"), Marcado("indcte"), Marcado("indnfcom"));
}

int TFCadastroTipoOperacao::QuantidadeDocumentos() const {
  int n = 0;
  for (const char* c : kDocumentos) n += Marcado(c) ? 1 : 0;
  return n;
}

void TFCadastroTipoOperacao::DesmarcaOutrosDocumentos(const std::string& campo) {
  ds::DataSet* d = DSTabela->DataSet();
  for (const char* c : kDocumentos) {
    // Marcado is true only with a readable row, so past this test d is not null.
    if (campo == c || !Marcado(c)) continue;
    if (!d->Editing()) d->Edit();
    d->FieldByName(c).SetValue(false);
  }
}

void TFCadastroTipoOperacao::ConfiguraListaClassificacao() {
  auto& combo = *painel_->dblCClassTrib;
  auto* memo = painel_->memoCClasstrib;
  switch (TipoPesquisaClassificacao()) {
    case TTipoPesquisaCClassTrib::tpcCTE: TFuncoesModuloRT_Classificacao::Lista_CTE(combo, memo); break;
    case TTipoPesquisaCClassTrib::tpcNFCom: TFuncoesModuloRT_Classificacao::Lista_NFCom(combo, memo); break;
    case TTipoPesquisaCClassTrib::tpcNFSe: TFuncoesModuloRT_Classificacao::Lista_NFSe(combo, memo); break;
    default: TFuncoesModuloRT_Classificacao::Lista_NFe(combo, memo, std::string()); break;
  }
}

void TFCadastroTipoOperacao::FormShow() {
  TFCadastroRegistro::FormShow();
  HabilitaBotoesNavegacao(false);
  // The list depends on the row's flags, so it is bound at every showing and not once in the
  // constructor.
  ConfiguraListaClassificacao();
}

void TFCadastroTipoOperacao::chkDocumentoClick(QObject* Sender) {
  auto* caixa = qobject_cast<app::kit::TDBCheckBoxC*>(Sender);
  if (caixa == nullptr || caixa->window() != this) return;
  const std::string campo = caixa->CampoNome().toStdString();
  const auto* fim = std::end(kDocumentos);
  if (std::find_if(std::begin(kDocumentos), fim, [&](const char* c) { return campo == c; }) == fim) return;
  const auto& d = modulo_.Definicao();
  try {
    ds::DataSet* dados = DSTabela->DataSet();
    if (!TemLinha(dados)) return;
    const bool marcado = caixa->isChecked();
    // The box's own handler has already written the click: the row before it
    // is the row now with this document the other way.
    const auto antes = [&](const char* c) { return campo == c ? !marcado : Marcado(c); };
    // With NF-e marked and NFS-e just clicked, antes("indnfse") is false and the kind before is
    // tpcNFE; after the others are unmarked it is tpcNFSe, so the classification is cleared.
    const TTipoPesquisaCClassTrib anterior = Tipo(antes("indnfse"), antes("indcte"), antes("indnfcom"));
    if (!dados->Editing()) dados->Edit();
    if (Marcado(campo) != marcado) dados->FieldByName(campo).SetValue(marcado);
    if (marcado) {
      DesmarcaOutrosDocumentos(campo);
    } else if (QuantidadeDocumentos() == 0) {
      dados->FieldByName(campo).SetValue(true);
      // Field and box are both put back. setChecked does not emit clicked, so this handler is not
      // entered again, and the return leaves the classification as it was.
      caixa->setChecked(true);
      (void)app::TShell::Alerta().Alerta(kUmDocumento, app::TTipoAlerta::TAPressioneESC);
      return;
    }
    // Must come before the list is bound again: the binding looks up the code that the combo's
    // field holds at that moment, and a code of the former kind would be looked for in the new
    // list.
    if (TipoPesquisaClassificacao() != anterior) dados->FieldByName("cclasstrib").Clear();
    ConfiguraListaClassificacao();
  } catch (const std::exception& e) {
    app::TLogErro::GravaLog(d.modulo, d.tabela, "chkDocumentoClick", e, true, false);
  }
}

void TFCadastroTipoOperacao::btnPesquisaCClasstribClick() {
  // Every classification of the document, whatever its indicators.
  (void)TFuncoesModuloRT_Classificacao::Pesquisa(*painel_->dblCClassTrib, TipoPesquisaClassificacao(), true, true, true,
                                                 true, true, std::string());
}

void TFCadastroTipoOperacao::BtnConfirmarClick() {
  // Names TFCadastroPadrao and so passes over TFCadastroRegistro; the confirmation is asked for
  // below, once the flags have been counted.
  TFCadastroPadrao::BtnConfirmarClick();
  if (QuantidadeDocumentos() >= 1) {
    (void)modulo_.ConfirmarCadastro(*this, true);
    return;
  }
  (void)app::TShell::Alerta().Alerta(kMarqueUmDocumento, app::TTipoAlerta::TAPressioneESC);
}

}  // namespace tax::forms
