#include "app/kit/TEnterTabC.h"

#include "app/kit/TOrdemFoco.h"
#include "app/kit/TPrimeiroCampo.h"
#include "app/kit/TSomenteLeitura.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QWidget>
#include <stdexcept>
#include <utility>
#include <vector>

namespace app::kit {

namespace {

// Push buttons, tool buttons ("..."), tab titles and the scroll areas around
// fields are reached with Tab or the mouse; Enter goes from field to field.
bool Campo(const QWidget& w) {
  return qobject_cast<const QPushButton*>(&w) == nullptr && qobject_cast<const QToolButton*>(&w) == nullptr &&
         qobject_cast<const QTabBar*>(&w) == nullptr && qobject_cast<const QScrollArea*>(&w) == nullptr;
}

constexpr const char* kParadaDeEnter = "fxParadaDeEnter";

// A field, or a button its window made a stop of Enter.
bool ParaEnter(const QWidget& w) { return Campo(w) || w.property(kParadaDeEnter).toBool(); }

using Trocas = std::vector<std::pair<QTabWidget*, int>>;

// Whether Enter may take the focus from `de` to `c`. A field on a tab page
// that is not shown counts when it lies on a later page of the tab widget
// whose shown page the focus leaves: the pages it needs are put in `trocas`.
bool Alcancavel(QWidget& c, const QWidget& de, const QWidget& janela, Trocas& trocas) {
  trocas.clear();
  if (!(c.focusPolicy() & Qt::TabFocus) || c.focusProxy() != nullptr || !c.isEnabled() || c.window() != &janela ||
      !ParaEnter(c) || TSomenteLeitura::Campo(c))
    return false;
  for (QWidget* filho = &c; filho != &janela; filho = filho->parentWidget()) {
    QWidget* pai = filho->parentWidget();
    if (pai == nullptr) return false;
    auto* abas = qobject_cast<QStackedWidget*>(pai) != nullptr ? qobject_cast<QTabWidget*>(pai->parentWidget()) : nullptr;
    const int pagina = abas != nullptr ? abas->indexOf(filho) : -1;
    if (pagina < 0) {
      if (filho->isHidden()) return false;
      continue;
    }
    if (!abas->isTabVisible(pagina) || !abas->isTabEnabled(pagina)) return false;
    const int atual = abas->currentIndex();
    if (pagina == atual) continue;
    if (pagina < atual || atual < 0 || !abas->widget(atual)->isAncestorOf(&de)) return false;
    trocas.emplace_back(abas, pagina);
  }
  return true;
}

// The stop Tab (or Shift+Tab) takes the focus to from `de`, as Qt chooses it:
// reachable with Tab, shown and enabled in the window; nullptr when the chain
// comes back to `de`.
QWidget* ParadaDeTab(QWidget& de, const QWidget& janela, bool adiante) {
  for (QWidget* w = adiante ? de.nextInFocusChain() : de.previousInFocusChain(); w != nullptr && w != &de;
       w = adiante ? w->nextInFocusChain() : w->previousInFocusChain()) {
    if (w == &janela || w->window() != &janela || w->focusProxy() != nullptr) continue;
    if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isVisibleTo(&janela) && w->isEnabled()) return w;
  }
  return nullptr;
}

// A field in a scroll area is brought into view when the focus goes to it.
void MostrarNaRolagem(QWidget& campo, const QWidget& janela) {
  for (QWidget* p = campo.parentWidget(); p != nullptr && p != &janela; p = p->parentWidget())
    if (auto* area = qobject_cast<QScrollArea*>(p);
        area != nullptr && area->widget() != nullptr && area->widget()->isAncestorOf(&campo))
      area->ensureWidgetVisible(&campo);
}

}  // namespace

TEnterTabC::TEnterTabC(QWidget* formulario) : QObject(formulario), formulario_(formulario) {
  if (formulario == nullptr || !formulario->isWindow())
    throw std::invalid_argument("\"Owner\" do componente TEnterTabC deve ser um formulário");
  // A form is given one for Enter to move on, so it is on from the start.
  SetEnterAsTab(true);
}

TEnterTabC::~TEnterTabC() { SetEnterAsTab(false); }

void TEnterTabC::ParadaDeEnter(QAbstractButton& botao) { botao.setProperty(kParadaDeEnter, true); }

void TEnterTabC::SetEnterAsTab(bool on) {
  if (on == ativo_) return;
  ativo_ = on;
  // Keys go to the focused widget first; the application-wide filter sees them
  // before it, as the form's key preview did.
  if (on) qApp->installEventFilter(this);
  else qApp->removeEventFilter(this);
}

