// The DACTE as the office gets it from the local authority, drawn for real
// into PDF files and read back with pdftotext: the one shown right after a
// homologation CT-e whose taker is "Outros" was authorised, whose names must
// be those of the authorised document (checked against the official schema),
// the reprint of a CT-e once its cancellation was registered, whose
// protocol box must carry the cancellation's protocol and time, and the
// DACTE of a substitute CT-e (and CT-e OS), on print and reprint, naming the
// CT-e it replaces.
#include <fstream>
#include <regex>

#include "Comando.h"
#include "FerramentasPdf.h"
#include "ServicoComPeer.h"
#include "cte/management/core/TGeracaoCTeSubstituto.h"
#include "dfe/core/ChaveAcesso.h"
#include "print/TZORoCTeDACTeRL.h"

using namespace ctetest;
using cte::gestao::TvxCTe;
using cte::gestao::TvxCTeAcesso;

namespace {

constexpr const char* kNomeHomologacao = "CTE EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";

std::string Ler(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every text of the elements of that name, in document order.
std::vector<std::string> Elementos(const std::string& xml, const std::string& nome) {
  std::vector<std::string> r;
  const std::regex re("<" + nome + ">([^<]*)</" + nome + ">");
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), re); it != std::sregex_iterator(); ++it)
    r.push_back((*it)[1].str());
  return r;
}

// The element's text inside the first group of that name.
std::string NoGrupo(const std::string& xml, const std::string& grupo, const std::string& nome) {
  const size_t a = xml.find("<" + grupo + ">");
  const size_t b = xml.find("</" + grupo + ">");
  if (a == std::string::npos || b == std::string::npos) return "<" + grupo + " ausente>";
  const auto v = Elementos(xml.substr(a, b - a), nome);
  return v.empty() ? "<" + nome + " ausente>" : v[0];
}

// The PDF's text as pdftotext reads it; a failure to read it fails the test.
std::string TextoDoPdf(const std::string& pdf) {
  EXPECT_TRUE(fs::is_regular_file(pdf) && fs::file_size(pdf) > 0) << pdf;
  const auto r = fxtest::ExecutarComando({"pdftotext", pdf, "-"});
  EXPECT_EQ(r.codigo, 0) << r.erros;
  EXPECT_FALSE(r.saida.empty()) << pdf;
  return r.saida;
}

size_t Vezes(const std::string& texto, const std::string& trecho) {
  size_t n = 0;
  for (size_t p = texto.find(trecho); p != std::string::npos; p = texto.find(trecho, p + trecho.size())) ++n;
  return n;
}

class DACTeAutorizado : public ServicoComPeer {
 protected:
  void SetUp() override {
    fxtest::AppQt();
    ServicoComPeer::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    cte::gestao::TDMvxCte::DefinirFabricaDACTE([] { return std::make_unique<print::TZORoCTeDACTeRL>(); });
    pasta = fxtest::PastaTeste("dacte-autorizado");
  }
  // The service, its DACTE written into that file instead of a preview.
  std::unique_ptr<TvxCTe> ServicoPdf(const std::string& pdf) {
    auto s = Servico();
    print::TZORoCTeDACTEClass* dacte = TvxCTeAcesso(*s).DM().DACTERL();
    dacte->MostraPreview = false;
    dacte->MostraSetup = false;
    dacte->MostraStatus = false;
    dacte->ArquivoImpressao = pdf;
    fs::remove(pdf);
    return s;
  }
  std::string pasta;
};

