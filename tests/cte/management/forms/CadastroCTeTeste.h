#pragma once
// What the tests of the CT-e entry form and its calculations share: the
// program's schema with a logged-in user, registers for the parties (in São
// Paulo, Rio de Janeiro and Tocantins), the issuing company, an outgoing CFOP
// with rates for SP and TO, the CT-e configuration, the reform tables with
// one national rate row, an edit query over cte as the module holds it, and
// a photograph of every tab of the form.
#include <gtest/gtest.h>

#include <QTabWidget>
#include <map>
#include <memory>
#include <string>

#include "../TabelasReformaTeste.h"
#include "RegistroTeste.h"
#include "app/forms/TModuloRegistro.h"
#include "cte/management/forms/TFCadastroCTE.h"
#include "cte/management/forms/TFuncoesModuloCTE.h"
#include "framework/controllers/TConexaoDAO.h"
#include "platform/dataset/Query.h"
#include "tax/rt/TCacheRT.h"
#include "ui_TFCadastroCTE.h"

namespace cadastrocte {

namespace db = platform::db;

// Every visible tab, and every visible sub-tab of the tabs that have them.
inline void FotografarAbas(cte::gestao::telas::TFCadastroCTE& f, const std::string& prefixo) {
  auto& p = f.painel();
  const std::map<QWidget*, QTabWidget*> sub = {
      {p.tabEnvolvidos, p.pcEnvolvidos}, {p.tabCTeNormal, p.pcCTENormal}, {p.tabOutros, p.pcOutros}};
  for (int i = 0; i < p.pcPrincipal->count(); ++i) {
    if (!p.pcPrincipal->isTabVisible(i)) continue;
    p.pcPrincipal->setCurrentIndex(i);
    const auto it = sub.find(p.pcPrincipal->widget(i));
    if (it == sub.end()) {
      registrostest::Foto(f, prefixo + "_" + p.pcPrincipal->widget(i)->objectName().toStdString());
      continue;
    }
    for (int j = 0; j < it->second->count(); ++j) {
      if (!it->second->isTabVisible(j)) continue;
      it->second->setCurrentIndex(j);
      registrostest::Foto(f, prefixo + "_" + it->second->widget(j)->objectName().toStdString());
    }
  }
}

class CadastroCTeTeste : public registrostest::RegistroTeste {
 protected:
  void SetUp() override {
    RegistroTeste::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    vx::TConexaoDAO::Define(&conn());
    tax::rt::TCacheRT::Instancia().Limpar();
    conn().ExecuteRaw(
        "truncate cte, xmlcte, participante, cfop, emitente, configuracaocte, tipooperacao, rt_cst, rt_cclasstrib, "
        "rt_aliquota restart identity cascade");
    conn().ExecuteRaw("insert into configuracaocte (aliquotaicmspadra, aliquotaporcfop, subtrairinssdovalorareceber) "
                      "values (17, false, false)");
    conn().ExecuteRaw("update configuracao2 set ativaregrasreforma = false");
    codSP = Cidade(3550308);
    codRJ = Cidade(3304557);
    codTO = Cidade(1721000);
    conn().ExecuteRaw("insert into emitente (codcidade, razaosocial, cnpjcpf, codregime) values (" +
                      std::to_string(codSP) + ", 'TRANSPORTES FRETIX LTDA', '11.222.333/0001-81', 3)");
    remetenteSP = Participante("REMETENTE PAULISTA", codSP, "11.111.111/0001-91");
    destinatarioRJ = Participante("DESTINATARIO CARIOCA", codRJ, "22.222.222/0001-72");
    tomadorTO = Participante("TOMADOR PALMENSE", codTO, "33.333.333/0001-53");
    codCfop = Id("insert into cfop (codigo, nomecfop, sp, to_2) values (5353, 'PRESTACAO DE SERVICO DE TRANSPORTE', "
                 "12, 7) returning codcfop");
    // The reform tables: a plain, a reduced and a regular-regime classification, one national rate row.
    ctetest::PreencherTabelasReforma(conn());
    app::TConexaoPrincipal::Instancia().TabEmitente().Close();
    (void)cte::gestao::telas::TFuncoesModuloCTE::CriarDM();
    modulo = &cte::gestao::telas::TFuncoesModuloCTE::Registro();
  }
  void TearDown() override {
    if (form) {
      form->done(0);
      form->DSTabela->SetDataSet(nullptr);
      form.reset();
    }
    if (modulo != nullptr && modulo->Tab().Active()) {
      if (modulo->Tab().Editing()) modulo->Tab().Cancel();
      modulo->Tab().Close();
    }
    vx::TConexaoDAO::Define(nullptr);
    RegistroTeste::TearDown();
  }

