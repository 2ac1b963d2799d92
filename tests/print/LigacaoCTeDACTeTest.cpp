// The DACTE printer linked to the real CT-e component: documents loaded into the
// component print through the component's own calls, and the two-way link survives the
// destruction of either side without a dangling pointer.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "FerramentasPdf.h"
#include "FixturasCTe.h"
#include "FixturasEvento.h"
#include "cte/model/TCTeXmlWriter.h"
#include "cte/transmission/Conhecimento.h"
#include "cte/model/EZORoCTeException.h"
#include "cte/transmission/TConhecimentos.h"
#include "cte/transmission/TEventoCTe.h"
#include "cte/transmission/TZORoCTe.h"
#include "dfe/core/ChaveAcesso.h"
#include "print/TZORoCTeDACTeRL.h"

namespace {

namespace fs = std::filesystem;
using cte::TZORoCTe;
using print::TZORoCTeDACTeRL;

std::unique_ptr<TZORoCTe> NovoComponente() { return dfe::TZORoDFe::Criar<TZORoCTe>(); }

// The XML of a fixture document, in normal emission or FS-DA contingency.
std::string XmlDoCTe(int numero, dfe::TZORoTipoEmissao tpEmis = dfe::teNormal) {
  auto arvore = fxtest::NovoCTe(57, numero, tpEmis == dfe::teFSDA ? 5 : 1);
  arvore->ide.tpEmis = tpEmis;
  // An FS-DA document prints before its authorisation: no protocol yet.
  if (tpEmis == dfe::teFSDA) {
    arvore->procCTe.cStat = 0;
    arvore->procCTe.xMotivo.clear();
    arvore->procCTe.nProt.clear();
  }
  // The taker's town and state start the contingency key.
  arvore->rem.enderReme.cMun = 4205407;
  arvore->rem.enderReme.xMun = "FLORIANOPOLIS";
  arvore->rem.enderReme.UF = "SC";
  cte::TCTeXmlWriter escritor(*arvore);
  EXPECT_TRUE(escritor.GerarXml());
  return escritor.Document().Xml();
}

std::string Erro(const std::function<void()>& f) {
  try {
    f();
  } catch (const cte::EZORoCTeException& e) {
    return e.what();
  }
  return "";
}

TEST(LigacaoCTeDACTe, ComponenteImprimeOCTeCarregadoEmPdf) {
  fxtest::AppQt();
  const std::string pasta = fxtest::PastaTeste("ligacao_cte_dacte");
  auto componente = NovoComponente();
  TZORoCTeDACTeRL dacte;
  dacte.MostraStatus = false;
  dacte.TipoDACTE = dfe::tiPaisagem;
  dacte.SetZORoCTE(componente.get());
  ASSERT_EQ(componente->DACTE(), &dacte);

  ASSERT_TRUE(componente->Conhecimentos().LoadFromString(XmlDoCTe(4321)));
  ASSERT_EQ(componente->Conhecimentos().Count(), 1);
  cte::Conhecimento& doc = componente->Conhecimentos().Items(0);
  const std::string chave = doc.NumID();
  ASSERT_EQ(chave.size(), 44u);

  dacte.SetPathPDF(pasta);
  componente->Conhecimentos().ImprimirPDF();
  const std::string arquivo = pasta + "/" + chave + "-cte.pdf";
  ASSERT_TRUE(fs::exists(arquivo)) << arquivo;
  EXPECT_EQ(dacte.ArquivoPDF(), arquivo);
  EXPECT_EQ(doc.NomeArqPDF, arquivo) << "the printer names each loaded document's PDF";
  const std::string texto = fxtest::PdfTexto(arquivo);
  EXPECT_NE(texto.find(dfe::FormatarChaveAcesso(chave)), std::string::npos) << texto;
  EXPECT_NE(texto.find("000.004.321"), std::string::npos);

  // The single document's own call writes the same file again.
  fs::remove(arquivo);
  doc.ImprimirPDF();
  EXPECT_TRUE(fs::exists(arquivo));

  // The printer's layout goes into new documents; its folder follows the component's
  // file settings (literal sub-folder by model).
  EXPECT_EQ(componente->Conhecimentos().Add().CTe().ide.tpImp, dfe::tiPaisagem);
  componente->Conhecimentos().Delete(1);
  componente->Configuracoes().Arquivos().AdicionarLiteral = true;
  dacte.UsaSeparadorPathPDF = true;
  componente->Conhecimentos().ImprimirPDF();
  EXPECT_EQ(doc.NomeArqPDF, pasta + "/CTe/" + chave + "-cte.pdf");
  EXPECT_TRUE(fs::exists(doc.NomeArqPDF));
}

TEST(LigacaoCTeDACTe, EventosDoComponenteSaoImpressosComSeuCTe) {
  // The printer reads the events from the component it is linked to: without that, a
  // linked printer finds no event and prints nothing.
  fxtest::AppQt();
  const std::string pasta = fxtest::PastaTeste("ligacao_cte_eventos");
  auto componente = NovoComponente();
  TZORoCTeDACTeRL dacte;
  dacte.MostraStatus = false;
  dacte.SetZORoCTE(componente.get());
  ASSERT_TRUE(componente->Conhecimentos().LoadFromString(XmlDoCTe(4322)));
  const std::string chave = componente->Conhecimentos().Items(0).NumID();
  auto& ev = componente->EventoCTe().Evento().Add();
  fxtest::PreencherEvento(ev, dfe::teCancelamento, chave);
  ASSERT_EQ(componente->EventosCTe(), &componente->EventoCTe().Evento());

  dacte.SetPathPDF(pasta);
  dacte.ImprimirEVENTOPDF(nullptr);
  const std::string arquivo = pasta + "/" + dfe::ChaveAcessoSemPrefixo(ev.InfEvento.Id) + "-procEventoCTe.pdf";
  ASSERT_TRUE(fs::exists(arquivo)) << arquivo;
  const std::string texto = fxtest::PdfTexto(arquivo);
  EXPECT_NE(texto.find(dfe::FormatarChaveAcesso(chave)), std::string::npos) << texto;
  EXPECT_NE(texto.find("000.004.322"), std::string::npos) << "printed with its CT-e loaded in the component";
}

TEST(LigacaoCTeDACTe, FsdaNaoAutorizadoMostraAChaveDeContingenciaDoComponente) {
  fxtest::AppQt();
  const std::string pasta = fxtest::PastaTeste("ligacao_cte_dacte_fsda");
  auto componente = NovoComponente();
  TZORoCTeDACTeRL dacte;
  dacte.MostraStatus = false;
  componente->SetDACTE(&dacte);
  ASSERT_TRUE(componente->Conhecimentos().LoadFromString(XmlDoCTe(77, dfe::teFSDA)));
  cte::Conhecimento& doc = componente->Conhecimentos().Items(0);
  ASSERT_EQ(doc.CTe().ide.tpEmis, dfe::teFSDA);
  const std::string contingencia = componente->GerarChaveContingencia(doc.CTe());
  ASSERT_EQ(contingencia.size(), 36u);
  dacte.SetPathPDF(pasta);
  doc.ImprimirPDF();
  const std::string texto = fxtest::PdfTexto(dacte.ArquivoPDF());
  EXPECT_NE(texto.find("DADOS DO CT-E"), std::string::npos) << texto;
  EXPECT_NE(texto.find(dfe::FormatarChaveAcesso(contingencia)), std::string::npos) << texto;
  EXPECT_NE(texto.find(dfe::FormatarChaveAcesso(doc.NumID())), std::string::npos);
}

// Which side goes first, and whether a second printer took the component over before.
struct CasoDestruicao {
  const char* nome;
  bool componentePrimeiro;
  bool outraImpressora;
};

TEST(LigacaoCTeDACTe, DestruirUmLadoLimpaOPonteiroDoOutro) {
  const CasoDestruicao casos[] = {
      {"printer destroyed", false, false},
      {"component destroyed", true, false},
      {"unlinked printer destroyed", false, true},
      {"component destroyed after a takeover", true, true},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nome);
    auto componente = NovoComponente();
    auto dacte = std::make_unique<TZORoCTeDACTeRL>();
    auto outro = std::make_unique<TZORoCTeDACTeRL>();
    componente->SetDACTE(dacte.get());
    ASSERT_EQ(dacte->ZORoCTE(), componente.get());
    ASSERT_EQ(dacte->ComponenteCTe(), componente.get());
    if (k.outraImpressora) {
      outro->SetZORoCTE(componente.get());
      ASSERT_EQ(componente->DACTE(), outro.get());
      ASSERT_EQ(dacte->ZORoCTE(), nullptr);
    }
    TZORoCTeDACTeRL* ligado = k.outraImpressora ? outro.get() : dacte.get();
    if (k.componentePrimeiro) {
      componente.reset();
      EXPECT_EQ(ligado->ZORoCTE(), nullptr);
      EXPECT_EQ(ligado->ComponenteCTe(), nullptr);
      EXPECT_EQ(ligado->CaractereQuebraDeLinha(), "|");
      // Without a component nothing is printed and nothing is touched.
      ligado->ImprimirDACTePDF(nullptr);
      EXPECT_EQ(ligado->ArquivoPDF(), "");
    } else {
      dacte.reset();
      if (k.outraImpressora) {
        // The printer that was let go leaves the current link alone.
        EXPECT_EQ(componente->DACTE(), outro.get());
        EXPECT_EQ(outro->ZORoCTE(), componente.get());
      } else {
        EXPECT_EQ(componente->DACTE(), nullptr);
        EXPECT_EQ(Erro([&] { componente->Conhecimentos().Imprimir(); }), "Componente DACTE não associado.");
      }
    }
  }
}

TEST(LigacaoCTeDACTe, ComponenteLiberaAImpressoraAnterior) {
  auto componente = NovoComponente();
  TZORoCTeDACTeRL a, b;
  componente->SetDACTE(&a);
  componente->SetDACTE(&b);
  EXPECT_EQ(a.ZORoCTE(), nullptr);
  EXPECT_EQ(b.ZORoCTE(), componente.get());
  componente->SetDACTE(nullptr);
  EXPECT_EQ(b.ZORoCTE(), nullptr);
  EXPECT_EQ(componente->DACTE(), nullptr);
}

}  // namespace
