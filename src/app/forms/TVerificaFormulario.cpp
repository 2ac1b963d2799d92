#include "app/forms/TVerificaFormulario.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <exception>

#include "app/kit/IControleDados.h"
#include "app/kit/TDBEditC.h"
#include "app/kit/TDBLookupComboBoxC.h"
#include "app/kit/TDataSource.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TFuncoesFormulario.h"
#include "app/shell/TLogErro.h"
#include "app/shell/TShell.h"
#include "platform/dataset/DataSet.h"

namespace app::forms {

namespace ds = platform::dataset;

namespace {

std::vector<kit::IControleDados*> Controles(QWidget& formulario) {
  std::vector<kit::IControleDados*> r;
  for (QWidget* w : formulario.findChildren<QWidget*>())
    if (auto* c = dynamic_cast<kit::IControleDados*>(w)) r.push_back(c);
  return r;
}

void Focar(kit::IControleDados& c) {
  QWidget* w = c.Widget();
  if (w->isEnabled() && w->parentWidget() != nullptr && w->parentWidget()->isVisible()) w->setFocus();
}

}  // namespace

bool TVerificaFormulario::VerificaCamposObrigatorios(QWidget& formulario) {
  try {
    if (auto* dsTabela = formulario.findChild<kit::TDataSource*>("DSTabela"); dsTabela != nullptr) {
      if (dsTabela->DataSet() == nullptr || !dsTabela->DataSet()->Editing()) return false;
    }
    for (kit::IControleDados* c : Controles(formulario)) {
      if (!c->Obrigatorio() || !c->Vazio()) continue;
      QLabel* titulo = c->Titulo();
      const std::string texto =
          titulo != nullptr ? titulo->text().remove('&').toStdString() + " Não Informado" : "Verifique Os Campos Em Negrito!";
      TShell::Alerta().Alerta(texto, TTipoAlerta::TAPressioneESC);
      Focar(*c);
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    TLogErro::GravaLog("UFuncoesFormularioPadrao", "", "VerificaCamposObrigatorios", e, true, false);
    return false;
  }
}

bool TVerificaFormulario::GravaTextosDigitados(QWidget& formulario) {
  for (auto* e : formulario.findChildren<kit::TDBEditC*>()) {
    if (e->GravarNoCampo()) continue;
    Focar(*e);
    return false;
  }
  return true;
}

namespace {

// The first control marked for the duplicate check whose value another row
// holds: its message ("" when none) and the control. With travar (inside the
// save's transaction) each value is first locked, so a row another station is
// storing with it is waited for and seen.
std::string PrimeiroDuplicado(std::string_view tabela, std::string_view campoChave, std::string_view campoPai,
                              QWidget& formulario, bool travar, kit::IControleDados*& controle) {
  for (kit::IControleDados* c : Controles(formulario)) {
    if (!c->VerificaDuplicado() || c->Vazio()) continue;
    ds::DataField* valor = c->Campo();
    if (valor == nullptr) continue;
    ds::DataSet& dados = valor->dataSet();
    if (auto* lookup = dynamic_cast<kit::TDBLookupComboBoxC*>(c)) {
      // The value compared is the list's key of the chosen entry, in the column of that name.
      ds::DataSet* lista = lookup->ListSource() != nullptr ? lookup->ListSource()->DataSet() : nullptr;
      if (lista == nullptr) continue;
      valor = &lista->FieldByName(lookup->KeyField().toStdString());
    }
    ds::DataField& chave = dados.FieldByName(campoChave);
    // A control may limit its check to the rows that share another field with
    // this one (a city's name within its state), set in Designer.
    const std::string por = c->Widget()->property("_04VerificaDuplicadoPor").toString().toStdString();
    const std::string_view segunda = por.empty() ? campoPai : std::string_view(por);
    ds::DataField* pai = segunda.empty() ? nullptr : &dados.FieldByName(segunda);
    if (travar) TFuncoesFormulario::TravarValor(GetConn(), tabela, valor->name(), valor->AsString());
    std::string duplicado = TFuncoesFormulario::CampoDuplicado(GetConn(), tabela, pai, chave, *valor);
    if (duplicado.empty()) continue;
    controle = c;
    return duplicado;
  }
  return {};
}

}  // namespace

bool TVerificaFormulario::VerificaRegistroExistente(std::string_view tabela, std::string_view campoChave,
                                                    std::string_view campoPai, QWidget& formulario) {
  try {
    kit::IControleDados* controle = nullptr;
    const std::string duplicado = PrimeiroDuplicado(tabela, campoChave, campoPai, formulario, false, controle);
    if (duplicado.empty()) return true;
    (void)TShell::Alerta().Alerta(duplicado, TTipoAlerta::TAPressioneESC);
    Focar(*controle);
    return false;
  } catch (const std::exception& e) {
    TLogErro::GravaLog("FuncoesFormularioPadrao", tabela, "VerificaRegistroExistente", e, true, false);
    return false;
  }
}

std::string TVerificaFormulario::RegistroDuplicadoNaGravacao(std::string_view tabela, std::string_view campoChave,
                                                             std::string_view campoPai, QWidget& formulario,
                                                             QWidget*& controle) {
  kit::IControleDados* c = nullptr;
  std::string duplicado = PrimeiroDuplicado(tabela, campoChave, campoPai, formulario, true, c);
  controle = c != nullptr ? c->Widget() : nullptr;
  return duplicado;
}

void TVerificaFormulario::FocarControle(QWidget* controle) {
  if (auto* c = dynamic_cast<kit::IControleDados*>(controle)) Focar(*c);
}

void TVerificaFormulario::PesquisaPadrao(long long codigo, kit::TDBLookupComboBoxC& combo) {
  if (codigo <= 0) return;
  PesquisaPadrao(QString::number(codigo), combo);
}

void TVerificaFormulario::PesquisaPadrao(const QString& codigo, kit::TDBLookupComboBoxC& combo) {
  try {
    if (combo.ListSource() != nullptr && combo.ListSource()->DataSet() != nullptr &&
        combo.ListSource()->DataSet()->Active())
      combo.ListSource()->DataSet()->Refresh();
    combo.Recarregar();
    if (ds::DataField* f = combo.Campo(); f != nullptr && combo.DataSource()->Editar()) f->SetText(codigo.toStdString());
    combo.SetKeyValue(codigo);
  } catch (const std::exception& e) {
    TLogErro::GravaLog("UFuncoesFormularioPadrao", "", "PesquisaPadrao", e, true, false);
  }
}

void TVerificaFormulario::HabilitaHint(QWidget& formulario) {
  // Qt shows tooltips always; the switch is the form's attribute of the same meaning.
  formulario.setAttribute(Qt::WA_AlwaysShowToolTips, true);
}

void TVerificaFormulario::AbandonarControle(QWidget& formulario) {
  QWidget* foco = QApplication::focusWidget();
  if (foco == nullptr || foco->window() != formulario.window()) return;
  // What was typed goes with the edit: the control shows its field again, so
  // leaving it writes nothing and no refused text holds the clerk.
  if (auto* c = dynamic_cast<kit::IControleDados*>(foco)) c->LerDoCampo();
  foco->clearFocus();
}

void TVerificaFormulario::SairDoControle(QWidget& formulario) {
  QWidget* foco = QApplication::focusWidget();
  if (foco == nullptr || foco->window() != formulario.window()) return;
  if (auto* c = dynamic_cast<kit::IControleDados*>(foco)) c->GravarNoCampo();
  foco->clearFocus();
}

}  // namespace app::forms
