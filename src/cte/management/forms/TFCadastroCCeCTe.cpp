/*
 * Edits a list of corrections in memory and writes it to the store only on one of the two save
 * buttons. SetCte must run and return true before the dialog is shown, since it loads the CT-e,
 * key, model and sequence the other methods use. Adding, editing and removing change the vector
 * and then rebuild the grid from it, so grid row i shows vector element i. Sending stores the
 * letter first and then sends it by its stored code.
 */
#include "cte/management/forms/TFCadastroCCeCTe.h"

#include <QHeaderView>
#include <QTableWidgetItem>
#include <exception>

#include "app/shell/TLogErro.h"
#include "cte/management/core/TCTE.h"
#include "cte/management/core/TController_CTE.h"
#include "cte/management/core/TController_CteCCe.h"
#include "cte/management/core/TController_CteCCeCorrecao.h"
#include "cte/management/core/TController_CteXml.h"
#include "cte/management/core/TGravacaoCCe.h"
#include "cte/management/core/TvxCTe.h"
#include "cte/management/forms/TCartasCorrecaoCTe.h"
#include "cte/management/forms/TFEditarCorrecaoCCe.h"
#include "cte/management/forms/TFuncoesModuloCTE.h"
#include "ui_TFCadastroCCeCTe.h"