  int Id(const std::string& sql) { return conn().ExecuteRaw(sql).field(0, 0).AsInt32(); }
  int Cidade(int municipio) {
    return Id("select min(codcidade) from cidade where codigomunicipio = " + std::to_string(municipio));
  }
  int Participante(const std::string& nome, int cidade, const std::string& cnpj) {
    return conn()
        .Execute("insert into participante (razaossocialnome, codcidade, cnpjcpf, logradouro, numero, bairro, cep, "
                 "telefone1, inscricaoestadualrg) values (:n, :c, :d, 'RUA UM', '10', 'CENTRO', '01000-000', "
                 "'1133334444', 'ISENTO') returning codparticipante",
                 {{"n", db::Value(nome)}, {"c", db::Value(cidade)}, {"d", db::Value(cnpj)}})
        .field(0, 0)
        .AsInt32();
  }
  // A CT-e as "Novo" leaves it: the column defaults, number 0, the given model's
  // series fields; further columns by SQL text of the test.
  int Cte(const std::string& colunas = "", const std::string& valores = "") {
    const int cod = Id("insert into cte (numerocte, datahoraemissao, codcfop, cst, outrosvalores) values (0, "
                       "'2026-12-01 10:00:00', " + std::to_string(codCfop) +
                       ", '00 - Tributação Normal ICMS', 0) returning codcte");
    if (!colunas.empty())
      conn().ExecuteRaw("update cte set (" + colunas + ") = row(" + valores + ") where codcte = " + std::to_string(cod));
    return cod;
  }
  void Reforma(bool ativa) {
    conn().ExecuteRaw(std::string("update configuracao2 set ativaregrasreforma = ") + (ativa ? "true" : "false"));
    (void)cte::gestao::telas::TFuncoesModuloCTE::CriarDM();
  }
  void Configurar(const std::string& atribuicoes) {
    conn().ExecuteRaw("update configuracaocte set " + atribuicoes);
    (void)cte::gestao::telas::TFuncoesModuloCTE::CriarDM();
  }
  // The module's edit query on the CT-e, in edit state as the module leaves it.
  platform::dataset::Query& Tab(int codcte, bool editar = true) {
    platform::dataset::Query& t = modulo->Tab();
    t.Close();
    t.Params().Set("codcte", db::Value(static_cast<std::int64_t>(codcte)));
    t.Open();
    if (editar) t.Edit();
    return t;
  }
  // The entry form on the CT-e, shown.
  cte::gestao::telas::TFCadastroCTE& Abrir(int codcte, const std::string& modelo, bool editar = true) {
    platform::dataset::Query& t = Tab(codcte, editar);
    form = std::make_unique<cte::gestao::telas::TFCadastroCTE>(*modulo, modelo);
    form->DSTabela->SetDataSet(&t);
    form->resize(1180, 760);
    form->show();
    QApplication::setActiveWindow(form.get());
    QApplication::processEvents();
    return *form;
  }
  std::string Valor(const char* campo) { return modulo->Tab().FieldByName(campo).AsString(); }
  double Numero(const char* campo) { return modulo->Tab().FieldByName(campo).AsFloat(); }
  bool Nulo(const char* campo) { return modulo->Tab().FieldByName(campo).IsNull(); }

  int codSP = 0, codRJ = 0, codTO = 0, remetenteSP = 0, destinatarioRJ = 0, tomadorTO = 0, codCfop = 0;
  // The CT-e module's own register, whose edit query is the CT-e's.
  app::forms::TModuloRegistro* modulo = nullptr;
  std::unique_ptr<cte::gestao::telas::TFCadastroCTE> form;
};

}  // namespace cadastrocte
