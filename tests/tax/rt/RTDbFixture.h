#pragma once
// A suite database carrying the program's schema, set as the controllers' main
// connection, with an empty rule cache at the start of every test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AlertaGravador.h"
#include "DbTestSuite.h"
#include "app/shell/TAtualizacaoBanco.h"
#include "framework/controllers/TConexaoDAO.h"
#include "tax/rt/TCacheRT.h"

namespace rtteste {

class RTDb : public testsupport::DbTestSuite {
 protected:
  // The schema, once per suite: each case gets a copy.
  void PrepararBanco() override {
    testsupport::AlertaGravador alerta;
    const auto r = app::TAtualizacaoBanco().AtualizaBanco(database().params(), alerta);
    ASSERT_TRUE(r.concluido) << r.erro;
    ASSERT_EQ(r.comandosComFalha, 0) << ::testing::PrintToString(alerta.Mensagens());
  }
  void SetUp() override {
    DbTestSuite::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    vx::TConexaoDAO::Define(&conn());
    tax::rt::TCacheRT::Instancia().Limpar();
  }
  void TearDown() override {
    vx::TConexaoDAO::Define(nullptr);
    DbTestSuite::TearDown();
  }

  // One column of a query as texts, row by row (tests' own literal SQL).
  std::vector<std::string> Coluna(const std::string& sql) {
    const auto r = conn().ExecuteRaw(sql);
    std::vector<std::string> v;
    for (int i = 0; i < r.rowCount(); ++i) v.push_back(r.IsNull(i, 0) ? "<null>" : r.field(i, 0).AsText());
    return v;
  }
  std::string Valor(const std::string& sql) {
    const auto v = Coluna(sql);
    return v.empty() ? "<no row>" : v.front();
  }
};

}  // namespace rtteste