void TEnterTabC::SemBotaoPadraoImplicito() const {
  // A dialog makes the first push button it finds its default when none is
  // declared, and a button that takes the focus becomes the default while it
  // holds it: a "..." beside a field would then take the Enter typed there.
  for (QPushButton* b : formulario_->findChildren<QPushButton*>())
    if (!b->isDefault()) b->setAutoDefault(false);
}

QPushButton* TEnterTabC::BotaoPadrao() const {
  for (QPushButton* b : formulario_->findChildren<QPushButton*>())
    if (b->isDefault() && b->window() == formulario_ && b->isVisible() && b->isEnabled()) return b;
  return nullptr;
}

bool TEnterTabC::eventFilter(QObject* alvo, QEvent* evento) {
  // Before the dialog looks for a default button of its own (after its Show).
  if (evento->type() == QEvent::Show && alvo == formulario_) {
    SemBotaoPadraoImplicito();
    TOrdemFoco::Arrumar(*formulario_);
    // A form the clerk types into opens on a field (a window that chooses its
    // own first field does so in its show, after this).
    QWidget* focado = formulario_->focusWidget();
    if (focado == nullptr || !Campo(*focado)) (void)TPrimeiroCampo::Focar(*formulario_);
  }
  if (evento->type() != QEvent::KeyPress) return false;
  auto* tecla = static_cast<QKeyEvent*>(evento);
  if (tecla->key() == Qt::Key_Tab || tecla->key() == Qt::Key_Backtab) return PassarSomenteLeitura(alvo, *tecla);
  if (tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter) return false;
  auto* w = qobject_cast<QWidget*>(alvo);
  if (w == nullptr || w->window() != formulario_ || w != QApplication::focusWidget()) return false;
  // Text of several lines keeps its Enter for a new line, unless nothing can be written in it.
  if ((qobject_cast<QPlainTextEdit*>(w) != nullptr || qobject_cast<QTextEdit*>(w) != nullptr) &&
      !TSomenteLeitura::Campo(*w))
    return false;
  // A push button or a tool button ("...") with the focus is clicked; a check
  // box or radio button is a field, which Enter leaves unchanged.
  if (auto* botao = qobject_cast<QAbstractButton*>(w);
      botao != nullptr && !Campo(*botao) && AllowDefault) {
    if (!static_cast<QKeyEvent*>(evento)->isAutoRepeat()) botao->click();
    return true;
  }
  // The next field of the chain; passing the window itself means the chain
  // went round: `w` was the last field.
  Trocas trocas;
  bool voltou = false;
  QWidget* proximo = w->nextInFocusChain();
  for (; proximo != nullptr && proximo != w; proximo = proximo->nextInFocusChain()) {
    if (proximo == formulario_) voltou = true;
    if (Alcancavel(*proximo, *w, *formulario_, trocas)) break;
  }
  // Only the window's declared default (the login's Confirmar) is pressed,
  // and only from its last field.
  if (voltou || proximo == nullptr || proximo == w) {
    if (QPushButton* padrao = BotaoPadrao()) {
      padrao->click();
      return true;
    }
  }
  if (proximo == nullptr || proximo == w) return true;
  // Outermost tab first: an inner page is shown only inside its shown outer page.
  for (auto it = trocas.rbegin(); it != trocas.rend(); ++it) it->first->setCurrentIndex(it->second);
  if (!trocas.empty()) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  proximo->setFocus(Qt::TabFocusReason);
  MostrarNaRolagem(*proximo, *formulario_);
  return true;
}

bool TEnterTabC::PassarSomenteLeitura(QObject* alvo, const QKeyEvent& tecla) const {
  auto* w = qobject_cast<QWidget*>(alvo);
  if (w == nullptr || w->window() != formulario_ || w != QApplication::focusWidget()) return false;
  // Ctrl+Tab writes a tab into a text of several lines; Alt+Tab is the desktop's.
  if (tecla.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
  const bool adiante = tecla.key() == Qt::Key_Tab && !(tecla.modifiers() & Qt::ShiftModifier);
  // Qt's own move whenever it lands on a field that takes typing (or a button).
  QWidget* proximo = ParadaDeTab(*w, *formulario_, adiante);
  if (proximo == nullptr || !TSomenteLeitura::Campo(*proximo)) return false;
  while (proximo != nullptr && proximo != w && TSomenteLeitura::Campo(*proximo))
    proximo = ParadaDeTab(*proximo, *formulario_, adiante);
  // A window of read-only fields only (a document shown for reading) is walked as Qt walks it.
  if (proximo == nullptr || proximo == w) return false;
  proximo->setFocus(adiante ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  MostrarNaRolagem(*proximo, *formulario_);
  return true;
}

}  // namespace app::kit
