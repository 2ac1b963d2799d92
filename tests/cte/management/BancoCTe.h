#pragma once
// A company database with the program's schema for the CT-e tests: the carried
// scripts run once per suite, and every test starts, on its own copy of that
// database, from the same registers (two cities, the issuing company, the CT-e
// and CT-e OS series, a CFOP, one configuration row) with the CT-e tables empty. The controllers work on the
// suite's connection; files go to a temporary program folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DbTestSuite.h"
#include "ShellTestSupport.h"
#include "TabelasReformaTeste.h"
#include "app/shell/TAtualizacaoBanco.h"
#include "framework/controllers/TConexaoDAO.h"
#include "platform/db/Connection.h"
#include "tax/rt/TCacheRT.h"

namespace ctetest {

class BancoCTe : public testsupport::DbTestSuite {
 protected:
  // The schema, once per suite: each case gets a copy.
  void PrepararBanco() override {
    const auto r = app::TAtualizacaoBanco().AtualizaBanco(database().params(), programa.alerta);
    ASSERT_TRUE(r.concluido) << r.erro;
    ASSERT_EQ(r.comandosComFalha, 0) << programa.LerLog();
  }
  void SetUp() override {
    DbTestSuite::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    vx::TConexaoDAO::Define(&conn());
    conn().ExecuteRaw(
        "truncate cte, ctenf, qtdcargacet, cteoutrosvalores, obscte, infodocanterior, cte_percurso, cte_infdocref, "
        "cte_seg, xmlcte, cte_cce, cte_cce_correcao, configuracaocte, participante, veiculomdfe, modeloserie, cfop, "
        "emitente, contador restart identity cascade");
    conn().ExecuteRaw("insert into configuracaocte default values");
    conn().ExecuteRaw("update configuracao2 set ativaregrasreforma = false");
    codSP = Cidade(3550308, "SAO PAULO", "SP");
    codRJ = Cidade(3304557, "RIO DE JANEIRO", "RJ");
    codEmitente = Id(
        "insert into emitente (codcidade, razaosocial, nomefantasia, cep, logradouro, numero, complemento, bairro, "
        "telefone, cnpjcpf, inscricaoestadualrg, email, codregime) values (" +
        std::to_string(codSP) +
        ", ' TRANSPORTES FRETIX LTDA ', 'FRETIX', '03012-000', 'RUA DAS CARGAS', '500', 'GALPAO 2', 'BRAS', "
        "'(11) 3333-4444', '11.222.333/0001-81', '110.042.490.114', 'fiscal@fretix.example', "
        "(select codregime from regimetributario where nomeregime = 'Lucro Real')) returning codemitente");
    codSerie57 = Id("insert into modeloserie (modelo, serie) values ('57', '1') returning codmodeloserie");
    codSerie67 = Id("insert into modeloserie (modelo, serie) values ('67', '2') returning codmodeloserie");
    codCfop = Id("insert into cfop (codigo, nomecfop) values (5353, ' PRESTACAO DE SERVICO DE TRANSPORTE ') "
                 "returning codcfop");
  }

  void TearDown() override {
    vx::TConexaoDAO::Define(nullptr);
    DbTestSuite::TearDown();
  }

  int Id(const std::string& sql) { return conn().ExecuteRaw(sql).field(0, 0).AsInt32(); }

  // The city of that municipality code (the register comes filled with them).
  int Cidade(int codigo, const std::string& nome, const std::string& uf) {
    const auto r = conn().ExecuteRaw("select codcidade from cidade where codigomunicipio = " + std::to_string(codigo));
    if (r.rowCount() > 0) return r.field(0, 0).AsInt32();
    return Id("insert into cidade (nomecidade, uf, codigomunicipio) values ('" + nome + "', '" + uf + "', " +
              std::to_string(codigo) + ") returning codcidade");
  }

  // The reform tables of TabelasReformaTeste.h, alone, with no rule cached.
  void TabelasReforma() {
    tax::rt::TCacheRT::Instancia().Limpar();
    conn().ExecuteRaw("truncate rt_cst, rt_cclasstrib, rt_aliquota");
    PreencherTabelasReforma(conn());
  }

  testsupport::ProgramaTemporario programa{"ctedb"};
  int codSP = 0, codRJ = 0, codEmitente = 0, codSerie57 = 0, codSerie67 = 0, codCfop = 0;
};

}  // namespace ctetest
