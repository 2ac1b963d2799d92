#pragma once
// A window's focus chain measured against its screen: the stops Tab visits,
// page by page (a tab page, or the window outside every tab), must follow
// the reading order of what holds them (a box below or to the right of
// another comes after it); from each tab title, clicked, Tab goes into that
// page and, in a window where Enter moves on, Enter goes to the page's first
// field. Problems come back as "window: what" lines.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest/QTest>
#include <map>
#include <string>
#include <vector>

#include "Janelas.h"
#include "app/kit/TEnterTabC.h"

namespace notebook {

// The tab page that holds `w` (its innermost), nullptr for the window itself;
// a row of titles belongs where its tab widget lies.
inline QWidget* PaginaDe(QWidget& w) {
  QWidget* c = qobject_cast<QTabBar*>(&w) != nullptr ? w.parentWidget() : &w;
  for (; c != nullptr && !c->isWindow(); c = c->parentWidget()) {
    QWidget* pai = c->parentWidget();
    if (qobject_cast<QStackedWidget*>(pai) != nullptr && qobject_cast<QTabWidget*>(pai->parentWidget()) != nullptr)
      return c;
  }
  return nullptr;
}

// Shown, or shown once its tab page is: hidden by nothing but a page not current.
inline bool Exibivel(QWidget& w) {
  for (QWidget* c = &w; c != nullptr && !c->isWindow(); c = c->parentWidget()) {
    QWidget* pai = c->parentWidget();
    auto* abas = pai != nullptr ? qobject_cast<QTabWidget*>(pai->parentWidget()) : nullptr;
    if (abas != nullptr && qobject_cast<QStackedWidget*>(pai) != nullptr) {
      const int i = abas->indexOf(c);
      if (i >= 0 && (!abas->isTabVisible(i) || !abas->isTabEnabled(i))) return false;
      continue;
    }
    if (c->isHidden()) return false;
  }
  return true;
}

// The stops of Tab in the chain's order: focusable by Tab, standing for
// themselves, shown or on a page; a tab bar's scroll arrows and the inside of
// a grid are parts of those.
inline std::vector<QWidget*> Paradas(QWidget& janela) {
  std::vector<QWidget*> r;
  for (QWidget* w = janela.nextInFocusChain(); w != nullptr && w != &janela; w = w->nextInFocusChain()) {
    if (w->window() != &janela || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() != nullptr) continue;
    if (qobject_cast<QTabBar*>(w->parentWidget()) != nullptr) continue;
    if (qobject_cast<QAbstractItemView*>(w->parentWidget()) != nullptr) continue;
    if (w->parentWidget() != nullptr && qobject_cast<QAbstractItemView*>(w->parentWidget()->parentWidget()) != nullptr)
      continue;
    if (!Exibivel(*w) || !w->isEnabled()) continue;
    r.push_back(w);
  }
  return r;
}

// `b` lies before `a` on the screen: of what holds each below their common
// box, `b`'s entirely above `a`'s (unless it begins a column to the right of
// it), or on the same row and to its left.
inline bool Antes(QWidget& a, QWidget& b) {
  QWidget* comum = a.parentWidget();
  while (comum != nullptr && !comum->isAncestorOf(&b)) comum = comum->parentWidget();
  if (comum == nullptr) return false;
  const auto filho = [comum](QWidget& w) {
    QWidget* c = &w;
    while (c->parentWidget() != comum) c = c->parentWidget();
    return c;
  };
  const QRect ra = filho(a)->geometry(), rb = filho(b)->geometry();
  if (ra.isEmpty() || rb.isEmpty()) return false;
  // A column begun to the right of the field before reads on (a form of two columns).
  if (rb.left() > ra.right()) return false;
  if (rb.bottom() < ra.top()) return true;
  const bool mesmaLinha = rb.top() <= ra.bottom() && ra.top() <= rb.bottom();
  return mesmaLinha && rb.right() < ra.left();
}

inline std::string NomeDe(const QWidget& w) {
  if (!w.objectName().isEmpty() && !w.objectName().startsWith("qt_")) return w.objectName().toStdString();
  std::string n = w.metaObject()->className();
  if (w.parentWidget() != nullptr) n += " in " + NomeDe(*w.parentWidget());
  return n;
}

inline void Levar(QWidget& janela, QWidget& w) {
  QApplication::setActiveWindow(&janela);
  w.setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
}

inline std::vector<std::string> ConferirOrdem(QWidget& janela, const std::string& nome) {
  std::vector<std::string> problemas;
  const std::vector<QWidget*> paradas = Paradas(janela);
  // The reading order, page by page, each page shown while it is measured.
  std::map<QWidget*, std::vector<QWidget*>> porPagina;
  std::vector<QWidget*> ordemPaginas;
  for (QWidget* w : paradas) {
    QWidget* p = PaginaDe(*w);
    if (!porPagina.count(p)) ordemPaginas.push_back(p);
    porPagina[p].push_back(w);
  }
  for (QWidget* p : ordemPaginas) {
    if (p != nullptr) e2e::Aba(*p);
    QApplication::processEvents();
    const auto& lista = porPagina[p];
    for (std::size_t i = 1; i < lista.size(); ++i)
      if (Antes(*lista[i - 1], *lista[i]))
        problemas.push_back(nome + ": " + NomeDe(*lista[i - 1]) + " -> " + NomeDe(*lista[i]) + " (" +
                            (p != nullptr ? p->objectName().toStdString() : std::string("window")) +
                            ": the second lies before the first)");
  }
  // From each tab title, clicked: Tab into its page, Enter to its first field.
  const bool enter = janela.findChild<app::kit::TEnterTabC*>() != nullptr;
  for (QTabWidget* abas : janela.findChildren<QTabWidget*>()) {
    if (abas->window() != &janela || !Exibivel(*abas)) continue;
    QTabBar* titulos = abas->tabBar();
    for (int i = 0; i < abas->count(); ++i) {
      if (!abas->isTabVisible(i) || !abas->isTabEnabled(i)) continue;
      QWidget* pagina = abas->widget(i);
      bool temParada = false;
      for (QWidget* w : paradas) temParada = temParada || pagina->isAncestorOf(w);
      if (!temParada) continue;
      const std::string titulo = nome + ": \"" + abas->tabText(i).toStdString() + "\"";
      for (const bool comEnter : {false, true}) {
        if (comEnter && !enter) continue;
        e2e::Aba(*titulos);
        QApplication::setActiveWindow(&janela);
        QTest::mouseClick(titulos, Qt::LeftButton, {}, titulos->tabRect(i).center());
        QApplication::processEvents();
        if (abas->currentIndex() != i) problemas.push_back(titulo + ": the click showed another page");
        // A window may take the clerk into the page at once (a search, onto its text).
        if (QWidget* f = QApplication::focusWidget(); f != nullptr && f != titulos && pagina->isAncestorOf(f)) continue;
        if (QApplication::focusWidget() != titulos) {
          problemas.push_back(titulo + ": the clicked title took no focus");
          Levar(janela, *titulos);
        }
        // What the page shows now (its inner tabs on their current pages): Tab
        // stops at its first stop, Enter at its first field (over buttons and titles).
        QWidget* esperado = nullptr;
        for (QWidget* w : paradas) {
          if (!pagina->isAncestorOf(w) || !w->isVisibleTo(&janela)) continue;
          if (comEnter && (qobject_cast<QPushButton*>(w) != nullptr || qobject_cast<QToolButton*>(w) != nullptr ||
                           qobject_cast<QTabBar*>(w) != nullptr))
            continue;
          esperado = w;
          break;
        }
        if (esperado == nullptr) continue;
        QTest::keyClick(titulos, comEnter ? Qt::Key_Return : Qt::Key_Tab);
        QApplication::processEvents();
        QWidget* f = QApplication::focusWidget();
        if (f != esperado)
          problemas.push_back(titulo + (comEnter ? ": Enter" : ": Tab") + " went to " +
                              (f == nullptr ? std::string("nothing") : NomeDe(*f)) + ", not " + NomeDe(*esperado));
      }
    }
    abas->setCurrentIndex(0);
  }
  return problemas;
}

}  // namespace notebook
