#pragma once
// A fresh set of the test tables for every test, on the suite's own database.
// The pool forgets the test's connection before it closes.
#include "DbTestSuite.h"
#include "EntidadesDao.h"
#include "framework/dao/TvxPoolQuery.h"
#include "platform/db/ScriptRunner.h"

namespace daotest {

class DaoFixture : public testsupport::DbTestSuite {
 protected:
  void SetUp() override {
    DbTestSuite::SetUp();
    if (IsSkipped()) return;
    for (const char* t : {"apelido", "participante", "cidade", "item", "largo"})
      conn().ExecuteRaw(std::string("drop table if exists ") + t + " cascade");
    std::string ddl = kDdl;
    size_t inicio = 0;
    for (size_t p; (p = ddl.find(';', inicio)) != std::string::npos; inicio = p + 1)
      conn().ExecuteRaw(ddl.substr(inicio, p - inicio));
  }
  void TearDown() override {
    if (!IsSkipped()) vx::TvxPoolQuery::DescartarConexao(conn());
    DbTestSuite::TearDown();
  }
  long long Contagem(const std::string& tabela) {
    return conn().ExecuteRaw("select count(*) from " + tabela).field(0, 0).AsInt64();
  }
};

}  // namespace daotest
