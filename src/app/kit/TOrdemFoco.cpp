#include "app/kit/TOrdemFoco.h"

#include <QDialog>
#include <QEvent>
#include <QGroupBox>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>
#include <set>
#include <vector>

namespace app::kit {

namespace {

// A stop of Tab that stands for itself (a widget with a focus proxy hands its
// focus to another).
bool Parada(const QWidget& w) { return (w.focusPolicy() & Qt::TabFocus) && w.focusProxy() == nullptr; }

// The window's stops in the chain's order.
std::vector<QWidget*> Paradas(QWidget& janela) {
  std::vector<QWidget*> r;
  for (QWidget* w = janela.nextInFocusChain(); w != nullptr && w != &janela; w = w->nextInFocusChain())
    if (w->window() == &janela && Parada(*w)) r.push_back(w);
  return r;
}

int Profundidade(const QWidget* w) {
  int n = 0;
  for (; w != nullptr && !w->isWindow(); w = w->parentWidget()) ++n;
  return n;
}

// The last stop of the chain before `w` that `fora` does not exclude; nullptr
// when the chain reaches the window first.
template <class Fora>
QWidget* ParadaAntes(QWidget& janela, QWidget* w, const Fora& fora) {
  for (QWidget* p = w->previousInFocusChain(); p != nullptr && p != w; p = p->previousInFocusChain()) {
    if (p == &janela) return nullptr;
    if (p->window() == &janela && Parada(*p) && !fora(*p)) return p;
  }
  return nullptr;
}

}  // namespace

void TOrdemFoco::Arrumar(QWidget& janela) {
  GruposNoLugar(janela);
  AbasAntesDasPaginas(janela);
  BotoesDepoisDosCampos(janela);
}

void TOrdemFoco::GruposNoLugar(QWidget& janela) {
  for (QGroupBox* caixa : janela.findChildren<QGroupBox*>()) {
    if (caixa->window() != &janela || !Parada(*caixa) || caixa->isCheckable()) continue;
    std::vector<QWidget*> opcoes;
    bool outros = false;
    for (QWidget* c : caixa->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (!(c->focusPolicy() & Qt::TabFocus)) continue;
      if (qobject_cast<QRadioButton*>(c) != nullptr) opcoes.push_back(c);
      else outros = true;
    }
    if (outros) continue;
    // In the chain's order, after the box, which then is no stop of its own.
    std::vector<QWidget*> emOrdem;
    for (QWidget* w = janela.nextInFocusChain(); w != nullptr && w != &janela; w = w->nextInFocusChain())
      if (std::find(opcoes.begin(), opcoes.end(), w) != opcoes.end()) emOrdem.push_back(w);
    QWidget* antes = caixa;
    for (QWidget* o : emOrdem) {
      QWidget::setTabOrder(antes, o);
      antes = o;
    }
    caixa->setFocusPolicy(Qt::NoFocus);
  }
}

void TOrdemFoco::AbasAntesDasPaginas(QWidget& janela) {
  std::vector<QTabWidget*> abas;
  for (QTabWidget* t : janela.findChildren<QTabWidget*>())
    if (t->window() == &janela && t->count() > 0) abas.push_back(t);
  // Outer tabs first: an inner row of titles is placed among the outer page's fields.
  std::stable_sort(abas.begin(), abas.end(),
                   [](const QTabWidget* a, const QTabWidget* b) { return Profundidade(a) < Profundidade(b); });
  for (QTabWidget* t : abas) {
    QTabBar* titulos = t->tabBar();
    QWidget* pilha = t->widget(0)->parentWidget();
    if (titulos == nullptr || pilha == nullptr || !Parada(*titulos)) continue;
    // A clicked title takes the focus, so Tab and Enter go on from it into its page.
    if (!(titulos->focusPolicy() & Qt::ClickFocus)) titulos->setFocusPolicy(Qt::StrongFocus);
    // The first stop on any of its pages.
    QWidget* primeiro = nullptr;
    for (QWidget* w = janela.nextInFocusChain(); w != nullptr && w != &janela; w = w->nextInFocusChain())
      if (pilha->isAncestorOf(w) && Parada(*w)) {
        primeiro = w;
        break;
      }
    if (primeiro == nullptr) continue;
    const auto dosTitulos = [titulos](const QWidget& w) { return &w == titulos || titulos->isAncestorOf(&w); };
    QWidget* antes = ParadaAntes(janela, primeiro, dosTitulos);
    if (antes != nullptr) {
      if (antes->nextInFocusChain() != titulos) QWidget::setTabOrder(antes, titulos);
      continue;
    }
    // The pages begin the chain: the titles go first, every stop after them
    // in its order (put at the chain's end, the titles would have the
    // window's buttons placed after them).
    std::vector<QWidget*> ordem;
    for (QWidget* w : Paradas(janela)) {
      if (dosTitulos(*w)) continue;
      if (w == primeiro) ordem.push_back(titulos);
      ordem.push_back(w);
    }
    for (std::size_t i = 1; i < ordem.size(); ++i) QWidget::setTabOrder(ordem[i - 1], ordem[i]);
  }
}

void TOrdemFoco::BotoesDepoisDosCampos(QWidget& janela) {
  // Each part the window's own layout holds, with where it lies.
  if (QLayout* l = janela.layout()) l->activate();
  struct Parte {
    QWidget* w = nullptr;
    bool campos = false, botoes = false;
  };
  std::vector<Parte> partes;
  for (QObject* o : janela.children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (w == nullptr || w->isWindow() || w->isHidden()) continue;
    Parte p;
    p.w = w;
    QList<QWidget*> todos = w->findChildren<QWidget*>();
    todos.push_back(w);
    for (QWidget* c : todos) {
      if (!Parada(*c)) continue;
      if (qobject_cast<QPushButton*>(c) != nullptr) p.botoes = true;
      else p.campos = true;
    }
    if (p.campos || p.botoes) partes.push_back(p);
  }
  int fundo = -1, direita = -1;
  for (const Parte& p : partes)
    if (p.campos) {
      fundo = std::max(fundo, p.w->geometry().bottom());
      direita = std::max(direita, p.w->geometry().right());
    }
  // A row of buttons only, below every field or to the right of all of them.
  std::set<QWidget*> barras;
  for (const Parte& p : partes)
    if (p.botoes && !p.campos && (p.w->geometry().top() > fundo || p.w->geometry().left() > direita))
      barras.insert(p.w);
  if (barras.empty()) return;
  const auto naBarra = [&barras](const QWidget& w) {
    for (const QWidget* b : barras)
      if (b == &w || b->isAncestorOf(&w)) return true;
    return false;
  };
  std::vector<QWidget*> botoes;
  for (QWidget* w = janela.nextInFocusChain(); w != nullptr && w != &janela; w = w->nextInFocusChain())
    if (naBarra(*w) && Parada(*w)) botoes.push_back(w);
  // A tab bar's scroll arrows sit at the chain's end and belong to their titles.
  const auto fora = [&naBarra](const QWidget& w) {
    return naBarra(w) || qobject_cast<const QTabBar*>(w.parentWidget()) != nullptr;
  };
  QWidget* ultimo = ParadaAntes(janela, &janela, fora);
  if (ultimo == nullptr) return;
  for (QWidget* b : botoes) {
    if (ultimo->nextInFocusChain() != b) QWidget::setTabOrder(ultimo, b);
    ultimo = b;
  }
}

bool TOrdemFoco::eventFilter(QObject* alvo, QEvent* evento) {
  if (evento->type() != QEvent::Show || !alvo->isWidgetType()) return false;
  auto* w = static_cast<QWidget*>(alvo);
  if (w->isWindow() && qobject_cast<QDialog*>(w) != nullptr) Arrumar(*w);
  return false;
}

}  // namespace app::kit
