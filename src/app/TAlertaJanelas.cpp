/*
 * Shows the program's messages, progress and file choices in Qt windows, or does without them when
 * semTela_ is set. The loading, update and backup windows are created on first use and owned here;
 * the calls that update or hide them do nothing until then, which also covers runs without a
 * screen. Work is expected to hold the GUI thread, so the methods that show a window pump events
 * themselves to get it painted.
 */
#include "app/TAlertaJanelas.h"

#include "app/kit/TFAlerta.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <iostream>

#include "app/TFAtualizacaoBanco.h"
#include "app/TFCopiaSeguranca.h"

namespace app {
namespace {

// Passes the length along because a string_view need not end in a null.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

TAlertaJanelas::TAlertaJanelas(bool semTela) : semTela_(semTela) {}
// Defined here, where the window types are complete; the header only declares them, and unique_ptr
// needs the full type to delete.
TAlertaJanelas::~TAlertaJanelas() = default;

void TAlertaJanelas::Centralizar(QWidget& janela) {
  if (const QScreen* tela = QGuiApplication::primaryScreen()) {
    const QRect area = tela->availableGeometry();
    // With a free area of 1920x1040 at the origin, a 420x120 window goes to (959 - 209, 519 - 59)
    // = (750, 460).
    janela.move(area.center() - janela.rect().center());
  }
}

bool TAlertaJanelas::Alerta(std::string_view texto, TTipoAlerta tipo, std::string_view botaoConfirmar,
                            std::string_view botaoCancelar) {
  if (semTela_) {
    std::cerr << "fretixcte: " << texto << std::endl;
    // Without a screen a question counts as not confirmed.
    return false;
  }
  // The program's own alert dialog (sized to the message, Esc, Ctrl+C).
  return kit::TFAlerta::Alerta(texto, tipo, botaoConfirmar, botaoCancelar);
}

void TAlertaJanelas::Carregando(TTipoCarregando acao) {
  if (semTela_) return;
  if (acao == TTipoCarregando::TCFim) {
    // Destroyed rather than hidden, so the next start shows the default text again.
    carregando_.reset();
    return;
  }
  if (!carregando_) {
    carregando_ = std::make_unique<QLabel>("Processando...");
    carregando_->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    carregando_->setAlignment(Qt::AlignCenter);
    carregando_->setStyleSheet("background: white; font: bold 21px Arial; padding: 24px;");
    carregando_->setWordWrap(true);
    carregando_->resize(420, 120);
    Centralizar(*carregando_);
  }
  carregando_->show();
  carregando_->raise();
  QApplication::processEvents();
}

void TAlertaJanelas::AtualizaTextoCarregando(std::string_view texto) {
  if (!carregando_ || texto.empty()) return;
  carregando_->setText(Q(texto));
  QApplication::processEvents();
}

void TAlertaJanelas::ProgressoAtualizacaoInicio(int maximo, std::string_view texto) {
  if (semTela_) return;
  if (!atualizacao_) atualizacao_ = std::make_unique<TFAtualizacaoBanco>();
  atualizacao_->Iniciar(maximo, Q(texto));
  Centralizar(*atualizacao_);
  atualizacao_->show();
  atualizacao_->raise();
  QApplication::processEvents();
}

void TAlertaJanelas::ProgressoAtualizacao(int posicao, std::string_view texto) {
  if (atualizacao_) atualizacao_->Atualizar(posicao, Q(texto));
}

void TAlertaJanelas::ProgressoAtualizacaoFim() {
  // Hidden and kept, so a later start reuses the window.
  if (atualizacao_) atualizacao_->hide();
}

void TAlertaJanelas::CopiaSegurancaInicio() {
  if (semTela_) return;
  if (!copia_) copia_ = std::make_unique<TFCopiaSeguranca>();
  Centralizar(*copia_);
  copia_->show();
  copia_->raise();
  QApplication::processEvents();
}

void TAlertaJanelas::CopiaSegurancaFim() {
  if (copia_) copia_->hide();
}

std::string TAlertaJanelas::EscolherArquivoSalvar(std::string_view titulo, std::string_view nomeProposto) {
  if (semTela_) return {};
  // A cancelled dialog gives an empty string, the same answer as without a screen.
  return QFileDialog::getSaveFileName(nullptr, Q(titulo), Q(nomeProposto)).toStdString();
}

bool TAlertaJanelas::SalvarFoto(const std::string& caminho) {
  if (semTela_) return false;
  // Only the program's own windows, side by side as they stand on the screen.
  QRect area;
  const auto janelas = QApplication::topLevelWidgets();
  for (const QWidget* w : janelas)
    if (w->isVisible()) area = area.united(w->frameGeometry());
  if (area.isEmpty()) return false;
  QImage imagem(area.size(), QImage::Format_RGB888);
  imagem.fill(Qt::white);
  QPainter pintor(&imagem);
  // grab() leaves out the title bar, hence geometry() here against frameGeometry() above: a frame
  // at (100, 50) with its content at (108, 81) is drawn at (8, 31), and the border stays white.
  for (QWidget* w : janelas)
    if (w->isVisible()) pintor.drawPixmap(w->geometry().topLeft() - area.topLeft(), w->grab());
  // The painter has to release the image before it is saved.
  pintor.end();
  return imagem.save(QString::fromStdString(caminho), "BMP");
}

void TAlertaJanelas::ProcessarEventos() { QApplication::processEvents(); }

}  // namespace app
