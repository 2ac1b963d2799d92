/*
 * Lists the correction letters of one CT-e and runs the buttons' actions on the selected one.
 * Atualizar fills FLista and the grid in the same order, so a row number is also an index into
 * FLista. The actions on a letter do not rely on that copy: Gravada reads the record again by its
 * key, and the status rules are tested on what it returns. Actions that may have changed a letter
 * end by loading the list again. SetCte has to be called first, since the loading and the letter
 * screen work on FCodCte.
 */
#include "cte/management/forms/TFListaCCeCTe.h"

#include <cstdio>
#include <QTableWidgetItem>
#include <algorithm>
#include <exception>

#include "app/shell/TErroBanco.h"
#include "app/shell/TLogErro.h"
#include "cte/management/core/TAlteracaoCCe.h"
#include "cte/management/core/TCTE.h"
#include "cte/management/core/TController_CTE.h"
#include "cte/management/core/TController_CteCCe.h"
#include "cte/management/core/TController_CteCCeCorrecao.h"
#include "cte/management/core/TGravacaoCCe.h"
#include "cte/management/core/TvxCTe.h"
#include "cte/management/forms/TCartasCorrecaoCTe.h"
#include "cte/management/forms/TFCadastroCCeCTe.h"
#include "cte/management/forms/TFuncoesModuloCTE.h"
#include "ui_TFListaCCeCTe.h"

namespace cte::gestao::telas {

namespace {

using C = TCartasCorrecaoCTe;

// Day, month and year, padded with zeros: seven hours, eight minutes and nine seconds end as
// "07:08:09", or "07:08" without the seconds. The longer form takes 19 characters plus the
// terminator, within the 32 of the buffer.
std::string DataHora(const vx::TDateTime& d, bool segundos) {
  const auto p = d.Parts();
  char buf[32];
  if (segundos)
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", p.day, p.month, p.year, p.hour, p.minute,
                  p.second);
  else
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d", p.day, p.month, p.year, p.hour, p.minute);
  return buf;
}

// Text made only of spaces counts as blank, so btnVisualizarClick leaves out the whole line
// instead of printing a label with nothing after it.
bool EmBranco(const std::string& s) { return QString::fromStdString(s).trimmed().isEmpty(); }

// The caller hands the item to the grid, which then owns it. Without the editable flag a double
// click shows the letter and does not open a cell editor.
QTableWidgetItem* Celula(const QString& texto) {
  auto* i = new QTableWidgetItem(texto);
  i->setFlags(i->flags() & ~Qt::ItemIsEditable);
  return i;
}

}  // namespace

