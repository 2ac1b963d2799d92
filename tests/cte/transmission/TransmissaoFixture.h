#pragma once
// A CT-e component set up as the office would (test company certificate,
// production in SP, official schemas), its files in a folder of the test, and
// the services table pointed at the local authority peer when one runs.
#include <gtest/gtest.h>

#include <regex>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "FixturasCTe.h"
#include "HttpsPeer.h"
#include "cte/transmission/Conhecimento.h"
#include "cte/transmission/TConhecimentos.h"
#include "cte/transmission/TWebServices.h"
#include "cte/transmission/TZORoCTe.h"
#include "dfe/util/Arquivos.h"
#include "dfe/xml/XmlHtml.h"

namespace cte::teste {

namespace fs = std::filesystem;

inline std::string Executar(const std::string& cmd, int* status = nullptr) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int rc = pclose(p);
  if (status) *status = rc;
  return out;
}

inline std::string PastaSchemas() { return std::string(FX_SHARED_DIR) + "/schemas/CTe/"; }

// xmllint's messages for a file against an official schema; empty when valid.
inline std::string ErrosSchema(const std::string& arquivo, const std::string& schema) {
  int rc = 0;
  const std::string s =
      Executar("xmllint --noout --nonet --schema '" + PastaSchemas() + schema + "' '" + arquivo + "' 2>&1", &rc);
  return rc == 0 ? "" : s;
}

// xmlsec1's verdict on the signature of infCte against the test CA.
inline std::string ErrosAssinatura(const std::string& arquivo) {
  int rc = 0;
  const std::string s = Executar("xmlsec1 --verify --trusted-pem '" + fxtest::TestCert("ca.pem") +
                                     "' --id-attr:Id infCte '" + arquivo + "' 2>&1",
                                 &rc);
  return rc == 0 ? "" : s;
}

class Transmissao : public ::testing::Test {
 protected:
  // The limit of every exchange: far above what the local peer needs on a busy
  // machine (it checks schemas and signatures before it answers). A test of
  // the time-out meets a peer that never answers ("mudo") with a short limit
  // of its own (LimiteCurto).
  static constexpr int kLimite = 60000;
  void LimiteCurto(int ms) { cte_->Configuracoes().WebServices().SetTimeOut(ms); }

  void SetUp() override {
    for (const char* v : {"https_proxy", "HTTPS_PROXY", "no_proxy", "NO_PROXY", "all_proxy", "ALL_PROXY"})
      unsetenv(v);
    raiz_ = fs::path(FX_TEST_TMP) / "cte-transmissao" /
            ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() /
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(raiz_);
    fs::create_directories(raiz_);
    cte_ = dfe::TZORoDFe::Criar<TZORoCTe>();
    auto& c = cte_->Configuracoes();
    c.Geral().SetSSLLib(dfe::libWinCrypt);
    c.Certificados().SetArquivoPFX(fxtest::TestCert("client.p12"));
    c.Certificados().SetSenha("1234");
    c.WebServices().SetArquivoCA(fxtest::TestCert("ca.pem"));
    c.WebServices().SetTimeOut(kLimite);
    c.WebServices().Ambiente = dfe::taProducao;
    c.WebServices().SetUF("SP");
    c.Arquivos().SetPathSalvar((raiz_ / "trocas").string());
    c.Arquivos().SetPathSchemas(PastaSchemas());
    c.Arquivos().PathCTe = (raiz_ / "cte").string();
    Tabela("https://127.0.0.1:1");
  }

