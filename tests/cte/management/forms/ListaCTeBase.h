#pragma once
// What the CT-e list and routine tests share: the registers a listed CT-e
// needs (two cities, a CFOP, series of models 57, 67 and 55, the CT-e
// configuration), CT-e rows written directly, the module's windows driven by
// queued actions, an entry form that runs the module's confirm and cancel,
// and answers to the prompts (TFObterCampo) that open inside an action.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <optional>
#include <string>
#include <vector>

#include "RegistroTeste.h"
#include "app/forms/TFCadastroRegistro.h"
#include "cte/management/forms/TFuncoesModuloCTE.h"
#include "cte/management/forms/TGanchosModuloCTE.h"

namespace ctelista {

using cte::gestao::telas::TFuncoesModuloCTE;
using cte::gestao::telas::TGanchosModuloCTE;
namespace db = platform::db;

// The entry form as the CT-e module expects it of the form that fills its hook.
class FormCTeTeste : public app::forms::TFCadastroRegistro {
 public:
  using TFCadastroRegistro::TFCadastroRegistro;
  void BtnConfirmarClick() override { (void)TFuncoesModuloCTE::ConfirmarCadastro(*this, true); }
  void BtnCancelarClick() override { TFuncoesModuloCTE::CancelarCadastro(*this); }
};

// Answers the next prompt (TFObterCampo) with the text, or cancels it.
inline void Responder(std::optional<QString> texto) {
  QTimer::singleShot(0, [texto] {
    QWidget* w = QApplication::activeModalWidget();
    ASSERT_NE(w, nullptr) << "no prompt";
    if (texto) {
      registrostest::Filho<QLineEdit>(*w, "Edit1").setText(*texto);
      registrostest::Filho<QPushButton>(*w, "btnConfirmar").click();
    } else {
      registrostest::Filho<QPushButton>(*w, "btnCancelar").click();
    }
  });
}

class ListaCTeBase : public registrostest::RegistroTeste {
 protected:
  void SetUp() override {
    RegistroTeste::SetUp();
    if (HasFatalFailure()) return;
    conn().ExecuteRaw(
        "truncate cte, ctenf, qtdcargacet, cteoutrosvalores, obscte, infodocanterior, xmlcte, configuracaocte, "
        "modeloserie, cfop restart identity cascade");
    serie57 = Id("insert into modeloserie (modelo, serie, subserie) values ('57', '1', '0') returning codmodeloserie");
    serie67 = Id("insert into modeloserie (modelo, serie, subserie) values ('67', '2', '0') returning codmodeloserie");
    serie55 = Id("insert into modeloserie (modelo, serie, subserie) values ('55', '3', '0') returning codmodeloserie");
    cfop = Id("insert into cfop (codigo, nomecfop) values (5353, 'PRESTACAO') returning codcfop");
    sp = Id("select codcidade from cidade where codigomunicipio = 3550308");
    rj = Id("select codcidade from cidade where codigomunicipio = 3304557");
    conn().Execute(
        "insert into configuracaocte (ultcodmodeloseriecte, rntrc, cstpadrao, taf, nroregestadual, "
        "cclasstribpadraocte, cclasstribpadraocteos) values (:s, '12345678', '00 - Tributação normal', "
        "'123456789012', 'RE-99', '000001', '000002')",
        {{"s", db::Value(serie57)}});
    conn().ExecuteRaw("update configuracao2 set ativaregrasreforma = false");
    TFuncoesModuloCTE::aoCriarJanela = Condutor();
    TGanchosModuloCTE::CriarCadastro = [this](app::forms::TModuloRegistro& m, const std::string& modelo) {
      modelos.push_back(modelo);
      return std::make_unique<FormCTeTeste>(m);
    };
  }
  void TearDown() override {
    TFuncoesModuloCTE::aoCriarJanela = nullptr;
    TFuncoesModuloCTE::Registro().aoCriarJanela = nullptr;
    TGanchosModuloCTE::CriarCadastro = nullptr;
    TGanchosModuloCTE::GerarFinanceiroCTe = nullptr;
    TGanchosModuloCTE::CartaCorrecao = nullptr;
    RegistroTeste::TearDown();
  }

  int Id(const std::string& sql) { return conn().ExecuteRaw(sql).field(0, 0).AsInt32(); }

  // A listed CT-e (CFOP and both cities set) of the series, number and emission time.
  int Cte(int numero, const std::string& emissao, int serie = 0, const std::string& pagamento = "A Pagar") {
    return conn()
        .Execute("insert into cte (codmodeloserie, numerocte, datahoraemissao, codcfop, codcidadeinicioprestacao, "
                 "codcidadefimprestacao, valortotal, indicadordepagamento) values (:s, :n, cast(:d as timestamp), "
                 ":f, :i, :e, 150.5, :p) returning codcte",
                 {{"s", db::Value(serie > 0 ? serie : serie57)},
                  {"n", db::Value(numero)},
                  {"d", db::Value(emissao)},
                  {"f", db::Value(cfop)},
                  {"i", db::Value(sp)},
                  {"e", db::Value(rj)},
                  {"p", db::Value(pagamento)}})
        .field(0, 0)
        .AsInt32();
  }
  void Xml(int codcte, const std::string& status) {
    conn().Execute("insert into xmlcte (codcte, status) values (:c, :s)",
                   {{"c", db::Value(codcte)}, {"s", db::Value(status)}});
  }
  // Noon of a day as the emission time.
  static std::string Dia(const QDate& d) { return d.toString("yyyy-MM-dd").toStdString() + " 12:00:00"; }

  int serie57 = 0, serie67 = 0, serie55 = 0, cfop = 0, sp = 0, rj = 0;
  std::vector<std::string> modelos;
};

}  // namespace ctelista
