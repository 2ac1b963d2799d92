// The program's composition (TComposicao::LigarModulos, as main.cpp and the
// end-to-end tests run it), with no stand-in: after it, every hook the modules
// leave to it is set, the CT-e service prints and asks the certificate's
// password, and the main window offers every command. The sources are read
// too: a hook (a static std::function) that is neither in the table of hooks
// the composition sets nor among the seams that work unset or are set by
// their own module fails here, so a new hook nobody sets cannot go unseen.
#include "app/reports/PalavrasQt.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/AplicacaoQt.h"
#include "app/TFEmitente.h"
#include "app/TFLogin.h"
#include "app/TFPrincipal.h"
#include "app/forms/TComandosFormulario.h"
#include "app/forms/TFListaPadrao.h"
#include "app/forms/TFPesquisaPadrao.h"
#include "app/kit/TAplicacao.h"
#include "app/ordenacao/TOrdenacaoLista.h"
#include "app/shell/TAtivacaoEmpresa.h"
#include "composicao/TComposicao.h"
#include "cte/management/core/TDMvxCte.h"
#include "cte/management/core/TvxCTe.h"
#include "cte/management/forms/TFCadastroCTE.h"
#include "cte/management/forms/TFExportarCTeParticipante.h"
#include "cte/management/forms/TFuncoesModuloCET_Doc_Anterior.h"
#include "cte/management/forms/TGanchosModuloCTE.h"
#include "registers/banco/TFuncoesModuloBanco.h"
#include "registers/cfop/TFuncoesModuloCFOP.h"
#include "registers/participante/TFuncoesModuloParticipante.h"
#include "registers/planoconta/TFuncoesModuloPlano_de_Contas.h"

