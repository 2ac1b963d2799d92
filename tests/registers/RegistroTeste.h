#pragma once
// What the register tests share: a company database brought to the program's
// schema by its own update (with the municipalities it carries), the main
// connection on it with a logged-in user, and a register module whose windows
// are driven, as they open, by actions queued in order (each window is closed
// should its action leave it open). Windows are saved as PNGs under the build's
// test folder (test-tmp/cadastros).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>
#include <QtTest/QTest>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "../app/AplicacaoQt.h"
#include "../app/CondutorJanelas.h"
#include "../app/shell/ShellTestSupport.h"
#include "DbTestSuite.h"
#include "app/forms/TModuloRegistro.h"
#include "app/shell/TAtualizacaoBanco.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TFuncionarios.h"
#include "app/kit/TDBGridC.h"
#include "app/kit/TDBLookupComboBoxC.h"
#include "app/kit/TDataSource.h"
#include "app/kit/TModeloDataSet.h"
#include "platform/dataset/MemDataSet.h"

namespace registrostest {

inline void Foto(QWidget& w, const std::string& nome) {
  const auto pasta = std::filesystem::path(FX_TEST_TMP) / "cadastros";
  std::filesystem::create_directories(pasta);
  QApplication::processEvents();
  EXPECT_TRUE(w.grab().save(QString::fromStdString((pasta / (nome + ".png")).string()), "PNG"));
}

inline void Focar(QWidget& w) {
  QApplication::setActiveWindow(w.window());
  w.setFocus();
  QApplication::processEvents();
}

// Key presses of the text (a character beyond ASCII as a key event carrying its text).
inline void Teclar(QWidget& campo, const QString& texto) {
  for (const QChar c : texto) {
    if (c.unicode() < 128) QTest::keyClick(&campo, c.toLatin1());
    else QTest::sendKeyEvent(QTest::Click, &campo, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

// Sorts the grid by that field's title, ascending. A title click turns the
// sort the dataset has over, and a register's queries keep their sort from
// list to list for the whole run, so one click alone may sort either way.
inline void OrdenarAscendente(app::kit::TDBGridC& grade, const QString& campo) {
  const std::string ordem = campo.toStdString() + " ASC";
  for (int i = 0; i < 2 && grade.Modelo().DataSet()->Sort() != ordem; ++i)
    grade.OrdenarPorTitulo(grade.ColunaDoCampo(campo));
  EXPECT_EQ(grade.Modelo().DataSet()->Sort(), ordem);
}

// Types into a control as a user does: focus, select what it shows, keys.
inline void Digitar(QWidget& campo, const QString& texto) {
  Focar(campo);
  if (auto* e = qobject_cast<QLineEdit*>(&campo)) e->selectAll();
  Teclar(campo, texto);
}

// Pastes a text into an edit, replacing what it shows (no key filter sees it).
inline void Colar(QLineEdit& campo, const QString& texto) {
  Focar(campo);
  campo.selectAll();
  campo.insert(texto);
}

// Chooses an item of a combo as a user does (the choice reaches its field).
inline void EscolherItem(QComboBox& combo, const QString& texto) {
  Focar(combo);
  combo.setCurrentIndex(combo.findText(texto));
  emit combo.activated(combo.currentIndex());
}

// The texts a combo offers, in order.
inline std::vector<std::string> ItensDe(const QComboBox& combo) {
  std::vector<std::string> r;
  for (int i = 0; i < combo.count(); ++i) r.push_back(combo.itemText(i).toStdString());
  return r;
}

template <class T>
T& Filho(QWidget& w, const char* nome) {
  T* f = w.findChild<T*>(nome);
  if (f == nullptr) throw std::runtime_error(std::string("no child ") + nome);
  return *f;
}

// Another register's edit form with a lookup combo bound to its own (empty) field.
struct ComboDeOutroCadastro {
  explicit ComboDeOutroCadastro(const char* campo) {
    dados.AddColumn(campo, platform::db::FieldType::Integer);
    dados.AddRow({platform::db::Value()});
    dados.Open();
    fonte.SetDataSet(&dados);
    combo.setDataField(campo);
    combo.SetDataSource(&fonte);
  }
  [[nodiscard]] std::vector<std::string> Itens() const {
    std::vector<std::string> r;
    for (int i = 0; i < combo.count(); ++i) r.push_back(combo.itemText(i).toStdString());
    return r;
  }
  platform::dataset::MemDataSet dados;
  app::kit::TDataSource fonte;
  app::kit::TDBLookupComboBoxC combo;
};

class RegistroTeste : public testsupport::DbTestSuite {
 protected:
  // The schema and the two users, once per suite: each case gets a copy.
  void PrepararBanco() override {
    app::TAtualizacaoBanco atualizacao;
    const auto r = atualizacao.AtualizaBanco(database().params(), programa.alerta);
    ASSERT_TRUE(r.concluido) << r.erro;
    for (const auto& [nome, usuario, adm] :
         {std::tuple{"Operador", "op", false}, std::tuple{"Gerente", "ger", true}})
      app::TFuncionarios::CriarFuncionario(conn(), nome, usuario, std::string(usuario) + "123", adm);
    conn().ExecuteRaw("delete from historicoregistro");
  }
  void SetUp() override {
    DbTestSuite::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    testsupport::AplicacaoQt();
    app::TConexaoPrincipal::Instancia().Conectar(database().params());
    const auto r = conn().Execute("select codfuncionario, nome from funcionario where usuario = 'op'");
    auto& f = app::TConexaoPrincipal::Instancia().FuncionarioLogado();
    f.codfuncionario = r.field(0, 0).AsInt32();
    f.nome = r.field(0, 1).AsText();
    f.usuario = "op";
  }
  void TearDown() override {
    for (auto* m : modulos_) m->aoCriarJanela = nullptr;
    app::TConexaoPrincipal::Instancia().Desconectar();
    DbTestSuite::TearDown();
  }

  // Drives the module's windows with the queued actions (a window opened
  // without an action left is only recorded).
  void Conduzir(app::forms::TModuloRegistro& modulo) {
    modulos_.push_back(&modulo);
    modulo.aoCriarJanela = Condutor();
  }

  // The hook that drives each window it is given with the next queued action.
  std::function<void(QWidget&)> Condutor() { return registrostest::Condutor(acoes, janelas); }

  // The audit trail, oldest first: one column of every entry.
  std::vector<std::string> Historico(const std::string& coluna = "tipoalteracao") {
    std::vector<std::string> r;
    const auto res = conn().ExecuteRaw("select " + coluna + " from historicoregistro order by codhistoricoregistro");
    for (int i = 0; i < res.rowCount(); ++i) r.push_back(res.field(i, 0).AsText());
    return r;
  }
  std::int64_t Contagem(const std::string& sql) { return conn().ExecuteRaw(sql).field(0, 0).AsInt64(); }
  std::string Mensagem() {
    const auto m = programa.alerta.Mensagens();
    return m.empty() ? std::string() : m.back();
  }

  testsupport::ProgramaTemporario programa{"cadastros"};
  std::deque<std::function<void(QWidget&)>> acoes;
  std::vector<std::string> janelas;

 private:
  std::vector<app::forms::TModuloRegistro*> modulos_;
};

}  // namespace registrostest