TEST_F(DACTeAutorizado, HomologacaoComTomadorOutrosMostraOsNomesDoDocumentoAutorizado) {
  // A street with an accent, which the document carries without it: the DACTE
  // shows what was authorised, not what the registers hold.
  conn().ExecuteRaw("update participante set logradouro = 'RUA ANTÔNIO PRADO' where codparticipante = " +
                    std::to_string(codExped));
  const int c = NovoCTe({{"tipotomador", "'Outros'"},
                         {"codtomador", std::to_string(codOutro)},
                         {"tipoexpeditor", "'Com Expeditor'"},
                         {"codexpeditor", std::to_string(codExped)},
                         {"tiporecebedor", "'Com Recebedor'"},
                         {"codrecebedor", std::to_string(codReceb)}});
  Quantidade(c);
  const std::string pdf = pasta + "/homologacao.pdf";
  auto s = ServicoPdf(pdf);
  std::string msg;
  ASSERT_TRUE(s->Transmitir(c, msg)) << msg;
  EXPECT_EQ(msg, "Autorizado o uso do CT-e") << "the print did not fail";

  // The authorised document: every party under the homologation name, the
  // municipalities as the register holds them, valid for the official schema.
  const Linha l = Xml(c);
  const fs::path arquivo = TvxCTeAcesso(*s).CaminhoXmlCTe(l.chave);
  const std::string xml = Ler(arquivo);
  EXPECT_EQ(cte::teste::ErrosSchema(arquivo.string(), "procCTe_v4.00.xsd"), "");
  EXPECT_EQ(cte::teste::ErrosAssinatura(arquivo.string()), "");
  for (const char* grupo : {"toma4", "rem", "exped", "receb", "dest"})
    EXPECT_EQ(NoGrupo(xml, grupo, "xNome"), kNomeHomologacao) << grupo;
  EXPECT_EQ(NoGrupo(xml, "ide", "xMunIni"), "São Paulo");
  EXPECT_EQ(NoGrupo(xml, "ide", "xMunFim"), "Rio de Janeiro");
  EXPECT_EQ(NoGrupo(xml, "enderReme", "xMun"), "São Paulo");
  EXPECT_EQ(NoGrupo(xml, "enderEmit", "xMun"), "São Paulo");

  // The DACTE shown right after it: the same names, none of the registers'.
  ASSERT_TRUE(fs::is_regular_file(pdf));
  std::string texto = TextoDoPdf(pdf);
  for (const char* real : {"INDUSTRIA REMETENTE", "JOSE DA SILVA", "EXPEDIDORA LTDA", "RECEBEDORA LTDA",
                           "TOMADOR TERCEIRO"})
    EXPECT_EQ(texto.find(real), std::string::npos) << real << "\n" << texto;
  std::erase_if(texto, [](unsigned char ch) { return std::isspace(ch) != 0; });
  std::string nome = kNomeHomologacao;
  std::erase_if(nome, [](unsigned char ch) { return std::isspace(ch) != 0; });
  // Sender, shipper, receiver, recipient and the taker's own box.
  EXPECT_GE(Vezes(texto, nome), 5u) << texto;
  EXPECT_NE(texto.find("SãoPaulo"), std::string::npos) << "the municipality with its accent";
  EXPECT_EQ(NoGrupo(xml, "enderExped", "xLgr"), "RUA ANTONIO PRADO");
  EXPECT_NE(texto.find("RUAANTONIOPRADO"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("ANTÔNIO"), std::string::npos);
}

TEST_F(DACTeAutorizado, CanceladoMostraOProtocoloEAHoraDoCancelamento) {
  const int c = CTeRodoviario();
  std::string msg;
  ASSERT_TRUE(ServicoPdf(pasta + "/autorizado.pdf")->Transmitir(c, msg)) << msg;
  const Linha autorizado = Xml(c);
  ASSERT_EQ(autorizado.protocolo.size(), 15u);
  ASSERT_TRUE(Servico()->Cancelar(c, "Frete lancado em duplicidade", msg)) << msg;
  ASSERT_EQ(Xml(c).status, "Cancelada");

  // The cancellation's protocol and time as the authority registered them.
  auto s = Servico();
  const fs::path evento = TvxCTeAcesso(*s).CaminhoEventoCancelamento(autorizado.chave);
  const std::string registrado = Ler(evento);
  const size_t ret = registrado.find("<retEventoCTe");
  ASSERT_NE(ret, std::string::npos) << evento;
  const auto protocolos = Elementos(registrado.substr(ret), "nProt");
  const auto registros = Elementos(registrado.substr(ret), "dhRegEvento");
  ASSERT_EQ(protocolos.size(), 1u);
  ASSERT_EQ(registros.size(), 1u);
  const std::string protocolo = protocolos[0], quando = registros[0];
  ASSERT_EQ(protocolo.size(), 15u);
  ASSERT_NE(protocolo, autorizado.protocolo);
  ASSERT_EQ(quando.size(), 25u) << quando;
  // "2026-03-10T10:05:00-03:00" printed as "10/03/2026 10:05:00" (the tests' zone is -03:00).
  const std::string hora = quando.substr(8, 2) + "/" + quando.substr(5, 2) + "/" + quando.substr(0, 4) +
                           quando.substr(11, 8);

  struct Caso {
    const char* nome;
    std::function<void()> arquivo;  // what becomes of the event file
    bool doCancelamento;
  };
  const std::string guardado = registrado;
  const Caso casos[] = {
      {"the registered event", [] {}, true},
      {"event file missing", [&] { fs::remove(evento); }, false},
      {"event file broken", [&] { std::ofstream(evento, std::ios::binary) << "<procEventoCTe><quebrado"; }, false},
      {"an event of another CT-e",
       [&] {
         std::string outro = guardado;
         for (size_t p = outro.find(autorizado.chave); p != std::string::npos; p = outro.find(autorizado.chave, p))
           outro.replace(p, 44, Chave(4321));
         std::ofstream(evento, std::ios::binary) << outro;
       },
       false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    std::ofstream(evento, std::ios::binary) << guardado;
    caso.arquivo();
    const std::string pdf = pasta + "/cancelado.pdf";
    auto impressao = ServicoPdf(pdf);
    ASSERT_TRUE(impressao->Imprimir(c, msg)) << msg;
    const std::string texto = TextoDoPdf(pdf);
    std::string compacto = texto;
    std::erase_if(compacto, [](unsigned char ch) { return std::isspace(ch) != 0; });
    if (caso.doCancelamento) {
      EXPECT_NE(texto.find("PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO"), std::string::npos) << texto;
      EXPECT_NE(compacto.find(protocolo + hora), std::string::npos) << "protocol and time together\n" << texto;
      EXPECT_EQ(texto.find(autorizado.protocolo), std::string::npos) << "the authorisation's protocol";
    } else {
      // What is known: the authorisation, under its own caption.
      EXPECT_EQ(texto.find("PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO"), std::string::npos) << texto;
      EXPECT_NE(texto.find("PROTOCOLO DE AUTORIZAÇÃO DE USO"), std::string::npos) << texto;
      EXPECT_NE(texto.find(autorizado.protocolo), std::string::npos) << texto;
      EXPECT_EQ(texto.find(protocolo), std::string::npos);
    }
  }
}

// A substitute generated from an authorised CT-e carries the replaced key in
// infCTeNorm/infCteSub; its DACTE prints that key with its number under
// "NÚMERO CHAVE CT-E SUBSTITUÍDO" right after the authorisation and on every
// reprint, for model 57 and model 67.
TEST_F(DACTeAutorizado, SubstitutoMostraOCTeQueSubstitui) {
  struct Caso {
    const char* nome;
    bool os;
    const char* legenda;
  };
  for (const Caso& caso : {Caso{"cte", false, "NÚMERO CHAVE CT-E SUBSTITUÍDO"},
                           Caso{"cteos", true, "NÚMERO CHAVE CT-E OS SUBSTITUÍDO"}}) {
    SCOPED_TRACE(caso.nome);
    const int original = caso.os ? CTeOS(77) : CTeRodoviario(1234);
    std::string msg;
    ASSERT_TRUE(ServicoPdf(pasta + "/original-" + caso.nome + ".pdf")->Transmitir(original, msg)) << msg;
    const std::string chave = Xml(original).chave;
    ASSERT_EQ(chave.size(), 44u);
    const int substituto = cte::gestao::TGeracaoCTeSubstituto::Gerar(original, true, 1);
    ASSERT_GT(substituto, 0);
    // What the entry form, opened on the new CT-e OS, is given of the service
    // (the generation copies none of it).
    if (caso.os)
      conn().ExecuteRaw("update cte n set (xdescserv, qcarga, taf, nroregestadual, codveiculonomdfe, tpfretamento, "
                        "dhviagem) = (select xdescserv, qcarga, taf, nroregestadual, codveiculonomdfe, tpfretamento, "
                        "dhviagem from cte o where o.codcte = " + std::to_string(original) +
                        ") where n.codcte = " + std::to_string(substituto));

    const std::string pdf = pasta + "/substituto-" + caso.nome + ".pdf";
    auto s = ServicoPdf(pdf);
    ASSERT_TRUE(s->Transmitir(substituto, msg)) << msg;
    const Linha l = Xml(substituto);
    ASSERT_EQ(l.status, "Transmitida");
    const fs::path arquivo = TvxCTeAcesso(*s).CaminhoXmlCTe(l.chave);
    EXPECT_EQ(cte::teste::ErrosSchema(arquivo.string(), caso.os ? "procCTeOS_v4.00.xsd" : "procCTe_v4.00.xsd"), "");
    EXPECT_EQ(NoGrupo(Ler(arquivo), "infCteSub", "chCte"), chave);

    // Number and key of the replaced CT-e, as the caption's columns line them up.
    std::string linha = chave.substr(25, 9) + dfe::FormatarChaveAcesso(chave);
    std::erase_if(linha, [](unsigned char ch) { return std::isspace(ch) != 0; });
    std::string legenda = caso.legenda;
    std::erase_if(legenda, [](unsigned char ch) { return std::isspace(ch) != 0; });
    // Read with the page's layout: the caption's columns and the line under them stay in order.
    const auto confere = [&](const std::string& pdf, const std::string& quando) {
      const auto lido = fxtest::ExecutarComando({"pdftotext", "-layout", pdf, "-"});
      ASSERT_EQ(lido.codigo, 0) << lido.erros;
      const std::string& texto = lido.saida;
      std::string compacto = texto;
      std::erase_if(compacto, [](unsigned char ch) { return std::isspace(ch) != 0; });
      const size_t a = compacto.find(legenda);
      ASSERT_NE(a, std::string::npos) << quando << "\n" << texto;
      EXPECT_EQ(compacto.find(linha, a), a + legenda.size()) << quando << ": the key right under its caption\n" << texto;
    };
    confere(pdf, "printed after the authorisation");
    const std::string reimpresso = pasta + "/substituto-" + caso.nome + "-reimpresso.pdf";
    ASSERT_TRUE(ServicoPdf(reimpresso)->Imprimir(substituto, msg)) << msg;
    confere(reimpresso, "reprinted");
  }
}

}  // namespace
