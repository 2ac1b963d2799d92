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
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <deque>
#include <fstream>
#include <functional>

#include "ui_TFListaCTE.h"

namespace {

using namespace ctetest;
using cte::gestao::TvxCTe;
using cte::gestao::telas::TFListaCTE;
using cte::gestao::telas::TFuncoesModuloCTE;

std::string LerArquivo(const std::string& caminho) {
  std::ifstream in(caminho, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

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
  // `antes` runs on the list placed on the CT-e, before the click: what another
  // station does while this one's list shows what it read.
  void Transmitir(int codcte, const std::function<void(TFListaCTE&)>& depois,
                  const std::function<void()>& antes = nullptr, QPushButton* Ui_TFListaCTE::*botao = nullptr) {
    bool rodou = false;
    acoes.push_front([&](QWidget& w) {
      rodou = true;
      auto& l = dynamic_cast<TFListaCTE&>(w);
      l.DataReferencia = QDate(2026, 3, 10);
      l.MarcarPeriodo(TFListaCTE::TPeriodo::MesAtual);
      ASSERT_TRUE(l.DSLista->DataSet()->Locate("codcte", {platform::db::Value(codcte)}));
      if (antes) antes();
      programa.alerta.Limpar();
      (l.uiCTe().*(botao ? botao : &Ui_TFListaCTE::BitBtn9))->click();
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

// The list shows the CT-e as it read it; another station authorised it (and
// cancelled it) since. The service reads the row again and refuses: the
// authorised document stays byte for byte what it was.
class ListaDesatualizada : public TransmitirListaCTe, public ::testing::WithParamInterface<const char*> {};

TEST_P(ListaDesatualizada, TransmitirRecusadoPeloServicoSemTocarNoArquivo) {
  const std::string status = GetParam();
  const int c = CTe(1234);
  std::string arquivo, antes, emissao;
  Transmitir(
      c,
      [&](TFListaCTE&) {
        ASSERT_EQ(Mensagens().size(), 1u);
        EXPECT_EQ(Mensagens()[0], "Falha na transmissão do CT-e:\r\nCT-e 1234 já está \"" + status +
                                      "\" e não pode ser transmitido novamente.");
      },
      [&] {
        auto outra = Servico();
        std::string msg;
        ASSERT_TRUE(outra->Transmitir(c, msg)) << msg;
        if (status == "Cancelada") {
          ASSERT_TRUE(Servico()->Cancelar(c, "Frete lançado em duplicidade", msg)) << msg;
        }
        arquivo = cte::gestao::TvxCTeAcesso(*outra).CaminhoXmlCTe(Xml(c).chave);
        antes = LerArquivo(arquivo);
        emissao = conn().ExecuteRaw("select datahoraemissao::text from cte where codcte = " + std::to_string(c))
                      .field(0, 0)
                      .AsText();
      });
  EXPECT_EQ(Xml(c).status, status);
  EXPECT_EQ(LerArquivo(arquivo), antes) << "the authorised document is never rebuilt";
  EXPECT_NE(antes.find("<cteProc"), std::string::npos);
  EXPECT_EQ(conn().ExecuteRaw("select datahoraemissao::text from cte where codcte = " + std::to_string(c))
                .field(0, 0)
                .AsText(),
            emissao);
  EXPECT_EQ(Pedidos("/ws/cte/recepcao"), 1);
  // Nothing set aside beside it either.
  int arquivos = 0;
  for (const auto& e : fs::directory_iterator(fs::path(arquivo).parent_path()))
    if (e.path().filename().string().rfind(Xml(c).chave, 0) == 0) ++arquivos;
  EXPECT_EQ(arquivos, 1);
}

INSTANTIATE_TEST_SUITE_P(Status, ListaDesatualizada, ::testing::Values("Transmitida", "Cancelada"),
                         [](const auto& i) { return std::string(i.param); });

// Every action of the list runs on the service its maker builds (here: this
// test's authority and time-out), cancel and print included.
TEST_F(TransmitirListaCTe, CancelarEImprimirComOServicoDaLista) {
  const int c = CTe(1234);
  std::string msg;
  ASSERT_TRUE(Servico()->Transmitir(c, msg)) << msg;
  int feitos = 0;
  TFListaCTE::CriarServico = [this, &feitos] {
    ++feitos;
    return Servico();
  };
  // The justification asked when "Cancelar" is clicked.
  const auto responder = [] {
    QTimer::singleShot(0, [] {
      QWidget* w = QApplication::activeModalWidget();
      ASSERT_NE(w, nullptr) << "no prompt";
      w->findChild<QLineEdit*>("Edit1")->setText("Frete lançado em duplicidade");
      w->findChild<QPushButton*>("btnConfirmar")->click();
    });
  };
  Transmitir(
      c,
      [&](TFListaCTE& l) {
        ASSERT_EQ(Mensagens().size(), 1u);
        EXPECT_EQ(Mensagens()[0].rfind("CT-e cancelado.\r\n", 0), 0u) << Mensagens()[0];
        EXPECT_EQ(l.StatusAtual(), "Cancelada");
        programa.alerta.Limpar();
        l.uiCTe().BitBtn10->click();
        EXPECT_EQ(Mensagens(), std::vector<std::string>{}) << "printed";
      },
      responder, &Ui_TFListaCTE::BitBtn15);
  EXPECT_EQ(feitos, 2);
  EXPECT_EQ(Xml(c).status, "Cancelada");
  EXPECT_EQ(Pedidos("/ws/cte/evento"), 1);
}

}  // namespace
