#pragma once
// The clerk at the program's windows, for both halves of the day: every modal
// window the program opens is met as it appears (a poll on the event loop, so
// a window that takes long to open on a busy machine is simply waited for).
// The program's alerts are read and answered; any other window gets the next
// action queued for it, by its object name, class or caption. An action may
// queue the windows its own clicks open. A window nobody expects is closed
// after a long while, failing the test instead of hanging it.
// The program links the layout layer, which turns Qt's keyword macros off; the
// kit's headers still use them.
#include "app/reports/PalavrasQt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/kit/TFAlerta.h"

namespace e2e {

class Balcao {
 public:
  // A modal window nobody expects is given this long before it is closed.
  static int EsperaMaximaMs() {
    const char* v = std::getenv("FX_E2E_ESPERA_MS");
    return v != nullptr && *v != '\0' ? std::atoi(v) : 240000;
  }

  Balcao() {
    timer_.setInterval(25);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Olhar(); });
    timer_.start();
  }
  ~Balcao() { timer_.stop(); }
  Balcao(const Balcao&) = delete;
  Balcao& operator=(const Balcao&) = delete;

  // The next window named `nome` (object name, class name without namespace,
  // or caption) is handed to `acao` once it is up.
  void Esperar(std::string nome, std::function<void(QWidget&)> acao) {
    janelas_.push_back({std::move(nome), std::move(acao)});
  }
  // The next alert whose text holds `trecho` is answered with `resposta`
  // (true: the confirming button). Alerts without an answer queued: messages
  // are closed as Esc does; a question fails the test and is answered "Não".
  void Responder(std::string trecho, bool resposta) { respostas_.push_back({std::move(trecho), resposta}); }

  [[nodiscard]] bool Pendente() const { return !janelas_.empty(); }
  // After the command that opened them has returned: every queued window and
  // question was met (a window the command opens is over when it returns), or
  // the step fails naming what never came. The queue is then empty.
  void Atendido(const std::string& passo) {
    QApplication::processEvents();
    EXPECT_FALSE(Pendente()) << passo << ": windows expected but never opened: " << ::testing::PrintToString(Pendentes());
    EXPECT_FALSE(RespostasPendentes()) << passo << ": a question expected but never asked";
    Esquecer();
  }
  // Forgets what was expected and never came (the step failed).
  void Esquecer() {
    janelas_.clear();
    respostas_.clear();
  }
  [[nodiscard]] std::vector<std::string> Pendentes() const {
    std::vector<std::string> r;
    for (const auto& j : janelas_) r.push_back(j.nome);
    return r;
  }
  [[nodiscard]] const std::vector<std::string>& Alertas() const { return alertas_; }
  [[nodiscard]] std::vector<std::string> Tomar() { return std::exchange(alertas_, {}); }
  [[nodiscard]] bool RespostasPendentes() const { return !respostas_.empty(); }
  [[nodiscard]] const std::vector<std::string>& Abertas() const { return abertas_; }

  static bool Chamada(const QWidget& w, const std::string& nome) {
    const QString n = QString::fromStdString(nome);
    if (w.objectName() == n || w.windowTitle() == n) return true;
    // The class or one it derives from, without its namespace.
    for (const QMetaObject* m = w.metaObject(); m != nullptr; m = m->superClass()) {
      const QString classe = QString::fromLatin1(m->className());
      if (classe.mid(classe.lastIndexOf(':') + 1) == n) return true;
    }
    return false;
  }

 private:
  struct Janela {
    std::string nome;
    std::function<void(QWidget&)> acao;
  };
  struct Resposta {
    std::string trecho;
    bool resposta;
  };

  void Olhar() {
    QWidget* w = QApplication::activeModalWidget();
    if (w == nullptr || !w->isVisible()) return;
    for (const auto& v : vistos_)
      if (v == w) {
        Parada(w);
        return;
      }
    if (auto* alerta = qobject_cast<app::kit::TFAlerta*>(w)) {
      vistos_.push_back(w);
      Atender(*alerta);
      return;
    }
    if (janelas_.empty() || !Chamada(*w, janelas_.front().nome)) {
      Parada(w);
      return;
    }
    vistos_.push_back(w);
    abertas_.push_back(w->objectName().toStdString());
    auto acao = std::move(janelas_.front().acao);
    janelas_.pop_front();
    QPointer<QWidget> alvo(w);
    // Run from a timer of its own: this poll must return for the nested loops
    // the action's clicks start.
    QTimer::singleShot(0, w, [alvo, acao] {
      if (alvo) acao(*alvo);
    });
  }

  // The alert's parts by their object names: its generated form is not among
  // the includes of every test program that drives windows.
  template <class T>
  static T* Parte(app::kit::TFAlerta& alerta, const char* nome) {
    T* p = alerta.findChild<T*>(nome);
    if (p == nullptr) ADD_FAILURE() << "the alert has no " << nome;
    return p;
  }

  void Atender(app::kit::TFAlerta& alerta) {
    auto* rotulo = Parte<QLabel>(alerta, "texto");
    const std::string texto = rotulo != nullptr ? rotulo->text().toStdString() : std::string();
    alertas_.push_back(texto);
    const bool pergunta = alerta.TipoAlerta != app::TTipoAlerta::TAPressioneESC;
    bool resposta = false;
    bool achou = false;
    for (auto it = respostas_.begin(); it != respostas_.end(); ++it) {
      if (texto.find(it->trecho) == std::string::npos) continue;
      resposta = it->resposta;
      achou = true;
      respostas_.erase(it);
      break;
    }
    if (pergunta && !achou) ADD_FAILURE() << "unexpected question: " << texto;
    QPointer<app::kit::TFAlerta> alvo(&alerta);
    QTimer::singleShot(0, &alerta, [alvo, resposta, pergunta] {
      if (!alvo) return;
      auto* botao = pergunta ? Parte<QPushButton>(*alvo, resposta ? "BtnConfirmar" : "BtnCancelar") : nullptr;
      if (botao != nullptr) botao->click();
      else alvo->reject();
    });
  }

  // A modal window that stays up without anybody to drive it.
  void Parada(QWidget* w) {
    if (w != parada_) {
      parada_ = w;
      desde_.start();
      return;
    }
    if (desde_.elapsed() < EsperaMaximaMs()) return;
    ADD_FAILURE() << "a window was left waiting: " << w->objectName().toStdString() << " \""
                  << w->windowTitle().toStdString() << "\" (class " << w->metaObject()->className()
                  << "), expected next: " << (janelas_.empty() ? std::string("nothing") : janelas_.front().nome);
    for (auto* l : w->findChildren<QListWidget*>())
      for (int i = 0; i < l->count(); ++i) ADD_FAILURE() << "  it says: " << l->item(i)->text().toStdString();
    desde_.start();
    if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
    else w->close();
  }

  QTimer timer_;
  std::deque<Janela> janelas_;
  std::deque<Resposta> respostas_;
  std::vector<QPointer<QWidget>> vistos_;
  std::vector<std::string> alertas_;
  std::vector<std::string> abertas_;
  QPointer<QWidget> parada_;
  QElapsedTimer desde_;
};

}  // namespace e2e