namespace {

namespace fs = std::filesystem;
namespace t = cte::gestao::telas;

// The hooks the composition sets, by "Class::Member", and whether each is set.
std::map<std::string, std::function<bool()>> Ganchos() {
#define FX_GANCHO(classe, membro) {#classe "::" #membro, [] { return static_cast<bool>(classe::membro); }}
  using app::TAtivacaoEmpresa;
  using app::TFEmitente;
  using app::TFLogin;
  using app::TFPrincipal;
  using app::TOrdenacaoLista;
  using app::forms::TComandosFormulario;
  using app::forms::TFListaPadrao;
  using app::forms::TFPesquisaPadrao;
  using registers::TFuncoesModuloBanco;
  using registers::TFuncoesModuloCFOP;
  using registers::TFuncoesModuloParticipante;
  using registers::TFuncoesModuloPlano_de_Contas;
  using t::TFCadastroCTE;
  using t::TFExportarCTeParticipante;
  using t::TFuncoesModuloCET_Doc_Anterior;
  using t::TGanchosModuloCTE;
  return {
      FX_GANCHO(TAtivacaoEmpresa, ChamaEmitente),
      FX_GANCHO(TFEmitente, ListaCidade),
      FX_GANCHO(TFEmitente, ListaRegimeTributario),
      FX_GANCHO(TFEmitente, PesquisaCidade),
      FX_GANCHO(TFEmitente, PesquisaRegimeTributario),
      FX_GANCHO(TFEmitente, ValidaDocumentoCampo),
      FX_GANCHO(TFLogin, TemAtualizacao),
      FX_GANCHO(TFLogin, ExecutarAtualizador),
      FX_GANCHO(TFListaPadrao, ChamaSugestao),
      FX_GANCHO(TFListaPadrao, AoCriarOrdenacao),
      FX_GANCHO(TFListaPadrao, AoCarregarOrdenacao),
      FX_GANCHO(TFPesquisaPadrao, AoCriarOrdenacao),
      FX_GANCHO(TFPesquisaPadrao, AoCarregarOrdenacao),
      FX_GANCHO(TOrdenacaoLista, ChamaListaOrdenacao),
      FX_GANCHO(TComandosFormulario, relatorio),
      FX_GANCHO(TComandosFormulario, imprimir),
      FX_GANCHO(TFPrincipal, LerNumeroSerieCertificado),
      FX_GANCHO(TFPrincipal, AtualizarTabelasReforma),
      FX_GANCHO(TFuncoesModuloPlano_de_Contas, PesquisaBanco),
      FX_GANCHO(TFuncoesModuloBanco, PesquisaCidade),
      FX_GANCHO(TFuncoesModuloCFOP, ListaPlanoConta),
      FX_GANCHO(TFuncoesModuloCFOP, PesquisaPlanoConta),
      FX_GANCHO(TFuncoesModuloParticipante, PesquisaCidade),
      FX_GANCHO(TFuncoesModuloCET_Doc_Anterior, ListaParticipante),
      FX_GANCHO(TFuncoesModuloCET_Doc_Anterior, PesquisaParticipante),
      FX_GANCHO(TGanchosModuloCTE, CriarCadastro),
      FX_GANCHO(TGanchosModuloCTE, GerarFinanceiroCTe),
      FX_GANCHO(TGanchosModuloCTE, CTeCancelado),
      FX_GANCHO(TGanchosModuloCTE, CartaCorrecao),
      FX_GANCHO(TGanchosModuloCTE, GerarCTeSubstituicao),
      FX_GANCHO(TGanchosModuloCTE, GerarCTeComplemento),
      FX_GANCHO(TGanchosModuloCTE, GerarBoleto),
      FX_GANCHO(TGanchosModuloCTE, GerarRemessa),
      FX_GANCHO(TGanchosModuloCTE, ListaBoletos),
      FX_GANCHO(TFCadastroCTE, ImportarCTeAnterior),
      FX_GANCHO(TFCadastroCTE, ImportarXMLNFe),
      FX_GANCHO(TFExportarCTeParticipante, ListaParticipante),
      FX_GANCHO(TFExportarCTeParticipante, PesquisaParticipante),
  };
#undef FX_GANCHO
}

// Hooks that are not the composition's: each works unset or has its default
// (the program's own behaviour, which tests replace), or is set by its own
// module while its window is open.
const std::set<std::string>& Costuras() {
  static const std::set<std::string> costuras = {
      "TAtualizacaoAPI::ExecutarNaPrincipal",     // a queue by default; the composition moves it to the UI thread
      "TAtualizacaoAPI::IniciarPrograma",         // starts the checked updater
      "TEmailContato::Transporte",                // the platform's SMTP client
      "TFListaOrdenacao::AoCriarJanela",          // tests take pictures
      "TFPrincipal::EfetuaCopiaSeguranca",        // the shell's backup
      "TFuncoesRelatorio::aoMostrarJanela",       // tests take pictures
      "TAberturaLegislacao::AbrirNoNavegador",    // the system's browser
      "TBoletoCTe::imprimir",                     // the preview
      "TFuncoesModuloCTE_Outros_Valores::CalcularTotais",  // set by the open entry form
      "TCartasCorrecaoCTe::CriarServico",         // the CT-e service of company 0
      "TFListaCTE::CriarServico",                 // the CT-e service of company 0
      "TImportacaoXmlCTe::EscolherXml",           // the open dialog
      "TImportacaoXmlCTe::EscolherXmlsNFe",       // the open dialog
      "TFuncoesModuloCTE::aoCriarJanela",         // tests drive the windows
      "TFuncoesFinanceiroCTE::aoCriarJanela",     // tests drive the windows
      "TRemessaBoletoCTe::aoRegistrar",           // tests stop a station after its commit
  };
  return costuras;
}

std::string Ler(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool Identificador(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// The text without its comments.
std::string SemComentarios(const std::string& texto) {
  std::string r;
  std::size_t i = 0;
  while (i < texto.size()) {
    if (texto.compare(i, 2, "//") == 0) {
      i = texto.find('\n', i);
    } else if (texto.compare(i, 2, "/*") == 0) {
      const std::size_t fim = texto.find("*/", i);
      i = fim == std::string::npos ? fim : fim + 2;
    } else {
      r += texto[i++];
    }
  }
  return r;
}

// The member's name of a static std::function (or of one of the aliases of a
// std::function) declared at i; "" when there is none there.
std::string Gancho(const std::string& texto, std::size_t i, const std::set<std::string>& apelidos) {
  std::size_t j = i + 7;
  if (texto.compare(j, 7, "inline ") == 0) j += 7;
  if (texto.compare(j, 14, "std::function<") == 0) {
    // Past the template's brackets.
    int nivel = 0;
    for (j += 13; j < texto.size(); ++j) {
      if (texto[j] == '<') ++nivel;
      if (texto[j] == '>' && --nivel == 0) break;
    }
    ++j;
  } else {
    std::size_t m = j;
    while (m < texto.size() && Identificador(texto[m])) ++m;
    if (apelidos.count(texto.substr(j, m - j)) == 0) return "";
    j = m;
  }
  std::size_t k = j;
  while (k < texto.size() && std::isspace(static_cast<unsigned char>(texto[k])) != 0) ++k;
  std::size_t fim = k;
  while (fim < texto.size() && Identificador(texto[fim])) ++fim;
  // A function returning a std::function is no hook.
  if (fim == k || fim >= texto.size() || texto[fim] == '(') return "";
  return texto.substr(k, fim - k);
}

// "Class::Member" of every static std::function declared in the headers of
// src/, the class being the innermost one whose body holds the declaration.
std::set<std::string> GanchosDasFontes() {
  std::map<fs::path, std::string> cabecalhos;
  std::set<std::string> apelidos;  // names given to a std::function by "using"
  for (const auto& e : fs::recursive_directory_iterator(fs::path(FX_SOURCE_ROOT) / "src")) {
    if (e.path().extension() != ".h") continue;
    const std::string& texto = cabecalhos[e.path()] = SemComentarios(Ler(e.path()));
    for (std::size_t u = texto.find("using "); u != std::string::npos; u = texto.find("using ", u + 1)) {
      const std::size_t igual = texto.find('=', u), fim = texto.find(';', u);
      if (igual == std::string::npos || igual > fim || texto.find("std::function<", igual) > fim) continue;
      std::size_t n = u + 6, m = n;
      while (m < texto.size() && Identificador(texto[m])) ++m;
      apelidos.insert(texto.substr(n, m - n));
    }
  }
  std::set<std::string> nomes;
  for (const auto& [arquivo, texto] : cabecalhos) {
    std::vector<std::string> escopos;  // "" for a body that is no class's
    std::string pendente;              // a class or struct named, its body not yet open
    for (std::size_t i = 0; i < texto.size(); ++i) {
      const bool inicio = i == 0 || !Identificador(texto[i - 1]);
      if (inicio && (texto.compare(i, 6, "class ") == 0 || texto.compare(i, 7, "struct ") == 0)) {
        std::size_t n = texto.find(' ', i) + 1;
        std::size_t m = n;
        while (m < texto.size() && Identificador(texto[m])) ++m;
        const bool enumeracao = i >= 5 && texto.compare(i - 5, 5, "enum ") == 0;
        pendente = enumeracao ? std::string() : texto.substr(n, m - n);
        i = m - 1;
      } else if (texto[i] == ';' || texto[i] == '(') {
        pendente.clear();
      } else if (texto[i] == '{') {
        escopos.push_back(pendente);
        pendente.clear();
      } else if (texto[i] == '}') {
        if (!escopos.empty()) escopos.pop_back();
      } else if (inicio && texto.compare(i, 7, "static ") == 0) {
        const std::string membro = Gancho(texto, i, apelidos);
        if (membro.empty()) continue;
        std::string classe;
        for (auto it = escopos.rbegin(); it != escopos.rend() && classe.empty(); ++it) classe = *it;
        nomes.insert(classe + "::" + membro);
      }
    }
  }
  return nomes;
}

class Composicao : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    app::TComposicao::LigarModulos(testsupport::AplicacaoQt<app::kit::TAplicacao>());
  }
};

TEST_F(Composicao, CadaGanchoDaComposicaoDefinido) {
  for (const auto& [nome, definido] : Ganchos()) EXPECT_TRUE(definido()) << nome << " left empty by LigarModulos";
  // The CT-e service's printer and the certificate's password.
  EXPECT_NE(cte::gestao::TDMvxCte().DACTERL(), nullptr) << "no DACTE printer for the CT-e service";
  EXPECT_TRUE(cte::gestao::TvxCTe::SenhaCertificadoDefinida()) << "nobody asks the certificate's password";
}

TEST_F(Composicao, JanelaPrincipalComTodosOsComandos) {
  app::TFPrincipal principal;
  for (const char* nome : {"ParametrosdoSistema1", "Cidade1", "CFOP1", "ModeloSerie1", "RTClassificacao1", "RTCST1",
                           "RTAnexo1", "RTCCredPres1", "RTIndOper1", "RTAliquota1", "TipoOperacao1", "PlanodeContas1",
                           "GerarPDFporParticipante1", "DownloadAtualizador1", "Emitente1", "RTAtualizarTabelas1"}) {
    auto* acao = principal.findChild<QAction*>(nome);
    ASSERT_NE(acao, nullptr) << nome;
    EXPECT_TRUE(acao->isEnabled()) << nome << " has no command";
  }
  for (const char* nome : {"BtnParticipante", "BtnCTe", "BtnBackup"}) {
    auto* botao = principal.findChild<QAbstractButton*>(nome);
    ASSERT_NE(botao, nullptr) << nome;
    EXPECT_TRUE(botao->isEnabled()) << nome << " has no command";
  }
}

TEST_F(Composicao, NenhumGanchoDasFontesSemDono) {
  const auto ganchos = Ganchos();
  const std::set<std::string> fontes = GanchosDasFontes();
  EXPECT_GE(fontes.size(), ganchos.size()) << "the headers were not read";
  for (const std::string& nome : fontes)
    EXPECT_TRUE(ganchos.count(nome) > 0 || Costuras().count(nome) > 0)
        << nome << ": a hook neither the composition sets (Ganchos) nor known to work unset (Costuras)";
  for (const auto& [nome, definido] : ganchos) EXPECT_TRUE(fontes.count(nome) > 0) << nome << " is no longer declared";
}

}  // namespace