namespace cte::gestao::telas {

namespace {

using C = TCartasCorrecaoCTe;

QTableWidgetItem* Celula(const std::string& texto) {
  // The table takes ownership of this item once setItem receives it.
  auto* i = new QTableWidgetItem(QString::fromStdString(texto));
  i->setFlags(i->flags() & ~Qt::ItemIsEditable);
  return i;
}

}  // namespace

TFCadastroCCeCTe::TFCadastroCCeCTe(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TFCadastroCCeCTe>()) {
  ui_->setupUi(this);
  ui_->gridCorrecoes->setColumnWidth(0, 40);
  ui_->gridCorrecoes->setColumnWidth(1, 260);
  ui_->gridCorrecoes->setColumnWidth(2, 300);
  connect(ui_->btnAdicionar, &QPushButton::clicked, this, [this] { btnAdicionarClick(); });
  connect(ui_->btnEditar, &QPushButton::clicked, this, [this] { btnEditarClick(); });
  connect(ui_->gridCorrecoes, &QTableWidget::cellDoubleClicked, this, [this] { btnEditarClick(); });
  connect(ui_->btnRemover, &QPushButton::clicked, this, [this] { btnRemoverClick(); });
  connect(ui_->btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
  connect(ui_->btnSalvarEnviar, &QPushButton::clicked, this, [this] { btnSalvarEnviarClick(); });
  connect(ui_->btnCancelar, &QPushButton::clicked, this, [this] { reject(); });
}

TFCadastroCCeCTe::~TFCadastroCCeCTe() = default;

// A check that fails shows its reason and returns at once, with the labels and the grid not yet
// filled. The order matters: the access key is looked up only for a CT-e that exists, and the
// sequence only for one that has a key.
bool TFCadastroCCeCTe::SetCte(int32_t CodCte, int32_t CodCteCCe) {
  FCodCte = CodCte;
  FCodCteCCe = CodCteCCe;
  FCteAtual = TController_CTE::Get(CodCte);
  if (!FCteAtual || FCteAtual->Codcte == 0) {
    C::Informar("CT-e não encontrado.");
    return false;
  }
  FNumeroCte = FCteAtual->Numerocte;
  FModelo = C::ModeloDoCte(*FCteAtual);
  const auto xml = TController_CteXml::Get(CodCte);
  // A missing row and a key of blanks both count as not transmitted.
  FChaveAcesso = xml ? QString::fromStdString(xml->Chaveacesso).trimmed().toStdString() : std::string();
  if (FChaveAcesso.empty()) {
    C::Informar("Este CT-e ainda não foi transmitido. A Carta de Correção só é permitida em CT-e autorizado.");
    return false;
  }
  // A last sequence of 19 gives 20, which still passes; a last sequence of 20 gives 21 and is
  // refused.
  FProximoNSeq = TController_CteCCe::UltimaSequencia(CodCte) + 1;
  if (FProximoNSeq > C::kLimite) {
    C::Informar("Este CT-e já atingiu o limite de 20 Cartas de Correção (MOC §6.4). Não é possível enviar mais.");
    return false;
  }
  ui_->lblCte->setText(QString("CT-e nº %1 (modelo %2)").arg(FNumeroCte).arg(QString::fromStdString(FModelo)));
  ui_->lblChave->setText(QString::fromStdString("Chave: " + FChaveAcesso));
  ui_->lblSequencia->setText(QString("Nº sequencial desta CC-e: %1 (de até 20)").arg(FProximoNSeq));
  if (CodCteCCe > 0) {
    FCorrecoes.clear();
    const auto lista = TController_CteCCeCorrecao::ListarPorCCe(CodCteCCe);
    // Copies, so changes stay in this dialog until the letter is stored.
    for (std::size_t i = 0; i < lista->Count(); ++i) FCorrecoes.push_back((*lista)[i]);
    const auto carta = TController_CteCCe::Get(CodCteCCe);
    // An existing letter keeps its own sequence instead of the next free one.
    if (carta && carta->Codcte_cce > 0) FProximoNSeq = carta->Nseqevento;
    ui_->lblSequencia->setText(QString("Nº sequencial: %1 (editando)").arg(FProximoNSeq));
  }
  PreencherLista();
  return true;
}

void TFCadastroCCeCTe::PreencherLista() {
  QTableWidget& g = *ui_->gridCorrecoes;
  // The row count follows the list and shrinks after a removal; setItem below replaces and deletes
  // what a kept row held.
  g.setRowCount(static_cast<int>(FCorrecoes.size()));
  for (int i = 0; i < static_cast<int>(FCorrecoes.size()); ++i) {
    const TCteCCeCorrecao& c = FCorrecoes[static_cast<std::size_t>(i)];
    QString valor = QString::fromStdString(c.Valoralterado);
    // Cut for display only: the vector keeps the full text.
    if (valor.size() > 60) valor = valor.left(60) + "...";
    g.setItem(i, 0, Celula(std::to_string(i + 1)));
    g.setItem(i, 1, Celula(C::RotuloCampo(FModelo, c.Grupoalterado, c.Campoalterado)));
    g.setItem(i, 2, Celula(valor.toStdString()));
    g.setItem(i, 3, Celula(c.Nroitemalterado > 0 ? std::to_string(c.Nroitemalterado) : "-"));
  }
}

// Gives -1 when nothing is selected or the row has no correction behind it, so callers test the
// result before using it as an index.
int TFCadastroCCeCTe::LinhaSelecionada() const {
  const auto linhas = ui_->gridCorrecoes->selectionModel()->selectedRows();
  if (linhas.isEmpty()) return -1;
  const int i = linhas.first().row();
  return i < static_cast<int>(FCorrecoes.size()) ? i : -1;
}

// Writes into correcao only after the editor was accepted, so on cancel the caller's object is
// unchanged. With inicial false the editor opens without values, for a new correction.
bool TFCadastroCCeCTe::EditarCorrecao(TCteCCeCorrecao& correcao, bool inicial) {
  TFEditarCorrecaoCCe editor(this);
  editor.SetModelo(FModelo);
  editor.SetCteContexto(FCteAtual.get());
  if (inicial)
    editor.SetValoresIniciais(correcao.Grupoalterado, correcao.Campoalterado, correcao.Valoralterado,
                              correcao.Nroitemalterado);
  if (C::Executar(editor) != QDialog::Accepted) return false;
  correcao.Grupoalterado = editor.GrupoAlterado();
  correcao.Campoalterado = editor.CampoAlterado();
  correcao.Valoralterado = editor.ValorAlterado();
  correcao.Nroitemalterado = editor.NroItemAlterado();
  return true;
}

void TFCadastroCCeCTe::btnAdicionarClick() {
  if (FCorrecoes.size() >= static_cast<std::size_t>(C::kLimite)) {
    C::Informar("Uma CC-e aceita no máximo 20 correções (MOC §6.4).");
    return;
  }
  TCteCCeCorrecao nova;
  if (!EditarCorrecao(nova, false)) return;
  // Orders run from 1: a correction added to a list of two gets 3.
  nova.Ordem = static_cast<int32_t>(FCorrecoes.size()) + 1;
  FCorrecoes.push_back(nova);
  PreencherLista();
}

void TFCadastroCCeCTe::btnEditarClick() {
  const int i = LinhaSelecionada();
  if (i < 0) {
    C::Informar("Selecione uma correção para editar.");
    return;
  }
  // The copy carries along the fields the editor does not set, such as Ordem.
  TCteCCeCorrecao copia = FCorrecoes[static_cast<std::size_t>(i)];
  if (!EditarCorrecao(copia, true)) return;
  FCorrecoes[static_cast<std::size_t>(i)] = copia;
  PreencherLista();
}

void TFCadastroCCeCTe::btnRemoverClick() {
  const int i = LinhaSelecionada();
  if (i < 0) {
    C::Informar("Selecione uma correção para remover.");
    return;
  }
  if (!C::Perguntar("Remover esta correção da lista?")) return;
  FCorrecoes.erase(FCorrecoes.begin() + i);
  // Closes the gap: removing the second of three turns the orders 1, 3 into 1, 2.
  int32_t ordem = 0;
  for (auto& c : FCorrecoes) c.Ordem = ++ordem;
  PreencherLista();
}

// Both save buttons come here first. A refusal or an exception returns false with the corrections
// still in the list, so the user can try again; rotina only names the caller in the log.
bool TFCadastroCCeCTe::GravarRascunho(const char* rotina) {
  if (FCorrecoes.empty()) {
    C::Informar("Adicione ao menos uma correção antes de salvar.");
    return false;
  }
  try {
    // The store reads the letter and draws a new one's sequence under the
    // CT-e's lock: what this screen showed when it opened may be old.
    TCteCCe carta;
    carta.Codcte = FCodCte;
    carta.Codcte_cce = FCodCteCCe;
    carta.Nseqevento = FProximoNSeq;
    std::string aviso;
    const std::string recusa = TGravacaoCCe::Gravar(carta, FCorrecoes, aviso);
    if (!recusa.empty()) {
      C::Informar(recusa);
      return false;
    }
    // Gravar gives back the code and the sequence in carta. Keeping them makes a second press,
    // after a failed send for example, pass this same letter and not a new one.
    FCodCteCCe = carta.Codcte_cce;
    FProximoNSeq = carta.Nseqevento;
    ui_->lblSequencia->setText(QString("Nº sequencial: %1 (editando)").arg(FProximoNSeq));
    // A warning does not undo the save: the result is still true.
    if (!aviso.empty()) C::Informar(aviso);
    return true;
  } catch (const std::exception& e) {
    app::TLogErro::GravaLog(TFuncoesModuloCTE::kModulo, C::kTabela, rotina, e, true, false);
    return false;
  }
}

void TFCadastroCCeCTe::btnSalvarClick() {
  if (!GravarRascunho("btnSalvarClick")) return;
  C::Informar("CC-e salva como rascunho (status Pendente). Você pode enviar agora ou depois pela lista.");
  accept();
}

void TFCadastroCCeCTe::btnSalvarEnviarClick() {
  if (!GravarRascunho("btnSalvarEnviarClick")) return;
  std::string mensagem;
  bool ok = false;
  try {
    // The service is given only the letter's code, not the corrections, so the letter has to be
    // stored before this call.
    ok = C::CriarServico()->EnviarCCeDoBanco(FCodCteCCe, mensagem);
  } catch (const std::exception& e) {
    app::TLogErro::GravaLog(TFuncoesModuloCTE::kModulo, C::kTabela, "btnSalvarEnviarClick", e, true, false);
    return;
  }
  if (ok) {
    C::Informar("CC-e enviada com sucesso.\r\n" + mensagem);
    accept();
    return;
  }
  // The dialog stays open here, and the letter stored above is kept.
  C::Informar("Falha no envio:\r\n" + mensagem + "\r\n" +
              "A CC-e ficou gravada como Pendente/Erro - você pode reenviar pela lista.");
}

}  // namespace cte::gestao::telas
