// The CT-e list: the series and period it shows, its status bar and colours,
// and the guards of its actions.
#include <QLabel>
#include <algorithm>
#include <map>
#include <QRadioButton>

#include "ListaCTeBase.h"
#include "app/kit/TDBGridC.h"
#include "app/kit/TDBLookupComboBoxC.h"
#include "cte/management/forms/TFListaCTE.h"
#include "platform/dataset/DataSet.h"
#include "ui_TFListaCTE.h"
#include "ui_TFListaPadrao.h"

namespace {

using namespace ctelista;
using cte::gestao::telas::TFListaCTE;
using P = TFListaCTE::TPeriodo;
using registrostest::Foto;

// Runs the CT-e list window against rows written straight to the database and checks what it
// lists, colours, says and refuses. A test inserts its CT-es with Cte and, where a status matters,
// Xml, then gives NaLista an action that runs while the list is open. The rows have to exist
// before that, since the list reads them as it opens. The series last chosen is kept in
// configuracaocte and so carries over from one opening to the next within a test. Messages gather
// in programa.alerta, which is cleared wherever earlier ones would confuse a check. Two plain
// tests check the period and colour functions without opening the list.
class ListaCTe : public ListaCTeBase {
 protected:
  // Opens the list and runs the action on it (the list closes after it).
  void NaLista(std::function<void(TFListaCTE&)> acao) {
    // The checks live inside the queued action, so if the list did not open they would be skipped
    // and the test would pass. This flag turns that into a failure. It can be captured by
    // reference because the action is expected to run before ChamaLista returns.
    bool rodou = false;
    acoes.push_back([&rodou, acao](QWidget& w) {
      rodou = true;
      // A cast to a reference throws std::bad_cast if the window that opened is not the CT-e list.
      acao(dynamic_cast<TFListaCTE&>(w));
    });
    TFuncoesModuloCTE::ChamaLista();
    EXPECT_TRUE(rodou) << "the list did not open";
  }
  static std::vector<int> Numeros(TFListaCTE& l) {
    std::vector<int> r;
    platform::dataset::DataSet* d = l.DSLista->DataSet();
    // The walk leaves the dataset past its last row, so callers position it again before acting on
    // a CT-e. Sorting the numbers frees the expectations from the list's own order.
    for (d->First(); !d->Eof(); d->Next()) r.push_back(static_cast<int>(d->FieldByName("numerocte").AsInteger()));
    std::sort(r.begin(), r.end());
    return r;
  }
  static void Posicionar(TFListaCTE& l, int codcte) {
    // A failed ASSERT returns from this helper alone; the calling test goes on with whatever row
    // is current, so look at this failure first.
    ASSERT_TRUE(l.DSLista->DataSet()->Locate("codcte", {db::Value(codcte)}));
  }
};

TEST(PeriodoListaCTe, OpcoesDeExibicao) {
  struct Caso {
    P opcao;
    QDate hoje, inicio, fim;
  };
  // Going back a month from 31 March must land on the last day of February: 28 in 2026, 29 in the
  // leap year 2024. From January it must reach December of the year before. The current year runs
  // to 31 December, beyond the reference day.
  const Caso casos[] = {
      {P::MesAtual, QDate(2026, 3, 31), QDate(2026, 3, 1), QDate(2026, 3, 31)},
      {P::AnoAtual, QDate(2026, 3, 31), QDate(2026, 1, 1), QDate(2026, 12, 31)},
      {P::MesAnterior, QDate(2026, 3, 31), QDate(2026, 2, 1), QDate(2026, 2, 28)},
      {P::MesAnterior, QDate(2024, 3, 31), QDate(2024, 2, 1), QDate(2024, 2, 29)},
      {P::MesAnterior, QDate(2026, 1, 15), QDate(2025, 12, 1), QDate(2025, 12, 31)},
      {P::AnoAnterior, QDate(2026, 7, 4), QDate(2025, 1, 1), QDate(2025, 12, 31)},
  };
  for (const auto& c : casos) {
    const auto [inicio, fim] = TFListaCTE::Periodo(c.opcao, c.hoje);
    EXPECT_EQ(inicio, c.inicio) << c.hoje.toString().toStdString() << " " << static_cast<int>(c.opcao);
    EXPECT_EQ(fim, c.fim) << c.hoje.toString().toStdString() << " " << static_cast<int>(c.opcao);
  }
}

TEST(CoresListaCTe, PorStatus) {
  EXPECT_EQ(TFListaCTE::CorStatus("Cancelada"), QColor(Qt::red));
  // The trailing space is deliberate: a padded status must get the same green as the plain one.
  EXPECT_EQ(TFListaCTE::CorStatus("Transmitida "), QColor(0, 128, 0));
  EXPECT_EQ(TFListaCTE::CorStatus("Inutilizada"), QColor(Qt::gray));
  EXPECT_EQ(TFListaCTE::CorStatus("Denegado"), QColor(Qt::gray));
  // No status is a known case and gets black, while a status outside the table gets no colour at
  // all. The two results must stay distinct.
  EXPECT_EQ(TFListaCTE::CorStatus(""), QColor(Qt::black));
  EXPECT_EQ(TFListaCTE::CorStatus("Enviada sem retorno"), std::nullopt);
}

TEST_F(ListaCTe, SerieEMesAtualComBarraDeStatus) {
  const QDate hoje = QDate::currentDate();
  Cte(10, Dia(hoje));
  // When the test runs on the first of a month, 10 and 11 fall on the same day and both still
  // belong to the list.
  Cte(11, Dia(QDate(hoje.year(), hoje.month(), 1)));
  // One day before the first lands in the previous month whatever its length, and in the previous
  // year when run in January.
  Cte(9, Dia(QDate(hoje.year(), hoje.month(), 1).addDays(-1)));  // last month
  // Same day as number 10, so it is the series and not the date that keeps it out.
  Cte(70, Dia(hoje), serie67);
  NaLista([&](TFListaCTE& l) {
    EXPECT_EQ(l.windowTitle(), "Lista CTE");
    EXPECT_EQ(l.Modulo, "CTE");
    EXPECT_EQ(Numeros(l), (std::vector<int>{10, 11}));
    EXPECT_EQ(l.Painel(1).text(), "Lista CTE");
    EXPECT_EQ(l.Painel(2).text(), "Registros : 2");
    EXPECT_TRUE(l.uiCTe().rbMesAtual->isChecked());
    // Only the CT-e series are offered.
    EXPECT_EQ(registrostest::ItensDe(*l.uiCTe().dblMoseloSerie), (std::vector<std::string>{"57 | 1 | 0", "67 | 2 | 0"}));
    EXPECT_FALSE(l.ui().BtnHistorico->isVisible());
    Foto(l, "lista_cte");

    // Another series: listed at once and remembered for the next opening.
    registrostest::EscolherItem(*l.uiCTe().dblMoseloSerie, "67 | 2 | 0");
    EXPECT_EQ(Numeros(l), (std::vector<int>{70}));
    EXPECT_EQ(l.Painel(2).text(), "Registros : 1");
  });
  // The choice is read from the table after the window has closed, and the second opening below
  // proves that the list starts from it.
  EXPECT_EQ(Id("select ultcodmodeloseriecte from configuracaocte"), serie67);
  NaLista([&](TFListaCTE& l) { EXPECT_EQ(Numeros(l), (std::vector<int>{70})); });
}

// Every CT-e of the period is listed whatever its references: a missing CFOP
// or city (stored 0, kept as null) leaves its cell empty, and the CT-e can be
// reached to print, cancel or query it.
TEST_F(ListaCTe, CTeSemCidadeOuCFOPListadoComCelulaVazia) {
  const QDate hoje = QDate::currentDate();
  const int completo = Cte(20, Dia(hoje));
  // These start out complete and each then loses its own reference, so a row that drops out of the
  // list points to the reference that caused it.
  const int semCfop = Cte(21, Dia(hoje)), semInicio = Cte(22, Dia(hoje)), semFim = Cte(23, Dia(hoje));
  conn().ExecuteRaw("update cte set codcfop = null where codcte = " + std::to_string(semCfop));
  conn().ExecuteRaw("update cte set codcidadeinicioprestacao = 0 where codcte = " + std::to_string(semInicio));
  // This one lacks two references and also has a status, which shows that the status still reaches
  // the row when the others are empty.
  conn().ExecuteRaw("update cte set codcidadefimprestacao = 0, codcfop = null where codcte = " + std::to_string(semFim));
  Xml(semFim, "Transmitida");
  NaLista([&](TFListaCTE& l) {
    EXPECT_EQ(Numeros(l), (std::vector<int>{20, 21, 22, 23}));
    EXPECT_EQ(l.Painel(2).text(), "Registros : 4");
    platform::dataset::DataSet& d = *l.DSLista->DataSet();
    struct Esperado {
      int codcte;
      std::string cfop, inicio, fim, status;
    };
    // An empty string stands for an empty cell. The references a row does have must still show
    // their text: semInicio keeps its CFOP and its final city.
    const Esperado esperados[] = {{completo, "5353", "São Paulo - SP", "Rio de Janeiro - RJ", ""},
                                  {semCfop, "", "São Paulo - SP", "Rio de Janeiro - RJ", ""},
                                  {semInicio, "5353", "", "Rio de Janeiro - RJ", ""},
                                  {semFim, "", "São Paulo - SP", "", "Transmitida"}};
    for (const auto& e : esperados) {
      Posicionar(l, e.codcte);
      EXPECT_EQ(d.FieldByName("codigo").AsString(), e.cfop) << e.codcte;
      EXPECT_EQ(d.FieldByName("cidadeinicio").AsString(), e.inicio) << e.codcte;
      EXPECT_EQ(d.FieldByName("cidadefim").AsString(), e.fim) << e.codcte;
      EXPECT_EQ(d.FieldByName("status").AsString(), e.status) << e.codcte;
    }
    Foto(l, "lista_cte_sem_referencias");
  });
}

// The remembered series is read together with its period: the opening says
// nothing and logs nothing.
TEST_F(ListaCTe, SerieLembradaAbreSemMensagem) {
  Cte(10, Dia(QDate::currentDate()));
  // Discards anything said during the set-up, so the check below sees the opening alone.
  programa.alerta.Limpar();
  NaLista([&](TFListaCTE& l) { EXPECT_EQ(Numeros(l), (std::vector<int>{10})); });
  EXPECT_EQ(programa.alerta.Mensagens(), std::vector<std::string>{});
  // A failure caught during the opening could be logged without any message, so the log is
  // searched for the routine's name too.
  EXPECT_EQ(programa.LerLog().find("IniciaLista"), std::string::npos) << programa.LerLog();
}

TEST_F(ListaCTe, MesAnteriorEm31DeMarcoEAnoAnterior) {
  // Rows 1 and 2 sit on the first and last second of February 2026, rows 3 and 4 one second
  // outside on either side. An end date compared as midnight of the 28th would lose row 2.
  Cte(1, "2026-02-01 00:00:00");
  Cte(2, "2026-02-28 23:59:59");  // the last day counts whole
  Cte(3, "2026-03-01 00:00:00");
  Cte(4, "2026-01-31 23:59:59");
  Cte(5, "2025-06-30 10:00:00");
  NaLista([&](TFListaCTE& l) {
    // The reference day stands in for today and has to be set before a period button is clicked,
    // since the click works out its dates from it.
    l.DataReferencia = QDate(2026, 3, 31);
    l.uiCTe().rbMesAnterior->click();
    EXPECT_EQ(l.uiCTe().edtDataInicial->text(), "01/02/2026");
    EXPECT_EQ(l.uiCTe().edtDataFinal->text(), "28/02/2026");
    EXPECT_EQ(Numeros(l), (std::vector<int>{1, 2}));
    l.uiCTe().rbAnoAnterior->click();
    EXPECT_EQ(l.uiCTe().edtDataInicial->text(), "01/01/2025");
    EXPECT_EQ(l.uiCTe().edtDataFinal->text(), "31/12/2025");
    EXPECT_EQ(Numeros(l), (std::vector<int>{5}));
    l.uiCTe().rbAnoAtual->click();
    // Measured from the 2026 reference day, the year takes in rows 1 to 4 and leaves out row 5,
    // which is from 2025.
    EXPECT_EQ(Numeros(l), (std::vector<int>{1, 2, 3, 4}));
  });
}

TEST_F(ListaCTe, DataInvalidaDeixaALista) {
  Cte(1, Dia(QDate::currentDate()));
  NaLista([&](TFListaCTE& l) {
    struct Caso {
      QString inicio, fim;
      const char* mensagem;
    };
    // Each case spoils one date and keeps the other valid, so the message has to name the right
    // one. Both a day that does not exist and an empty box count as invalid.
    for (const Caso& c : {Caso{"31/02/2026", "31/03/2026", "Data Inicial Inválida"},
                          Caso{"", "31/03/2026", "Data Inicial Inválida"},
                          Caso{"01/01/2026", "32/12/2026", "Data Final Inválida"},
                          Caso{"01/01/2020", "", "Data Final Inválida"}}) {
      programa.alerta.Limpar();
      l.uiCTe().edtDataInicial->setText(c.inicio);
      l.uiCTe().edtDataFinal->setText(c.fim);
      l.uiCTe().btnFiltraLista->click();
      EXPECT_EQ(Mensagem(), c.mensagem) << c.inicio.toStdString() << " " << c.fim.toStdString();
      // The row of the last valid period stays: a rejected date must neither empty the list nor
      // filter it by the half that was valid.
      EXPECT_EQ(Numeros(l), (std::vector<int>{1}));
    }
  });
}

TEST_F(ListaCTe, CoresPorStatusNaGrade) {
  const QDate hoje = QDate::currentDate();
  // A null status means that no xmlcte row is written at all, which is how a CT-e that was not
  // sent looks to the list.
  const struct {
    int numero;
    const char* status;
  } linhas[] = {{1, nullptr}, {2, "Transmitida"}, {3, "Cancelada"}, {4, "Inutilizada"}, {5, "Denegado"}, {6, "Enviada sem retorno"}};
  for (const auto& l : linhas) {
    const int c = Cte(l.numero, Dia(hoje));
    if (l.status != nullptr) Xml(c, l.status);
  }
  NaLista([&](TFListaCTE& l) {
    platform::dataset::DataSet* d = l.DSLista->DataSet();
    ASSERT_EQ(d->RecordCount(), 6);
    // Keyed by CT-e number because the order of the rows in the grid is not assumed.
    std::map<int, std::optional<QColor>> cores;
    for (int linha = 0; linha < d->RecordCount(); ++linha) {
      // ValueAt counts records from 1 while CorLinha counts rows from 0, so row 0 is paired with
      // record 1. Without the + 1 each colour would be filed under a neighbouring CT-e.
      const db::Value& v = d->ValueAt(linha + 1, d->FindField("numerocte"));
      const int numero = v.get_if<std::int32_t>() != nullptr ? *v.get_if<std::int32_t>() : 0;
      cores[numero] = l.CorLinha(linha);
    }
    EXPECT_EQ(cores[1], QColor(Qt::black));
    EXPECT_EQ(cores[2], QColor(0, 128, 0));
    EXPECT_EQ(cores[3], QColor(Qt::red));
    EXPECT_EQ(cores[4], QColor(Qt::gray));
    EXPECT_EQ(cores[5], QColor(Qt::gray));
    EXPECT_EQ(cores[6], std::nullopt);
    Foto(l, "lista_cte_cores");
  });
}

TEST_F(ListaCTe, AcoesSemCTeDizemOQueFalta) {
  // The hook does nothing because it should not be reached: with no CT-e in the list the action
  // has to stop at its message.
  TGanchosModuloCTE::CartaCorrecao = [](platform::dataset::DataSet*) {};
  NaLista([&](TFListaCTE& l) {
    // The handlers are called directly through member pointers, so the guard inside each one is
    // tested whatever the state of its button.
    const std::pair<void (TFListaCTE::*)(), const char*> casos[] = {
        {&TFListaCTE::BitBtn9Click, "Selecione um CT-e para transmitir!"},
        {&TFListaCTE::BitBtn10Click, "Selecione um CT-e para imprimir!"},
        {&TFListaCTE::BitBtn13Click, "Selecione um CT-e para enviar por e-mail!"},
        {&TFListaCTE::BitBtn11Click, "Selecione um CT-e para consultar!"},
        {&TFListaCTE::BitBtn15Click, "Selecione um CT-e para cancelar!"},
        {&TFListaCTE::PngBitBtn1Click, "Selecione um CT-e para inutilizar!"},
        {&TFListaCTE::BtnCartaCorrecaoClick, "Selecione um CT-e para abrir as Cartas de Correção."},
    };
    for (const auto& [acao, mensagem] : casos) {
      programa.alerta.Limpar();
      (l.*acao)();
      // Comparing the whole list proves that the action stopped at its guard, with no question or
      // second message after it.
      EXPECT_EQ(programa.alerta.Mensagens(), (std::vector<std::string>{mensagem}));
    }
  });
}

TEST_F(ListaCTe, RecusasPorStatusSemServicoNemPergunta) {
  const QDate hoje = QDate::currentDate();
  const int cancelada = Cte(1, Dia(hoje)), transmitida = Cte(2, Dia(hoje)), minuscula = Cte(3, Dia(hoje));
  Xml(cancelada, "Cancelada");
  Xml(transmitida, "Transmitida");
  // Written in lower case to check that the correction letter accepts the status whatever its
  // case.
  Xml(minuscula, "transmitida");
  int cartas = 0;
  TGanchosModuloCTE::CartaCorrecao = [&cartas](platform::dataset::DataSet*) { ++cartas; };
  NaLista([&](TFListaCTE& l) {
    Posicionar(l, cancelada);
    programa.alerta.Limpar();
    l.BitBtn9Click();
    EXPECT_EQ(Mensagem(), "CT-e Cancelada não pode ser transmitido!");
    l.BtnCartaCorrecaoClick();
    EXPECT_EQ(Mensagem(), "A Carta de Correção exige CT-e Transmitida/Autorizada. Esta está como \"Cancelada\".");

    Posicionar(l, transmitida);
    l.PngBitBtn1Click();  // no justification is asked (a prompt would block here)
    EXPECT_EQ(Mensagem(),
              "CT-e com status \"Transmitida\" não pode ser inutilizado.\r\n"
              "Para CT-e já transmitido use Cancelar (até 168h) ou Anular (Prestacao em Desacordo).");
    l.BtnCartaCorrecaoClick();
    Posicionar(l, minuscula);
    l.BtnCartaCorrecaoClick();
  });
  // The transmitted CT-e and the lower-case one each reached the hook once; the cancelled one was
  // stopped at its message.
  EXPECT_EQ(cartas, 2);
}

TEST_F(ListaCTe, PerguntasDeChaveJustificativaEEndereco) {
  const int semStatus = Cte(1, Dia(QDate::currentDate()));
  NaLista([&](TFListaCTE& l) {
    Posicionar(l, semStatus);
    const QString chave = "3526.1211 2223 3300 0181 5700 1000 0000 1710 0000";
    ASSERT_EQ(chave.size(), 49);
    programa.alerta.Limpar();
    // The first 44 characters hold one dot and seven spaces, so 36 digits are left. A check of the
    // raw length alone would let this key through. The answer is queued before the action because
    // the action blocks in the prompt until it is answered.
    Responder(chave.left(44));  // dots and spaces leave fewer than 44 letters and digits
    l.BitBtn11Click();
    EXPECT_EQ(programa.alerta.Mensagens(), (std::vector<std::string>{"Chave inválida: deve ter 44 dígitos numéricos."}));

    programa.alerta.Limpar();
    // Blanks alone count as no address, although the prompt was confirmed and not cancelled.
    Responder(QString("   "));
    l.BitBtn13Click();
    EXPECT_EQ(programa.alerta.Mensagens(), (std::vector<std::string>{"Informe um destinatário válido."}));

    // Cancelled prompts: nothing shown, nothing sent.
    programa.alerta.Limpar();
    for (void (TFListaCTE::*acao)() : {&TFListaCTE::BitBtn11Click, &TFListaCTE::BitBtn13Click,
                                       &TFListaCTE::BitBtn15Click, &TFListaCTE::PngBitBtn1Click}) {
      // Each call answers a single prompt, so a new cancel is queued for each action.
      Responder(std::nullopt);
      (l.*acao)();
    }
    EXPECT_TRUE(programa.alerta.Mensagens().empty());
  });
  // Neither the rejected answers nor the cancelled prompts may leave a status row behind.
  EXPECT_EQ(Contagem("select count(*) from xmlcte"), 0);
}

TEST_F(ListaCTe, NovoSoComSerieDeCTe) {
  // Series 55 is not one the list offers, so remembering it opens the list with no usable model
  // and Modelo gives an empty text.
  conn().ExecuteRaw("update configuracaocte set ultcodmodeloseriecte = " + std::to_string(serie55));
  NaLista([&](TFListaCTE& l) {
    EXPECT_EQ(l.Modelo(), "");
    l.ui().BtnNovo->click();
    EXPECT_EQ(Mensagem(), "Selecione um Modelo/Serie 57 ou 67!");
  });
  EXPECT_EQ(Contagem("select count(*) from cte"), 0);
  // The hook in the base fixture notes the model each time a form is created, so an empty vector
  // proves that the refusal came before any form.
  EXPECT_TRUE(modelos.empty());
}

TEST_F(ListaCTe, SemFormularioDeCadastroNovoEAlterarSomem) {
  // Cleared after SetUp has filled it and before the list opens, so the window finds no entry
  // form. The correction letter hook was not filled either, which is why its button is hidden too.
  TGanchosModuloCTE::CriarCadastro = nullptr;
  NaLista([&](TFListaCTE& l) {
    EXPECT_FALSE(l.ui().BtnNovo->isVisible());
    EXPECT_FALSE(l.ui().BtnAlterar->isVisible());
    EXPECT_FALSE(l.uiCTe().BtnCartaCorrecao->isVisible());
  });
}

}  // namespace
