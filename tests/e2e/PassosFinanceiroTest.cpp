// The day's second half on its own: a company database that already holds an
// authorised CT-e "A Pagar" with its two instalments, written by the register
// tests' fixtures; the program started as its start does (composition, alert
// windows, main window); then the steps, from the bank to the exit.
// The composition links the report layer, which turns Qt's keyword macros off;
// the kit's headers still use them.
#include "app/reports/PalavrasQt.h"
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

#include "../registers/RegistroTeste.h"
#include "Balcao.h"
#include "PassosFinanceiro.h"
#include "SmtpPeer.h"
#include "app/TAlertaJanelas.h"
#include "app/TFPrincipal.h"
#include "composicao/TComposicao.h"
#include "app/shell/TShell.h"
#include "cte/management/core/TParcelasCTe.h"

namespace {

namespace db = platform::db;

// The fixture writes straight into the database the rows that the day's first half would leave
// behind, then describes them in `dia`, the only thing the steps are handed. Every value in `dia`
// therefore has to agree with a row inserted in SetUp.
class PassosFinanceiro : public registrostest::RegistroTeste {
 protected:
  void SetUp() override {
    RegistroTeste::SetUp();
    // A fatal assertion in the base SetUp only returns from that method, so without this check the
    // inserts would go on with a fixture that is not ready.
    if (HasFatalFailure()) return;
    // Codes restart at their first value, and cascade also empties the tables that refer to these.
    // The cities are not in the list, since São Paulo is looked up below by its municipal code.
    conn().ExecuteRaw(
        "truncate cte, xmlcte, boleto, contasareceber, vinculocrboleto, livrocaixa, cliente, banco, contabanco, "
        "participante, planoconta, configuracaocte, modeloserie, cfop, copiadeseguranca restart identity cascade");
    // The issuer is inserted only where none exists; the update that follows has no condition, so
    // it gives the same names and telephone to whatever row was there.
    if (Contagem("select count(*) from emitente") == 0)
      conn().ExecuteRaw("insert into emitente (razaosocial) values ('Transportes Fretix Ltda')");
    conn().ExecuteRaw("update emitente set razaosocial = 'Transportes Fretix Ltda', nomefantasia = 'Fretix', "
                      "telefone = '1133334444'");
    conn().ExecuteRaw("update configuracao2 set ativaregrasreforma = false");
    const int serie = Id("insert into modeloserie (modelo, serie, subserie) values ('57', '1', '0') "
                         "returning codmodeloserie");
    conn().Execute("insert into configuracaocte (ultcodmodeloseriecte, rntrc, cstpadrao) values (:s, '12345678', "
                   "'00 - Tributação normal')",
                   {{"s", db::Value(serie)}});
    const int cfop = Id("insert into cfop (codigo, nomecfop) values (5353, 'PRESTACAO') returning codcfop");
    const int sp = Id("select codcidade from cidade where codigomunicipio = 3550308");
    const int remetente = Participante("Remetente Comercio Ltda", "11.444.777/0001-61", "", sp);
    const int destinatario = Participante("Destino Atacado Ltda", "44.555.666/0001-72", "", sp);
    const int tomador = Participante("José da Conceição Transportes Ltda", "98.765.432/0001-10",
                                     "financeiro@tomador.test", sp);
    const int plano = Id("insert into planoconta (descicao, tipo) values ('Receita de Fretes', 'E') "
                         "returning codplanoconta");
    // The payer type 'Outros' goes with a taker who is neither sender nor recipient. The emission
    // is the present moment, so date filters and the key's month both fall on the day of the run.
    dia.codcte = Id(
        "insert into cte (numerocte, codmodeloserie, codcfop, codcidadeinicioprestacao, codcidadefimprestacao, "
        "datahoraemissao, valortotal, tipotomador, codtomador, codremetente, coddestinatario, "
        "indicadordepagamento) values (1, " + std::to_string(serie) + ", " + std::to_string(cfop) + ", " + std::to_string(sp) + ", " +
        std::to_string(sp) + ", '" +
        QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss").toStdString() + "', 1234.56, 'Outros', " + std::to_string(tomador) + ", " + std::to_string(remetente) +
        ", " + std::to_string(destinatario) + ", 'A Pagar') returning codcte");
    dia.numerocte = 1;
    // State 35, then year and month, then 38 fixed digits make the 44 of a CT-e key: a run in
    // January 2027 begins 352701. Model 57, series 001 and number 000000001 inside the fixed part
    // repeat the rows above.
    dia.chave = "35" + QDate::currentDate().toString("yyMM").toStdString() + "11222333000181570010000000011000000015";
    conn().Execute("insert into xmlcte (codcte, chaveacesso, numeroprotocolo, status) values (:c, :k, "
                   "'135000000000001', 'Transmitida')",
                   {{"c", db::Value(dia.codcte)}, {"k", dia.chave}});
    // The two instalments the instalment dialog made at the CT-e's save.
    const int cliente = Id("insert into cliente (razaosocialnome, cnpjcpf, codparticipantecte) values "
                           "('Destino Atacado Ltda', '44.555.666/0001-72', " + std::to_string(destinatario) +
                           ") returning codcliente");
    // The debtor of the instalments is the recipient's customer record, not the taker, who only
    // receives the e-mail and the export. The value repeats the CT-e's valortotal and must change
    // with it.
    cte::gestao::TGeracaoParcelas g;
    g.codcte = dia.codcte;
    g.codcliente = cliente;
    g.codplanoconta = plano;
    g.documento = "1";
    g.dataemissao = vx::TDate::Encode(QDate::currentDate().year(), QDate::currentDate().month(),
                                      QDate::currentDate().day());
    g.primeiroVencimento = g.dataemissao;
    g.valor = 1234.56;
    g.parcelas = 2;
    (void)cte::gestao::TParcelasCTe::Gerar(conn(), g);

    // These three repeat the taker's row inserted above; the steps look for the taker and its
    // e-mail by them.
    dia.cnpjTomador = "98.765.432/0001-10";
    dia.nomeTomador = "José da Conceição Transportes Ltda";
    dia.emailTomador = "financeiro@tomador.test";
    dia.pastaDados = programa.pasta();
    dia.pastaFotos = std::filesystem::path(FX_TEST_TMP) / "e2e" / "financeiro";
    // A plain pointer to the fixture's own member: the peer stays alive for the whole test body.
    dia.smtp = &smtp;
  }
  void TearDown() override {
    // The alert set in the test body is a local variable and is already destroyed here, so the
    // shell is pointed back at the base fixture's alert before the base is taken down.
    app::TShell::DefinirAlerta(&programa.alerta);
    RegistroTeste::TearDown();
  }
  // Reads the first column of the first row, so the statement must yield one: an insert needs its
  // "returning" clause.
  int Id(const std::string& sql) { return conn().ExecuteRaw(sql).field(0, 0).AsInt32(); }
  // An empty e-mail is bound as a default Value instead of an empty text; only the taker is given
  // an address.
  int Participante(const std::string& nome, const std::string& cnpj, const std::string& email, int cidade) {
    return conn()
        .Execute("insert into participante (razaossocialnome, cnpjcpf, codcidade, logradouro, numero, bairro, cep, "
                 "email) values (:n, :d, :c, 'Avenida São João', '1500', 'Centro', '01035-000', :e) "
                 "returning codparticipante",
                 {{"n", nome}, {"d", cnpj}, {"c", db::Value(cidade)},
                  {"e", email.empty() ? db::Value() : db::Value(email)}})
        .field(0, 0)
        .AsInt32();
  }

  // Declared before `dia`, so it is destroyed after it and the pointer kept there does not outlive
  // the peer. The login is joined as user:password from the constants the steps share.
  fxtest::SmtpPeer smtp{true, false, std::string(e2e::kUsuarioSmtp) + ":" + e2e::kSenhaSmtp};
  e2e::ContextoDia dia;
};

TEST_F(PassosFinanceiro, DoBancoASaida) {
  // As the program's start: its alert windows, the composition, the main window.
  app::TAlertaJanelas alerta;
  // Set before the modules are linked and the window is built. Being declared first, the alert is
  // also destroyed last, after the main window that may still use it.
  app::TShell::DefinirAlerta(&alerta);
  app::TComposicao::LigarModulos(testsupport::AplicacaoQt());
  app::TFPrincipal principal;
  principal.show();
  dia.principal = &principal;
  e2e::Balcao balcao;
  dia.balcao = &balcao;
  e2e::SegundaMetadeDoDia(dia);
}

}  // namespace
