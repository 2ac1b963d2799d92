// The CT-e module's routines behind the list: the number of a new CT-e (asked
// only for the first of a series) and the status set by hand with its access key.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "RegistroTeste.h"
#include "cte/management/core/TTravaCTe.h"
#include "cte/management/forms/TFuncoesModuloCTE.h"
#include "platform/db/Connection.h"
#include "platform/dataset/Query.h"

namespace {

namespace db = platform::db;
using cte::gestao::telas::TFuncoesModuloCTE;
using namespace registrostest;

// Checks the numbering of a new CT-e and the status set by hand, calling the module's routines
// directly with a query in place of the list window. A status test inserts a CT-e, makes it the
// query's current row with Posicionar, queues its answers and calls AlterarStatus, then reads the
// stored rows with Xmls. The yes or no goes to programa.alerta and the typed text to Responder,
// both before the call, because the routine blocks while it asks. The key below has exactly 44
// digits, the length the routine demands, and the bad keys are made from it.
constexpr const char* kChave44 = "35261211222333000181570010000000171000000170";

// Answers the next prompt (TFObterCampo): the text typed, or a cancel.
void Responder(std::optional<QString> texto) {
  QTimer::singleShot(0, [texto] {
    QWidget* w = QApplication::activeModalWidget();
    ASSERT_NE(w, nullptr) << "no prompt";
    if (texto) {
      Filho<QLineEdit>(*w, "Edit1").setText(*texto);
      Filho<QPushButton>(*w, "btnConfirmar").click();
    } else {
      Filho<QPushButton>(*w, "btnCancelar").click();
    }
  });
}

class ModuloCTe : public RegistroTeste {
 protected:
  void SetUp() override {
    RegistroTeste::SetUp();
    conn().ExecuteRaw("truncate cte, xmlcte restart identity cascade");
    serie = conn().ExecuteRaw("insert into modeloserie (modelo, serie) values ('57', '9') returning codmodeloserie")
                .field(0, 0)
                .AsInt32();
    lista = std::make_unique<platform::dataset::Query>(conn());
    // The left join keeps a CT-e that has no xmlcte row, with a null status; an inner join would
    // hide exactly the CT-es whose status is to be set.
    lista->SetSQL("select c.codcte, x.status from cte c left join xmlcte x on x.codcte = c.codcte order by c.codcte");
  }
  int Cte(int numero) {
    return conn()
        .Execute("insert into cte (codmodeloserie, numerocte) values (:s, :n) returning codcte",
                 {{"s", db::Value(serie)}, {"n", db::Value(numero)}})
        .field(0, 0)
        .AsInt32();
  }
  void Xml(int codcte, const std::string& status) {
    conn().Execute("insert into xmlcte (codcte, status) values (:c, :s)", {{"c", db::Value(codcte)}, {"s", db::Value(status)}});
  }
  // status and key of the CT-e's xmlcte rows, "status|key" each.
  std::vector<std::string> Xmls(int codcte) {
    std::vector<std::string> r;
    const auto res = conn().ExecuteRaw("select coalesce(status, '') || '|' || coalesce(chaveacesso, '') from xmlcte "
                                       "where codcte = " + std::to_string(codcte));
    for (int i = 0; i < res.rowCount(); ++i) r.push_back(res.field(i, 0).AsText());
    return r;
  }
  void Posicionar(int codcte) {
    // The query stays open between calls, so it is refreshed to see rows inserted or changed
    // since.
    if (lista->Active()) lista->Refresh();
    else lista->Open();
    ASSERT_TRUE(lista->Locate("codcte", {db::Value(codcte)}));
  }
  int serie = 0;
  std::unique_ptr<platform::dataset::Query> lista;
};

TEST_F(ModuloCTe, PrimeiroNumeroPerguntadoComTextoInvalidoOuCancelado) {
  struct Caso {
    std::optional<QString> resposta;
    int numero;
  };
  // The series has no CT-e yet, so each pass asks again. Text that is not a number, a cancel and a
  // typed 0 all end as 0 with the message; 15 is returned as typed and says nothing.
  const Caso casos[] = {{QString("abc"), 0}, {std::nullopt, 0}, {QString("0"), 0}, {QString("15"), 15}};
  for (const auto& c : casos) {
    programa.alerta.Limpar();
    Responder(c.resposta);
    EXPECT_EQ(TFuncoesModuloCTE::ProximoNumeroCTe(serie), c.numero) << c.resposta.value_or("(cancelado)").toStdString();
    EXPECT_EQ(Mensagem(), c.numero == 0 ? "Número do CTe Não Informado!" : "");
  }
}

TEST_F(ModuloCTe, ProximoNumeroSemPerguntaContaOsCancelados) {
  // Number 17 stays used although its CT-e was cancelled, so the next is 17 + 1 = 18. The row
  // numbered 0 comes later and must not count as the last number, which would give 1.
  Xml(Cte(17), "Cancelada");
  Cte(0);  // a new one not yet numbered
  EXPECT_EQ(TFuncoesModuloCTE::ProximoNumeroCTe(serie), 18);
  EXPECT_TRUE(programa.alerta.Mensagens().empty());
}

TEST_F(ModuloCTe, AlterarStatusComChave) {
  const int a = Cte(1);
  Posicionar(a);
  // Two answers are needed here: yes to the question, then the key typed in the prompt that
  // follows.
  programa.alerta.Responder(true);
  Responder(QString(kChave44));
  TFuncoesModuloCTE::AlterarStatus(lista.get(), "Transmitida");
  EXPECT_EQ(Xmls(a), (std::vector<std::string>{std::string("Transmitida|") + kChave44}));
  EXPECT_EQ(programa.alerta.Mensagens().front(), "Deseja Alterar o Status do CT-e Selecionado Para Transmitida?");
  // The list shows it and stays on the CT-e.
  EXPECT_EQ(lista->FieldByName("codcte").AsInteger(), a);
  EXPECT_EQ(lista->FieldByName("status").AsString(), "Transmitida");

  // A CT-e that has a status is refused, its row untouched.
  programa.alerta.Limpar();
  programa.alerta.Responder(true);
  // No prompt answer is queued, because the refusal has to come before the key is asked for.
  TFuncoesModuloCTE::AlterarStatus(lista.get(), "Cancelada");
  EXPECT_EQ(Mensagem(), "CT-e deve estar sem status!");
  EXPECT_EQ(Xmls(a), (std::vector<std::string>{std::string("Transmitida|") + kChave44}));
}

TEST_F(ModuloCTe, ChaveComPontosOuEspacosERecusada) {
  const int a = Cte(1);
  Posicionar(a);
  const QString chave44(kChave44);
  // Both keys are 44 characters long but hold 42 and 43 digits: 4 + dot + 38 + dot, and 20 + space
  // + 23. The length alone therefore cannot tell them from a good key.
  for (const QString& chave : {chave44.left(4) + "." + chave44.mid(5, 38) + ".",
                              chave44.left(20) + " " + chave44.mid(21)}) {
    ASSERT_EQ(chave.size(), 44);
    programa.alerta.Limpar();
    programa.alerta.Responder(true);
    Responder(chave);
    TFuncoesModuloCTE::AlterarStatus(lista.get(), "Transmitida");
    EXPECT_EQ(Mensagem(), "Chave de Acesso deve Conter 44 Números");
  }
  // Cancelled prompt, and a "no" to the question: nothing stored either.
  programa.alerta.Responder(true);
  Responder(std::nullopt);
  TFuncoesModuloCTE::AlterarStatus(lista.get(), "Transmitida");
  programa.alerta.Responder(false);
  TFuncoesModuloCTE::AlterarStatus(lista.get(), "Cancelada");
  // Covers all the attempts above at once: bad keys, the cancelled prompt and the "no" have not
  // created even an empty row.
  EXPECT_TRUE(Xmls(a).empty());
}

TEST_F(ModuloCTe, ApagarStatusCriaLinhaSemStatusEGuardaAChave) {
  const int semLinha = Cte(1), transmitida = Cte(2);
  conn().Execute("insert into xmlcte (codcte, status, chaveacesso, numeroprotocolo) values (:c, 'Transmitida', :k, '135')",
                 {{"c", db::Value(transmitida)}, {"k", db::Value(kChave44)}});
  Posicionar(semLinha);
  programa.alerta.Responder(true);
  // Clearing a status needs no key, so no prompt answer is queued. A CT-e without an xmlcte row
  // gets one with both values empty.
  TFuncoesModuloCTE::AlterarStatus(lista.get(), "");
  EXPECT_EQ(programa.alerta.Mensagens().front(), "Deseja Apagar o Status do CT-e?");
  EXPECT_EQ(Xmls(semLinha), (std::vector<std::string>{"|"}));

  Posicionar(transmitida);
  programa.alerta.Responder(true);
  TFuncoesModuloCTE::AlterarStatus(lista.get(), "");
  // The status goes but the key remains, and the protocol below remains too, so the row is updated
  // and not replaced by a new one.
  EXPECT_EQ(Xmls(transmitida), (std::vector<std::string>{std::string("|") + kChave44}));
  EXPECT_EQ(Contagem("select count(*) from xmlcte where numeroprotocolo = '135'"), 1);
}

// A status set or cleared by hand while another station holds the CT-e (a
// transmission under way, on its own connection) is refused and writes nothing;
// once that station lets go, it is written.
TEST_F(ModuloCTe, StatusAMaoRecusadoEnquantoOutraEstacaoTransmite) {
  const int a = Cte(5);
  Posicionar(a);
  auto outraEstacao = std::make_unique<db::Connection>(database().params());
  // The lock is taken through the second connection, so it has to go first; being declared after
  // the connection, it is also destroyed before it.
  auto trava = std::make_unique<cte::gestao::TTravaCTe>(*outraEstacao, a, cte::gestao::TAtividadeCTe::Transmissao);
  ASSERT_TRUE(trava->Obtida());
  // The message is built from the CT-e's number, 5, and not from its code in a.
  const std::string ocupado = cte::gestao::TTravaCTe::MensagemOcupado(5, cte::gestao::TAtividadeCTe::Transmissao);

  programa.alerta.Responder(true);
  // The key is still asked for and answered before the refusal; the clearing below needs no such
  // answer.
  Responder(QString(kChave44));
  TFuncoesModuloCTE::AlterarStatus(lista.get(), "Transmitida");
  EXPECT_EQ(Mensagem(), ocupado);
  EXPECT_TRUE(Xmls(a).empty());

  programa.alerta.Limpar();
  programa.alerta.Responder(true);
  TFuncoesModuloCTE::AlterarStatus(lista.get(), "");
  EXPECT_EQ(Mensagem(), ocupado);
  EXPECT_TRUE(Xmls(a).empty());

  // The lock is released while the other connection stays open, so it is the lock itself and not
  // the connection that held the status back.
  trava.reset();
  programa.alerta.Limpar();
  programa.alerta.Responder(true);
  Responder(QString(kChave44));
  TFuncoesModuloCTE::AlterarStatus(lista.get(), "Transmitida");
  EXPECT_EQ(Xmls(a), (std::vector<std::string>{std::string("Transmitida|") + kChave44}));
}

}  // namespace