  // The services table with every address under base.
  // The protocol query fails as the other services unless told otherwise
  // (falhaConsulta "" for a query that answers).
  void Tabela(const std::string& base, const std::string& falha = "", const char* falhaConsulta = nullptr) {
    const std::string q = falha.empty() ? "" : "?falha=" + falha;
    const std::string fc = falhaConsulta == nullptr ? falha : std::string(falhaConsulta);
    const std::string qc = fc.empty() ? "" : "?falha=" + fc;
    cte_->Configuracoes().WebServices().SetParams({
        "[CTe_SP_P]",
        "CTeStatusServico_4.00=" + base + "/ws/cte/status",
        "CTeRecepcaoSinc_4.00=" + base + "/ws/cte/recepcao" + q,
        "RecepcaoEvento_4.00=" + base + "/ws/cte/evento" + q,
        "RecepcaoEventoAN_4.00=" + base + "/ws/cte/evento" + q,
        "CTeConsultaProtocolo_4.00=" + base + "/ws/cte/consulta" + qc,
        "CTeInutilizacao_3.00=" + base + "/ws/cte/inutilizacao",
        "CTeConsultaCadastro_4.00=" + base + "/ws/cad/consulta",
        "CTeRecepcao_4.00=" + base + "/ws/cte/recepcaolote",
        "CTeRetRecepcao_4.00=" + base + "/ws/cte/retrecepcao" + (processando_ > 0 ? "?processando=" + std::to_string(processando_) : ""),
        "URL-QRCode=https://nfe.fazenda.sp.gov.br/CTeConsulta/qrCode",
        "URL-ConsultaCTe=https://nfe.fazenda.sp.gov.br/CTeConsulta",
        "[CTe_SP_H]",
        "URL-QRCode=https://homologacao.nfe.fazenda.sp.gov.br/CTeConsulta/qrCode",
        "[CTeOS_SP_P]",
        "CTeRecepcaoOS_4.00=" + base + "/ws/cte/recepcaoOS" + q,
        "[CTe_AN_P]",
        "CTeDistribuicaoDFe_1.00=" + base + "/ws/cte/distribuicao",
        "[CTe_SVRS_P]",
        "CTeRecepcaoSinc_4.00=" + base + "/ws/svrs/recepcao",
        "[CTe_SVC-RS_P]",
        "Usar=CTe_SVRS_P",
        "[CTe_MT_P]",
        "CTeConsultaCadastro_4.00=" + base + "/ws/cad/consulta",
        "[CTe_MG_P]",
        "URL-QRCode=https://cte.fazenda.mg.gov.br/portalcte/sistema/qrcode.xhtml?x=1",
    });
    cte_->CarregarTabelaServicos(false);
  }

  void ComPeer(const std::vector<std::string>& extra = {}) {
    peer_ = fxtest::HttpsPeer::SefazCTe(extra);
    Tabela("https://127.0.0.1:" + std::to_string(peer_->Port()));
  }

  void TearDown() override {
    if (peer_) {
      EXPECT_EQ(peer_->RespostasInvalidas(), "") << "o peer produziu respostas fora do schema";
    }
  }

  // A new document of the collection filled by a writer fixture.
  Conhecimento& Novo(void (*preencher)(TCTe&) = fixturas::Rodoviario) {
    Conhecimento& c = cte_->Conhecimentos().Add();
    preencher(c.CTe());
    return c;
  }

  static std::string Erro(const std::function<void()>& f) {
    try {
      f();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  }

  std::vector<std::string> Arquivos(const fs::path& pasta) const {
    std::vector<std::string> n;
    if (fs::exists(pasta))
      for (const auto& e : fs::recursive_directory_iterator(pasta))
        if (e.is_regular_file()) n.push_back(fs::relative(e.path(), pasta).string());
    std::sort(n.begin(), n.end());
    return n;
  }

  // The one request or reply file of that kind ("pro-lot", "ped-eve", ...) in the
  // save folder, named "<yyyymmddhhnnss>[-<n>]-<kind>.xml"; empty when there is
  // not exactly one.
  std::string UmaTroca(const std::string& tipo) const {
    const std::regex forma("\\d{14}(-\\d+)?-" + tipo + "\\.xml");
    std::string achado;
    int n = 0;
    for (const std::string& a : Arquivos(raiz_ / "trocas"))
      if (std::regex_match(a, forma)) {
        achado = a;
        ++n;
      }
    return n == 1 ? achado : std::string();
  }

  // Receipt queries the peer answers "still processing" before the result.
  int processando_ = 0;
  fs::path raiz_;
  std::unique_ptr<TZORoCTe> cte_;
  std::unique_ptr<fxtest::HttpsPeer> peer_;
};

}  // namespace cte::teste
