// The main menu's "Atualizar Tabelas Oficiais" wired to the download, against
// a local HTTPS peer that asks for the company certificate: what each path
// asks, shows and requests, and what the tables hold afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "HttpsPeer.h"
#include "TelasRTTeste.h"
#include "app/TFPrincipal.h"
#include "app/kit/TFObterCampo.h"
#include "app/kit/TFSelecionaCertificado.h"
#include "platform/crypto/CertStore.h"
#include "tax/forms/TAtualizacaoTabelasRT.h"
#include "ui_TFObterCampo.h"
#include "ui_TFPrincipal.h"

namespace {

using fxtest::HttpsPeer;
using tax::forms::TAtualizacaoTabelasRT;

const char* const kSucesso =
    "Tabelas da Reforma atualizadas com sucesso:\r\nCST, Classificação Tributária, Anexos, Crédito Presumido e "
    "Indicadores de Operação.";
const char* const kPergunta =
    "Atualizar as tabelas da Reforma Tributária (CST e Classificação Tributária) a partir da fonte oficial (SVRS "
    "Conformidade Fácil)?\r\n\r\nA tabela atual será substituída pelos dados oficiais.";
const char* const kSemSerie =
    "Número de série do certificado não configurado.\r\nConfigure em Configurações > Gerais > Parâmetros do Sistema "
    "(aba Certificado) antes de atualizar as tabelas da Reforma.";

// The menu window reaches the download only through static hooks on TFPrincipal, so this fixture
// installs them for each test and takes them away again. Everything the update reads, its settings
// and its certificates, lies in the test program's own folder.
class AtualizarTabelas : public telasrt::TelasRT {
 protected:
  void SetUp() override {
    TelasRT::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that call, so without this check
    // the lines below would run on a program that was not set up.
    if (IsSkipped() || HasFatalFailure()) return;
    // The user's certificate store holds the test company's certificate (password 1234).
    const auto raiz = programa.pasta() / "certificados";
    // copy_file does not create directories, so the "My" folder must exist before the certificate
    // is copied into it.
    std::filesystem::create_directories(raiz / "My");
    std::filesystem::copy_file(fxtest::TestCert("client.p12"), raiz / "My" / "empresa.p12");
    platform::crypto::CertStore::SetRoot(platform::crypto::StoreLocation::CurrentUser, raiz);
    // The password is remembered outside the fixture object, so one entered by an earlier test
    // could otherwise keep the prompt from showing.
    app::kit::TFSelecionaCertificado::EsquecerSenha();
    app::TFPrincipal::AtualizarTabelasReforma = &TAtualizacaoTabelasRT::AtualizarTabelasReforma;
  }
  // The hooks are static and outlive the test. They are cleared before the base class takes the
  // program down, so no later test calls into this one's setup.
  void TearDown() override {
    app::TFPrincipal::LerNumeroSerieCertificado = nullptr;
    app::TFPrincipal::AtualizarTabelasReforma = nullptr;
    app::kit::TFSelecionaCertificado::EsquecerSenha();
    TelasRT::TearDown();
  }
  // Points the program at one scenario of the peer: "indOper-404" gives a base address ending in
  // "/rt/indOper-404/". The file is truncated on each call, so nothing of the previous case stays,
  // and it is closed on return, before the window is created.
  void Configurar(const HttpsPeer& peer, const std::string& cenario) {
    std::ofstream f(programa.pasta() / "arquivo.ini", std::ios::binary | std::ios::trunc);
    f << "[reformatributaria]\nurl=" << peer.Url("/rt/" + cenario + "/") << "\ncabundle=" << fxtest::TestCert("ca.pem")
      << "\n";
  }
};

TEST_F(AtualizarTabelas, EachPathAsksShowsAndRequestsWhatItShould) {
  HttpsPeer peer;
  enum class Senha { NaoPedida, Cancelada, Informada };
  // The tables are not restored between cases, so the order matters: the three that must change
  // nothing come first and expect the initial "3 6 2". The failing download then leaves "2 3 2",
  // with CST and classifications replaced and the operation indicators still at their 2 old rows,
  // and only the success brings the last count to 3.
  const struct {
    const char* nome;
    const char* serie;
    std::vector<bool> respostas;
    Senha senha;
    const char* cenario;
    std::vector<std::string> mensagens;
    std::vector<std::string> recursos;  // requested, in order
    const char* estado;                 // rows of rt_cst, rt_cclasstrib, rt_indoper afterwards
  } casos[] = {
      {"no serial", "   ", {}, Senha::NaoPedida, "ok", {kSemSerie}, {}, "3 6 2"},
      {"\"no\" to the question", "0A1B2C3D4E5F", {false}, Senha::NaoPedida, "ok", {kPergunta}, {}, "3 6 2"},
      {"password cancelled",
       "0A1B2C3D4E5F",
       {true},
       Senha::Cancelada,
       "ok",
       {kPergunta, std::string("Falha ao atualizar as tabelas da Reforma:\r\n") + TAtualizacaoTabelasRT::kSenhaCancelada},
       {},
       "3 6 2"},
      {"a failing resource keeps the tables before it",
       " 0a1b 2c3d 4e5f ",
       {true},
       Senha::Informada,
       "indOper-404",
       {kPergunta, "Falha ao atualizar as tabelas da Reforma:\r\nHTTP 404 - serviço \"indOper\" indisponível ou URL "
                   "incorreta."},
       {"classTrib", "anexos", "credPresumido", "indOper"},
       "2 3 2"},
      {"success", "0A1B2C3D4E5F", {true}, Senha::Informada, "ok", {kPergunta, kSucesso},
       {"classTrib", "anexos", "credPresumido", "indOper"}, "2 3 3"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Configurar(peer, c.cenario);
    // The peer gathers requests over all cases; this mark lets the check below look only at those
    // the current case adds.
    const std::size_t antes = peer.Requests().size();
    programa.alerta.Limpar();
    for (bool r : c.respostas) programa.alerta.Responder(r);
    // Both cases that enter the password expect to be asked exactly once, so what the first one
    // typed must be forgotten before the second.
    app::kit::TFSelecionaCertificado::EsquecerSenha();
    const std::string serie = c.serie;
    app::TFPrincipal::LerNumeroSerieCertificado = [serie] { return serie; };
    int pedidas = 0;
    // The password window is modal and holds up the click below, so its answer has to be scheduled
    // beforehand. The timer fires once that window's event loop runs.
    if (c.senha != Senha::NaoPedida)
      QTimer::singleShot(0, [&, senha = c.senha] {
        auto* w = qobject_cast<app::kit::TFObterCampo*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        ++pedidas;
        if (senha == Senha::Cancelada) {
          w->reject();
          return;
        }
        w->ui().Edit1->setText("1234");
        w->ui().btnConfirmar->click();
      });
    app::TFPrincipal janela;
    ASSERT_TRUE(janela.ui().RTAtualizarTabelas1->isEnabled());
    janela.RTAtualizarTabelas1Click();
    // If the password window did not appear, the pending timer fires here, finds no modal window
    // and fails in this case, while the locals it refers to still exist.
    QApplication::processEvents();
    EXPECT_EQ(pedidas, c.senha == Senha::NaoPedida ? 0 : 1);
    EXPECT_EQ(programa.alerta.Mensagens(), c.mensagens);
    std::vector<std::string> recursos;
    const auto pedidos = peer.Requests();
    for (std::size_t i = antes; i < pedidos.size(); ++i) {
      // Keeps what follows the last slash: "/rt/ok/classTrib" becomes "classTrib".
      recursos.push_back(pedidos[i].path.substr(pedidos[i].path.rfind('/') + 1));
      EXPECT_NE(pedidos[i].client.find("RAZAO SOCIAL:11222333000181"), std::string::npos) << "the company's certificate";
    }
    EXPECT_EQ(recursos, c.recursos);
    const auto eventos = programa.alerta.Eventos();
    const bool carregou = std::find(eventos.begin(), eventos.end(), "carregando") != eventos.end();
    // Two messages mean the question was accepted and a result followed. That includes the
    // cancelled password, so the loading window is expected there too, but not for a missing
    // serial or a "no".
    EXPECT_EQ(carregou, c.mensagens.size() == 2) << "the loading window only once the update runs";
    EXPECT_EQ(Valor("select (select count(*) from rt_cst) || ' ' || (select count(*) from rt_cclasstrib) || ' ' || "
                    "(select count(*) from rt_indoper)"),
              c.estado);
  }
}

}  // namespace
