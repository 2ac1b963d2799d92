/*
 * Describes the vehicle register and adds the behaviour its edit form needs beyond plain data
 * binding. Definicao hands AoMostrar to the form as its show step, and AoMostrar connects the
 * owner combo, the owner's document and the carrier-type combo. The carrier type travels both ways
 * between a plain combo and the tipotransportador field, through a pair of code and item
 * conversions. The owner rule writes to the same dataset, reached through the form's DSTabela, and
 * reloads the controls afterwards.
 */
#include "registers/veiculomdfe/TFuncoesModuloVeiculoMDFe.h"

#include <QComboBox>
#include <exception>

#include "app/forms/TFCadastroPadrao.h"
#include "app/kit/IControleDados.h"
#include "app/kit/TDBComboBoxC.h"
#include "app/kit/TDBEditC.h"
#include "app/kit/TDataSource.h"
#include "app/shell/TLogErro.h"
#include "app/shell/TUteis.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"
#include "registers/documentos/TFuncoesDocumentos.h"
#include "ui_PainelCadastroVeiculoMDFe.h"

namespace registers {

namespace ds = platform::dataset;
using app::forms::TFCadastroPadrao;
using Modulo = TFuncoesModuloVeiculoMDFe;

namespace {

// Records a caught exception under this register's module and table. The callers do not rethrow,
// so a failed step ends there and the form carries on.
void Log(const char* rotina, const std::exception& e) {
  app::TLogErro::GravaLog(Modulo::kModulo, Modulo::kTabela, rotina, e, true, false);
}

// The owner's controls and fields; the first six are required when the owner is another.
struct CampoProprietario {
  const char* controle;
  const char* campo;
};
// The order is part of the rule, because the required controls are counted by position: taf and
// nroregestadual stand seventh and eighth and so stay optional. A new required entry must go
// before them and raise the count below.
constexpr CampoProprietario kProprietario[] = {
    {"cbTipoProprietario", "tipoproprietario"}, {"cbUf", "uf"}, {"edRntrcProprietario", "rntrcproprietario"},
    {"edNome", "nome"}, {"DBEditC15", "cpfcnpj"}, {"edIe", "ie"}, {"edTaf", "taf"},
    {"edNroRegEstadual", "nroregestadual"}};
constexpr int kObrigatoriosProprietario = 6;

// Tries the two control classes in turn, as each has its own setter; a null pointer or another
// kind of widget is left unchanged.
void SetObrigatorio(QWidget* w, bool on) {
  if (auto* e = qobject_cast<app::kit::TDBEditC*>(w)) e->set_01Obrigatorio(on);
  else if (auto* c = qobject_cast<app::kit::TDBComboBoxC*>(w)) c->set_01Obrigatorio(on);
}

// Shows the stored carrier type in its plain combo.
void MostrarTipoTransportador(TFCadastroPadrao& f) {
  try {
    auto* combo = f.findChild<QComboBox*>("cbTipoTransp");
    ds::DataSet* d = f.DSTabela->DataSet();
    if (combo == nullptr || d == nullptr || !d->Active()) return;
    // With no row and no insert or edit under way there is nothing to read, so the empty item is
    // shown. During an insert the field is read even if the dataset still counts as empty.
    const std::string codigo = d->IsEmpty() && !d->Editing() ? std::string() : d->FieldByName("tipotransportador").AsString();
    const int item = Modulo::ItemTipoTransportador(codigo);
    if (combo->currentIndex() != item) {
      // Without the blocker, setCurrentIndex would run TipoTransportadorEscolhido as if the user
      // had chosen. A stored code such as "9" shows as item 0, and that handler would then
      // overwrite it with an empty string merely because the row was displayed.
      const QSignalBlocker bloqueio(combo);
      combo->setCurrentIndex(item);
    }
  } catch (const std::exception& e) {
    Log("DSTabelaDataChange", e);
  }
}

// The chosen carrier type into tipotransportador, only when it differs.
void TipoTransportadorEscolhido(TFCadastroPadrao& f, int item) {
  try {
    ds::DataSet* d = f.DSTabela->DataSet();
    if (d == nullptr || !d->Active()) return;
    const std::string codigo = Modulo::CodigoTipoTransportador(item);
    ds::DataField& campo = d->FieldByName("tipotransportador");
    // A null field does not count as equal to the empty code, so choosing the empty item over null
    // still writes an empty string. Choosing item 2 when the field already holds "2" returns here
    // and does not open an edit.
    if ((!d->IsEmpty() || d->Editing()) && campo.AsString() == codigo && !(codigo.empty() && campo.IsNull())) return;
    // An insert or edit already open is kept; otherwise the row enters edit state before the value
    // is set.
    if (!d->Editing()) d->Edit();
    campo.SetValue(platform::db::Value(codigo));
  } catch (const std::exception& e) {
    Log("cbTipoTranspChange", e);
  }
}

// Connects the edit form's controls once they exist. Each control is looked up by name and skipped
// when absent, so a name changed in the panel silently drops its behaviour.
void AoMostrar(TFCadastroPadrao& f) {
  try {
    if (auto* proprietario = f.findChild<app::kit::TDBComboBoxC*>("DBComboBoxC4")) {
      // Only a choice made by the user, on a row being inserted or edited.
      QObject::connect(proprietario, &QComboBox::activated, &f, [&f] {
        ds::DataSet* d = f.DSTabela->DataSet();
        if (d != nullptr && d->Editing()) Modulo::HabilitaCamposProprietario(f);
      });
    }
    if (auto* documento = f.findChild<app::kit::TDBEditC*>("DBEditC15")) {
      QObject::connect(documento, &QLineEdit::editingFinished, documento, [documento] {
        // The typed text goes into the field first, since the document check works on the field
        // and not on the control. If it cannot be stored, the check is skipped.
        if (!documento->GravarNoCampo()) return;
        ds::DataField* campo = documento->Campo();
        // An owner's document left empty is the required check's business.
        if (campo == nullptr || app::TUteis::Trim(campo->AsString()).empty()) return;
        (void)TFuncoesDocumentos::ValidaDocumentoCampo(*campo);
        // The check's answer is discarded here; the control is reloaded so that it shows what the
        // field holds afterwards.
        documento->LerDoCampo();
      });
    }
    // This combo is a plain QComboBox with no field of its own, so both directions are connected
    // by hand: its index changes write the field, and the data source signals below refresh it.
    if (auto* tipo = f.findChild<QComboBox*>("cbTipoTransp")) {
      QObject::connect(tipo, &QComboBox::currentIndexChanged, &f,
                       [&f](int item) { TipoTransportadorEscolhido(f, item); });
    }
    for (auto sinal : {&app::kit::TDataSource::dadosAlterados, &app::kit::TDataSource::rolou})
      QObject::connect(f.DSTabela, sinal, &f, [&f] { MostrarTipoTransportador(f); });
    QObject::connect(f.DSTabela, &app::kit::TDataSource::campoAlterado, &f, [&f](int) { MostrarTipoTransportador(f); });
    // The signals report only later changes, so the row already current is shown here.
    MostrarTipoTransportador(f);
  } catch (const std::exception& e) {
    Log("FormShow", e);
  }
}

}  // namespace

// Item 2 gives "2"; 0, the -1 Qt uses for no selection, and anything above 3 give the empty
// string.
std::string TFuncoesModuloVeiculoMDFe::CodigoTipoTransportador(int item) {
  return item >= 1 && item <= 3 ? std::to_string(item) : std::string();
}

// The match is exact, so "01" or "1 " falls to the empty item. Codes "1" to "3" survive a round
// trip through CodigoTipoTransportador.
int TFuncoesModuloVeiculoMDFe::ItemTipoTransportador(const std::string& codigo) {
  if (codigo == "1") return 1;
  if (codigo == "2") return 2;
  if (codigo == "3") return 3;
  return 0;
}

// Does nothing unless the widget is the register form itself and holds the owner combo. Outside
// insert or edit it still switches the controls but leaves the fields alone.
void TFuncoesModuloVeiculoMDFe::HabilitaCamposProprietario(QWidget& formulario) {
  try {
    auto* f = dynamic_cast<TFCadastroPadrao*>(&formulario);
    auto* dono = formulario.findChild<QComboBox*>("DBComboBoxC4");
    if (f == nullptr || dono == nullptr) return;
    const QString texto = dono->currentText();
    // The decision rests on the displayed text, so the combo's item must read exactly "Emitente".
    const bool outro = !texto.isEmpty() && texto != "Emitente";
    ds::DataSet* d = f->DSTabela->DataSet();
    int i = 0;
    for (const CampoProprietario& c : kProprietario) {
      QWidget* w = formulario.findChild<QWidget*>(c.controle);
      // The counter advances only for another owner, giving true for indexes 0 to 5 and false for
      // 6 and 7. It moves before the missing-control test, so an absent control does not shift the
      // limit.
      const bool obrigatorio = outro && i++ < kObrigatoriosProprietario;
      // Clearing comes before the control test, so the field is emptied even when the panel lacks
      // its control.
      if (!outro && d != nullptr && d->Editing()) d->FieldByName(c.campo).SetValue(platform::db::Value(std::string()));
      if (w == nullptr) continue;
      w->setEnabled(outro);
      SetObrigatorio(w, obrigatorio);
      // Reloading after the clearing keeps the old owner's text from staying in the disabled
      // control.
      if (auto* controle = dynamic_cast<app::kit::IControleDados*>(w)) controle->LerDoCampo();
    }
  } catch (const std::exception& e) {
    Log("HabilitaCamposProprietario", e);
  }
}

// Three queries read the same table: the full row, a search row that drops owner details such as
// tipoproprietario and uf, and a short lookup row with the key, plate and renanvan. The column
// names here must match those used by kProprietario and the carrier-type handlers.
app::forms::TDefinicaoRegistro TFuncoesModuloVeiculoMDFe::Definicao() {
  return {
      .modulo = kModulo,
      .tabela = kTabela,
      .campoChave = kCampoChave,
      .select = "select vm.codveiculomdfe, vm.rntrcveiculo, vm.codagentamentodoporto, vm.tipocarroceria, vm.placa, "
                "vm.tarakg, vm.renanvan, vm.ufplaca, vm.tiporodado, vm.capacidadekg, vm.capacidadem3, "
                "vm.emitenteproprietario, vm.tipoproprietario, vm.rntrcproprietario, vm.uf, vm.cpfcnpj, vm.nome, "
                "vm.ie, vm.tipoveiculo, vm.taf, vm.nroregestadual, vm.tipotransportador from veiculomdfe vm",
      .selectPesquisa = "select vm.codveiculomdfe, vm.rntrcveiculo, vm.tipocarroceria, vm.placa, vm.tarakg, "
                        "vm.renanvan, vm.ufplaca, vm.tiporodado, vm.capacidadekg, vm.capacidadem3, vm.cpfcnpj, "
                        "vm.nome, vm.ie, vm.tipoveiculo from veiculomdfe vm",
      .ordemLista = "placa",
      .colunaDescricao = "placa",
      .rotuloDescricao = "Placa",
      .captionCadastro = "Cadastro Veículo",
      .captionPesquisa = "Pesquisa Veículo",
      .criarPainel = app::forms::PainelDe<Ui::PainelCadastroVeiculoMDFe>(),
      .campos = {{"codveiculomdfe", ds::FieldDeclaration().Label("Código").Width(8)},
                 {"rntrcveiculo", ds::FieldDeclaration().Label("RNTRC Veículo").Width(10)},
                 {"codagentamentodoporto", ds::FieldDeclaration().Visible(false)},
                 {"tipocarroceria", ds::FieldDeclaration().Label("Tipo Correceria").Width(15)},
                 {"placa", ds::FieldDeclaration().Label("Placa").Width(9)},
                 {"tarakg", ds::FieldDeclaration().Label("Tara").Width(8)},
                 {"renanvan", ds::FieldDeclaration().Label("Renavan").Width(14)},
                 {"ufplaca", ds::FieldDeclaration().Label("UF Placa").Width(5)},
                 {"tiporodado", ds::FieldDeclaration().Label("Tipo Rodado").Width(15)},
                 {"capacidadekg", ds::FieldDeclaration().Label("KG").Width(8)},
                 {"capacidadem3", ds::FieldDeclaration().Label("M3").Width(8)},
                 {"emitenteproprietario", ds::FieldDeclaration().Label("Proprietário")},
                 {"tipoproprietario", ds::FieldDeclaration().Label("Tipo Proprietário")},
                 {"rntrcproprietario", ds::FieldDeclaration().Label("RNTRC Proprietário")},
                 {"uf", ds::FieldDeclaration().Label("UF").Width(4)},
                 {"cpfcnpj", ds::FieldDeclaration().Label("CPF/CNPJ").Width(18)},
                 {"nome", ds::FieldDeclaration().Label("Nome").Width(30)},
                 {"ie", ds::FieldDeclaration().Label("IE Proprietário").Width(14)},
                 {"tipoveiculo", ds::FieldDeclaration().Label("Tipo Veículo").Width(10)},
                 {"taf", ds::FieldDeclaration().Label("TAF")},
                 {"nroregestadual", ds::FieldDeclaration().Label("Número do Registro Estadual")},
                 {"tipotransportador", ds::FieldDeclaration().Label("Tipo Transportador")}},
      .selectLookup = "select vm.codveiculomdfe, vm.placa, vm.renanvan from veiculomdfe vm",
      .colunaLookup = "placa",
      .ordemLookup = "placa",
      .aoMostrarCadastro = AoMostrar,
  };
}

}  // namespace registers
