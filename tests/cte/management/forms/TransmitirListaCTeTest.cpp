// "Transmitir" of the CT-e list against the local authority peer: a CT-e
// without status authorised and the list read again on it, the check dialog
// only for a CT-e with findings ("Corrigir" sends nothing), and a CT-e sent
// without an answer settled by the query without a second reception.
#include "ServicoComPeer.h"
#include "app/shell/TConexaoPrincipal.h"
#include "cte/management/forms/TFListaCTE.h"
#include "cte/management/forms/TFuncoesModuloCTE.h"
#include "platform/dataset/DataSet.h"
#include "../../../app/CondutorJanelas.h"

// Qt after the document tree, whose issuer group is named like its keyword macro.
#include <QApplication>
#include "../../../app/AplicacaoQt.h"
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <deque>
#include <functional>

#include "ui_TFListaCTE.h"

namespace {

using namespace ctetest;
using cte::gestao::TvxCTe;
using cte::gestao::telas::TFListaCTE;
using cte::gestao::telas::TFuncoesModuloCTE;

void Foto(QWidget& w, const std::string& nome) {
  const auto pasta = fs::path(FX_TEST_TMP) / "lista_cte_transmitir";
  fs::create_directories(pasta);
  QApplication::processEvents();
  EXPECT_TRUE(w.grab().save(QString::fromStdString((pasta / (nome + ".png")).string()), "PNG"));
}

// Fails the test instead of hanging when a modal window is left waiting: at
// the limit it closes every modal window still open, the list last. The
// authority's calls block the event loop, so it never cuts one short.
class Vigia {
 public:
  explicit Vigia(int segundos) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [] {
      ADD_FAILURE() << "a modal window was left waiting";
      for (int i = 0; i < 10; ++i) {
        QWidget* w = QApplication::activeModalWidget();
        if (w == nullptr) break;
        if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
        else w->close();
      }
    });
    timer_.start(segundos * 1000);
  }

 private:
  QTimer timer_;
};

class TransmitirListaCTe : public ServicoComPeer {
 protected:
  void SetUp() override {
    testsupport::AplicacaoQt();
    ServicoComPeer::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The list reads through the program's main connection.
    app::TConexaoPrincipal::Instancia().Conectar(database().params());
    conn().ExecuteRaw("update configuracaocte set ultcodmodeloseriecte = " + std::to_string(codSerie57));
    TFListaCTE::CriarServico = [this] { return Servico(); };
    TFuncoesModuloCTE::aoCriarJanela = registrostest::Condutor(acoes, janelas);
  }
  void TearDown() override {
    TFuncoesModuloCTE::aoCriarJanela = nullptr;
    TFListaCTE::CriarServico = [] { return std::make_unique<TvxCTe>(0, true); };
    app::TConexaoPrincipal::Instancia().Desconectar();
    ServicoComPeer::TearDown();
  }

  // A road CT-e of the frozen clock's day that every check before a
  // transmission accepts, with the columns given over it.
  int CTe(int numero, std::map<std::string, std::string> colunas = {}) {
    std::map<std::string, std::string> c = {{"numerocte", std::to_string(numero)},
                                            {"datahoraemissao", "'2026-03-10 09:00:00'"},
                                            {"tiposervico", "'Normal'"},
                                            {"tipotomador", "'Remetente'"},
                                            {"tipomodal", "'Rodoviário'"},
                                            {"tiporemetente", "'Com Remetente'"},
                                            {"tipodestinatario", "'Com Destinatário'"}};
    for (auto& [k, v] : colunas) c[k] = v;
    const int cod = NovoCTe(c);
    Quantidade(cod);
    return cod;
  }

  // Opens the list on March 2026, places it on the CT-e and clicks
  // "Transmitir"; then runs the check on the list (it closes after it).
  void Transmitir(int codcte, const std::function<void(TFListaCTE&)>& depois) {
    bool rodou = false;
    acoes.push_front([&](QWidget& w) {
      rodou = true;
      auto& l = dynamic_cast<TFListaCTE&>(w);
      l.DataReferencia = QDate(2026, 3, 10);
      l.MarcarPeriodo(TFListaCTE::TPeriodo::MesAtual);
      ASSERT_TRUE(l.DSLista->DataSet()->Locate("codcte", {platform::db::Value(codcte)}));
      programa.alerta.Limpar();
      l.uiCTe().BitBtn9->click();
      depois(l);
    });
    const Vigia vigia(300);
    TFuncoesModuloCTE::ChamaLista();
    EXPECT_TRUE(rodou) << "the list did not open";
    EXPECT_TRUE(acoes.empty()) << "a window expected by the test never opened";
  }