TFListaCCeCTe::TFListaCCeCTe(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TFListaCCeCTe>()) {
  ui_->setupUi(this);
  ui_->gridCCe->setColumnWidth(0, 50);
  ui_->gridCCe->setColumnWidth(1, 100);
  ui_->gridCCe->setColumnWidth(2, 130);
  ui_->gridCCe->setColumnWidth(3, 140);
  connect(ui_->btnNovo, &QPushButton::clicked, this, [this] { btnNovoClick(); });
  connect(ui_->btnEditar, &QPushButton::clicked, this, [this] { btnEditarClick(); });
  connect(ui_->btnEnviar, &QPushButton::clicked, this, [this] { btnEnviarClick(); });
  connect(ui_->btnVisualizar, &QPushButton::clicked, this, [this] { btnVisualizarClick(); });
  // The row in the signal is not used: btnVisualizarClick works on the selection, which the double
  // click has just set.
  connect(ui_->gridCCe, &QTableWidget::cellDoubleClicked, this, [this] { btnVisualizarClick(); });
  connect(ui_->btnExcluir, &QPushButton::clicked, this, [this] { btnExcluirClick(); });
  connect(ui_->btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
  connect(ui_->btnFechar, &QPushButton::clicked, this, [this] { accept(); });
  // Enter closes the list too, like Esc.
  ui_->btnFechar->setDefault(true);
}

TFListaCCeCTe::~TFListaCCeCTe() = default;

void TFListaCCeCTe::SetCte(int32_t CodCte) {
  FCodCte = CodCte;
  Atualizar();
}

// Rebuilds FLista and the grid from the database. Pointers obtained from Selecionada are invalid
// afterwards, because they point into FLista.
void TFListaCCeCTe::Atualizar() {
  FLista.clear();
  const auto lista = TController_CteCCe::ListarPorCte(FCodCte);
  for (std::size_t i = 0; i < lista->Count(); ++i) FLista.push_back((*lista)[i]);
  const int n = static_cast<int>(FLista.size());
  // The remainder is held at zero: with two letters more than kLimite it says 0, not -2.
  ui_->lblInfo->setText(QString("%1 CC-e(s) registrada(s). Você ainda pode emitir %2 (limite MOC §6.4 = 20).")
                            .arg(n)
                            .arg(std::max(0, C::kLimite - n)));
  QTableWidget& g = *ui_->gridCCe;
  g.setRowCount(n);
  for (int i = 0; i < n; ++i) {
    const TCteCCe& c = FLista[static_cast<std::size_t>(i)];
    g.setItem(i, 0, Celula(QString::number(c.Nseqevento)));
    g.setItem(i, 1, Celula(QString::fromStdString(c.Status)));
    // A letter with no event time gets an empty cell, since there is no value to format.
    g.setItem(i, 2, Celula(c.Datahoraevento.HasValue()
                               ? QString::fromStdString(DataHora(c.Datahoraevento.Value(), false))
                               : QString()));
    g.setItem(i, 3, Celula(QString::fromStdString(c.Numeroprotocolo)));
    // Cut to 80 characters for the grid; btnVisualizarClick shows the message in full.
    g.setItem(i, 4, Celula(QString::fromStdString(c.Mensagem).left(80)));
  }
}

// The pointer belongs to FLista and is good only until the next Atualizar. The range check covers
// a grid row with no record behind it, as when a reload fails after FLista was emptied.
const TCteCCe* TFListaCCeCTe::Selecionada() const {
  const auto linhas = ui_->gridCCe->selectionModel()->selectedRows();
  if (linhas.isEmpty()) return nullptr;
  const int i = linhas.first().row();
  return i < static_cast<int>(FLista.size()) ? &FLista[static_cast<std::size_t>(i)] : nullptr;
}

// On nullptr the clerk has already been told why, so the callers just return. The record is a
// separate copy and stays valid when Atualizar empties FLista.
std::unique_ptr<TCteCCe> TFListaCCeCTe::Gravada(const char* semSelecao) {
  const TCteCCe* c = Selecionada();
  if (c == nullptr) {
    C::Informar(semSelecao);
    return nullptr;
  }
  // The list may be old: another station may have sent, changed or deleted
  // the letter since it was read.
  std::unique_ptr<TCteCCe> gravada = TController_CteCCe::Get(c->Codcte_cce);
  if (!gravada || gravada->Codcte_cce <= 0) {
    // The message has to come before Atualizar: c points into FLista, which the reload clears.
    C::Informar("A CC-e nº " + std::to_string(c->Nseqevento) + " não existe mais (excluída por outra estação).");
    Atualizar();
    return nullptr;
  }
  return gravada;
}

// A key of 0, as btnNovoClick passes, asks for a new letter. When SetCte refuses, the screen is
// not shown and the list is not read again.
void TFListaCCeCTe::AbrirCarta(int32_t codcte_cce) {
  TFCadastroCCeCTe carta(this);
  if (!carta.SetCte(FCodCte, codcte_cce)) return;
  (void)C::Executar(carta);
  Atualizar();
}

void TFListaCCeCTe::btnNovoClick() {
  // The letters in FLista count towards the limit whatever their status, those with an error or
  // rejected included.
  if (FLista.size() >= static_cast<std::size_t>(C::kLimite)) {
    C::Informar("Este CT-e já atingiu o limite de 20 CC-e (MOC §6.4).");
    return;
  }
  AbrirCarta(0);
}

void TFListaCCeCTe::btnEditarClick() {
  const std::unique_ptr<TCteCCe> c = Gravada("Selecione uma CC-e para editar.");
  if (!c) return;
  // Tested on the stored status, not on the one in the grid. A refusal reloads the list because
  // the row shown may be out of date and have made the edit look possible.
  if (!TAlteracaoCCe::Editavel(c->Status)) {
    C::Informar("Só é possível editar CC-e em status Pendente ou Erro. Esta esta como \"" + c->Status + "\".");
    Atualizar();
    return;
  }
  AbrirCarta(c->Codcte_cce);
}

void TFListaCCeCTe::btnEnviarClick() {
  const std::unique_ptr<TCteCCe> c = Gravada("Selecione uma CC-e para enviar.");
  if (!c) return;
  if (c->Status == "Enviado") {
    C::Informar("Esta CC-e já foi enviada com sucesso (protocolo " + c->Numeroprotocolo + ").");
    Atualizar();
    return;
  }
  // Only a rejected letter needs a yes before going on; other statuses that got past the test
  // above are sent without a question.
  if (c->Status == "Rejeitado" &&
      !C::Perguntar("Esta CC-e foi rejeitada pela SEFAZ. Reenviar mesmo assim? (corrija o motivo antes — "
                    "provavelmente vai rejeitar de novo)"))
    return;
  const int32_t codigo = c->Codcte_cce;
  std::string mensagem;
  try {
    // A false result is a failure the service explains in mensagem; an exception goes to the log
    // instead.
    if (C::CriarServico()->EnviarCCeDoBanco(codigo, mensagem))
      C::Informar("CC-e enviada com sucesso.\r\n" + mensagem);
    else
      C::Informar("Falha no envio:\r\n" + mensagem);
  } catch (const std::exception& e) {
    app::TLogErro::GravaLog(TFuncoesModuloCTE::kModulo, C::kTabela, "btnEnviarClick", e, true, false);
  }
  // Reloaded on failure too, as an attempt that failed may still have changed the stored status or
  // message.
  Atualizar();
}

void TFListaCCeCTe::btnVisualizarClick() {
  const std::unique_ptr<TCteCCe> c = Gravada("Selecione uma CC-e para visualizar.");
  if (!c) return;
  std::string texto = QString("CC-e nº %1 - Status: %2")
                          .arg(c->Nseqevento)
                          .arg(QString::fromStdString(c->Status))
                          .toStdString() +
                      "\r\n";
  if (!EmBranco(c->Numeroprotocolo)) texto += "Protocolo: " + c->Numeroprotocolo + "\r\n";
  if (c->Datahoraevento.HasValue()) texto += "Enviada em: " + DataHora(c->Datahoraevento.Value(), true) + "\r\n";
  if (!EmBranco(c->Mensagem)) texto += "Mensagem SEFAZ: " + c->Mensagem + "\r\n";
  texto += "\r\nCorreções:\r\n";
  const auto cte = TController_CTE::Get(FCodCte);
  // The model decides which labels RotuloCampo gives to the corrected fields; when the CT-e cannot
  // be found, 57 is assumed so that the text can still be built.
  const std::string modelo = cte && cte->Codcte > 0 ? C::ModeloDoCte(*cte) : std::string("57");
  const auto correcoes = TController_CteCCeCorrecao::ListarPorCCe(c->Codcte_cce);
  if (correcoes->Count() == 0) texto += "  (nenhuma)";
  for (std::size_t i = 0; i < correcoes->Count(); ++i) {
    const TCteCCeCorrecao& k = (*correcoes)[i];
    // The number is the position in the list, from 1, not a stored value. A second correction on
    // item 3 reads "2) label [item 3]"; an item number of 0 or less adds no suffix.
    texto += "  " + std::to_string(i + 1) + ") " + C::RotuloCampo(modelo, k.Grupoalterado, k.Campoalterado);
    if (k.Nroitemalterado > 0) texto += " [item " + std::to_string(k.Nroitemalterado) + "]";
    texto += "\r\n     -> " + k.Valoralterado + "\r\n";
  }
  C::Informar(texto);
}

void TFListaCCeCTe::btnExcluirClick() {
  const std::unique_ptr<TCteCCe> c = Gravada("Selecione uma CC-e para excluir.");
  if (!c) return;
  // Spares the clerk a pointless question; the binding check is the one Excluir makes after the
  // confirmation, when the status may have changed again.
  if (c->Status == "Enviado") {
    C::Informar("Não é possível excluir uma CC-e já enviada (registro fiscal). Apenas Pendente/Erro podem ser "
                "excluidas.");
    Atualizar();
    return;
  }
  if (!C::Perguntar("Excluir a CC-e nº " + std::to_string(c->Nseqevento) + "? Esta ação não pode ser desfeita."))
    return;
  try {
    // Deleted only under the CT-e's lock, by the status stored then.
    const std::string recusa = TGravacaoCCe::Excluir(FCodCte, c->Codcte_cce);
    // An empty text means the letter was deleted; otherwise it is the reason for the refusal,
    // shown as it comes.
    if (!recusa.empty()) C::Informar(recusa);
  } catch (const std::exception& e) {
    app::TLogErro::GravaLog(TFuncoesModuloCTE::kModulo, C::kTabela, "btnExcluirClick", e.what(), false, false);
    C::Informar(std::string("Falha ao excluir: ") + app::TErroBanco::Texto(e));
  }
  Atualizar();
}

void TFListaCCeCTe::btnImprimirClick() {
  const std::unique_ptr<TCteCCe> c = Gravada("Selecione uma CC-e para imprimir.");
  if (!c) return;
  // Printing does not change the letter, so neither this refusal nor the end of the routine
  // reloads the list. Success is silent; only a failure is told.
  if (c->Status != "Enviado") {
    C::Informar("Apenas CC-e com status \"Enviado\" pode ser impressa. Esta esta como \"" + c->Status + "\".");
    return;
  }
  std::string mensagem;
  try {
    if (!C::CriarServico()->ImprimirEventoCCe(c->Codcte_cce, mensagem))
      C::Informar("Falha ao imprimir CC-e:\r\n" + mensagem);
  } catch (const std::exception& e) {
    app::TLogErro::GravaLog(TFuncoesModuloCTE::kModulo, C::kTabela, "btnImprimirClick", e.what(), false, false);
    C::Informar(std::string("Erro: ") + app::TErroBanco::Texto(e));
  }
}

}  // namespace cte::gestao::telas
