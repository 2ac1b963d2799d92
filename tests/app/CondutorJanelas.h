#pragma once
// Drives the windows a module opens, one queued action per window, for the
// tests of any module that hands its windows to a hook before showing them.
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace registrostest {

// A window hook that records each window it is given and drives it with the
// next queued action, run once the window is up (a window opened without an
// action left is only recorded).
inline std::function<void(QWidget&)> Condutor(std::deque<std::function<void(QWidget&)>>& acoes,
                                              std::vector<std::string>& janelas) {
  return [&acoes, &janelas](QWidget& w) {
    janelas.push_back(w.objectName().toStdString());
    if (acoes.empty()) return;
    auto acao = std::move(acoes.front());
    acoes.pop_front();
    QTimer::singleShot(0, &w, [&w, acao] {
      acao(w);
      // Never leave a modal window open behind a failed expectation.
      if (auto* d = qobject_cast<QDialog*>(&w); d != nullptr && d->isVisible()) d->done(QDialog::Rejected);
    });
  };
}

}  // namespace registrostest