  std::vector<std::string> Mensagens() { return programa.alerta.Mensagens(); }

  std::deque<std::function<void(QWidget&)>> acoes;
  std::vector<std::string> janelas;
};

TEST_F(TransmitirListaCTe, SemStatusAutorizadaEListaNoCTe) {
  CTe(1234);
  const int c = CTe(1235);
  CTe(1236);
  Transmitir(c, [&](TFListaCTE& l) {
    ASSERT_EQ(Mensagens().size(), 1u);
    EXPECT_EQ(Mensagens()[0].rfind("CT-e transmitido com sucesso.\r\n", 0), 0u) << Mensagens()[0];
    // Read again and kept on the CT-e sent, though it is not the first row.
    EXPECT_EQ(l.CodCteAtual(), c);
    EXPECT_EQ(l.StatusAtual(), "Transmitida");
    EXPECT_EQ(l.Painel(2).text(), "Registros : 3");
    Foto(l, "transmitida");
  });
  EXPECT_EQ(janelas, std::vector<std::string>{"FListaCTE"}) << "no check dialog without findings";
  const Linha x = Xml(c);
  EXPECT_EQ(x.status, "Transmitida");
  EXPECT_EQ(x.chave.size(), 44u);
  EXPECT_EQ(x.chave.substr(25, 9), "000001235");
  EXPECT_EQ(x.protocolo.size(), 15u);
  EXPECT_EQ(Pedidos("/ws/cte/recepcao"), 1);
}

TEST_F(TransmitirListaCTe, ComPendenciasMostraAValidacaoECorrigirNaoEnvia) {
  const int c = CTe(1234, {{"rntrc", "'1234567'"}});
  acoes.push_back([&](QWidget& d) {
    EXPECT_EQ(d.windowTitle(), "Validação do CT-e");
    auto* erros = d.findChild<QListWidget*>("lbErros");
    auto* corrigir = d.findChild<QPushButton*>("btnCancelar");
    ASSERT_TRUE(erros != nullptr && corrigir != nullptr);
    ASSERT_EQ(erros->count(), 1);
    EXPECT_EQ(erros->item(0)->text(), "RNTRC inválido (deve ter 8 dígitos numéricos).");
    Foto(d, "validacao");
    EXPECT_EQ(corrigir->text(), "Corrigir");
    corrigir->click();
  });
  Transmitir(c, [&](TFListaCTE& l) {
    EXPECT_EQ(Mensagens(), std::vector<std::string>{});
    EXPECT_EQ(l.CodCteAtual(), c);
    EXPECT_EQ(l.StatusAtual(), "");
  });
  EXPECT_EQ(janelas, (std::vector<std::string>{"FListaCTE", "TFValidacaoCTe"}));
  EXPECT_FALSE(Xml(c).existe);
  EXPECT_EQ(Pedidos("/ws/cte/recepcao"), 0);
}

TEST_F(TransmitirListaCTe, EnviadaSemRetornoResolvidaPelaConsulta) {
  const int c = CTe(1234);
  std::string msg;
  // Authorised by the peer, but neither the reply nor the query came back.
  ASSERT_FALSE(Servico("fault-depois", "fault-antes")->Transmitir(c, msg));
  const std::string chave = Xml(c).chave;
  ASSERT_EQ(Xml(c).status, TvxCTe::kEnviadaSemRetorno);
  Transmitir(c, [&](TFListaCTE& l) {
    ASSERT_EQ(Mensagens().size(), 1u);
    EXPECT_EQ(Mensagens()[0].rfind("CT-e transmitido com sucesso.\r\n", 0), 0u) << Mensagens()[0];
    EXPECT_EQ(l.CodCteAtual(), c);
    EXPECT_EQ(l.StatusAtual(), "Transmitida");
  });
  const Linha x = Xml(c);
  EXPECT_EQ(x.status, "Transmitida");
  EXPECT_EQ(x.chave, chave);
  EXPECT_EQ(x.protocolo.size(), 15u);
  EXPECT_EQ(x.linhas, 1);
  EXPECT_EQ(Pedidos("/ws/cte/recepcao"), 1) << "the query settled it: never sent twice";
}

}  // namespace
