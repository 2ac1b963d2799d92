/*
 * Shows a message and turns the way it was closed into a yes or no. The constructor sizes the box
 * and sets up buttons or the Esc line by kind; showEvent then resets Resposta and places the
 * focus. Buttons, keys and clicks set Resposta before closing the dialog, and Alerta returns it
 * once exec ends.
 */
#include "app/kit/TFAlerta.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QScreen>

#include "app/kit/TAjusteTela.h"
#include "ui_TFAlerta.h"

namespace app::kit {

TFAlerta::TFAlerta(std::string_view mensagem, TTipoAlerta tipo, std::string_view confirmar, std::string_view cancelar,
                   QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), TipoAlerta(tipo), ui_(std::make_unique<Ui::TFAlerta>()) {
  ui_->setupUi(this);
  setAttribute(Qt::WA_StyledBackground);
  const QString texto = QString::fromUtf8(mensagem.data(), static_cast<qsizetype>(mensagem.size()));
  QScreen* tela = QGuiApplication::primaryScreen();
  const QSize ecra = tela != nullptr ? tela->size() : QSize(1366, 768);
  // The text is measured wrapped at half the screen's width, 683 on a 1366 screen; the height of
  // 100000 is only ample room, so that the wrapped height comes out whole.
  const QRect medida = QFontMetrics(ui_->texto->font())
                           .boundingRect(QRect(0, 0, ecra.width() / 2, 100000),
                                         Qt::TextWordWrap | Qt::TextExpandTabs | Qt::AlignCenter, texto.trimmed());
  // A text 300 wide gives 316 and is raised to 406; one 600 wide gives 616.
  const int largura = std::max(medida.width() + 16, 406);
  // A message taller than the screen scrolls inside the alert: its buttons stay on the screen.
  const int livre = tela != nullptr ? tela->availableGeometry().height() - TAjusteTela::kBarraTitulo : 768;
  // A text 40 high gives 115 and is raised to 136; one 900 high gives 975 and is cut to the free
  // height. The inner maximum keeps 136 even on a very low screen.
  const int altura = std::min(std::max(medida.height() + 75, 136), std::max(livre, 136));
  setFixedSize(largura, altura);
  move(ecra.width() / 2 - largura / 2, ecra.height() / 2 - altura / 2);
  // The text on the alert's white, not on the scroll area's own background.
  ui_->rolagemTexto->viewport()->setAutoFillBackground(false);
  ui_->painelTexto->setAutoFillBackground(false);

  ui_->PainelBotoes->hide();
  switch (tipo) {
    case TTipoAlerta::TAConfirmaCancela: break;
    case TTipoAlerta::TASimNao:
    case TTipoAlerta::TANaoSim:
      ui_->BtnConfirmar->setText("Sim");
      ui_->BtnCancelar->setText("Não");
      break;
    case TTipoAlerta::TAPersonalizado:
      ui_->BtnConfirmar->setText(QString::fromUtf8(confirmar.data(), static_cast<qsizetype>(confirmar.size())));
      ui_->BtnCancelar->setText(QString::fromUtf8(cancelar.data(), static_cast<qsizetype>(cancelar.size())));
      break;
    case TTipoAlerta::TAPressioneESC: break;
  }
  const bool botoes = tipo != TTipoAlerta::TAPressioneESC;
  ui_->PainelBotoes->setVisible(botoes);
  ui_->Label2->setVisible(!botoes);
  ui_->texto->setText(texto);
  connect(ui_->BtnConfirmar, &QPushButton::clicked, this, [this] {
    Resposta = true;
    accept();
  });
  connect(ui_->BtnCancelar, &QPushButton::clicked, this, [this] {
    Resposta = false;
    reject();
  });
  // Both labels are watched besides the dialog, since a click on them is delivered to the label
  // first.
  for (QWidget* w : {static_cast<QWidget*>(ui_->texto), static_cast<QWidget*>(ui_->Label2), static_cast<QWidget*>(this)})
    w->installEventFilter(this);
}

TFAlerta::~TFAlerta() = default;

bool TFAlerta::Alerta(std::string_view mensagem, TTipoAlerta tipo, std::string_view confirmar,
                      std::string_view cancelar) {
  TFAlerta d(mensagem, tipo, confirmar, cancelar, QApplication::activeWindow());
  d.exec();
  return d.Resposta;
}

void TFAlerta::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  raise();
  // Any close that sets no answer therefore counts as false.
  Resposta = false;
  // The only difference between TANaoSim and TASimNao: the focus starts on "Não", so a bare Enter
  // answers no.
  if (TipoAlerta == TTipoAlerta::TANaoSim) ui_->BtnCancelar->setFocus();
  else if (TipoAlerta != TTipoAlerta::TAPressioneESC) ui_->BtnConfirmar->setFocus();
  ui_->Label2->setText("Pressione ESC ou Click Aqui Para Continuar");
}

void TFAlerta::keyPressEvent(QKeyEvent* e) {
  if (e->matches(QKeySequence::Copy) || (e->key() == Qt::Key_C && (e->modifiers() & Qt::ControlModifier))) {
    QGuiApplication::clipboard()->setText(ui_->texto->text());
    return;
  }
  if (e->key() == Qt::Key_F4 && (e->modifiers() & Qt::AltModifier)) return;
  if (e->key() == Qt::Key_Escape) {
    Resposta = false;
    reject();
    return;
  }
  // Enter presses the focused button only (never a default one).
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    // With the focus on no button, as in the Esc kind, Enter is consumed and does nothing.
    if (auto* b = qobject_cast<QPushButton*>(focusWidget())) b->click();
    return;
  }
  QDialog::keyPressEvent(e);
}

void TFAlerta::closeEvent(QCloseEvent* e) {
  // Only the buttons, Esc and a click on an Esc alert close it (Alt+F4 does not).
  if (!fechando_ && result() == QDialog::Rejected && !isHidden() && e->spontaneous()) {
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

bool TFAlerta::eventFilter(QObject* alvo, QEvent* e) {
  if (e->type() == QEvent::MouseButtonRelease && TipoAlerta == TTipoAlerta::TAPressioneESC) {
    Resposta = false;
    // Set before reject, so that closeEvent does not hold back this close.
    fechando_ = true;
    reject();
    return true;
  }
  return QDialog::eventFilter(alvo, e);
}

}  // namespace app::kit
