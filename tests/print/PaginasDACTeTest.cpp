// How many sheets a DACTE takes and what each says of its fiscal value: every page of
// a document without fiscal value carries the marking, and a page is added only when
// content needs it.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>

#include "FerramentasDACTe.h"
#include "FixturasCTe.h"
#include "cte/model/TCTeXmlReader.h"
#include "dfe/core/ChaveAcesso.h"

using print::TfrmDACTeRLRetrato;
using print::TZORoCTeDACTeRL;

namespace {

const char* const kHomologacao = "CT-e SEM VALOR FISCAL - AMBIENTE DE HOMOLOGAÇÃO";
const char* const kNaoEnviado = "CT-e NÃO ENVIADO, SEM VALOR FISCAL";

void ComNFe(cte::TCTe& c, int n) {
  for (int i = 1; i <= n; ++i)
    c.infCTeNorm.infDoc.infNFe.New().chave = dfe::MontarChaveAcesso(
        35, vx::TDateTime::Encode(2026, 11, 3, 8, 0, 0), "11444777000161", 1, i, 1, 12345678, 55);
}

// An air CT-e in homologation as the benchmark builds it: three NF-e, waybill and flow.
void Aereo(cte::TCTe& c) {
  c.ide.modal = dfe::mdAereo;
  c.ide.tpAmb = dfe::taHomologacao;
  c.compl_.xObs.clear();
  ComNFe(c, 3);
  auto& q = c.infCTeNorm.infCarga.infQ.New();
  q.cUnid = dfe::uKG;
  q.tpMed = "PESO BRUTO";
  q.qCarga = vx::Currency::FromDouble(1250);
  c.infCTeNorm.aereo.nMinu = 123;
  c.compl_.fluxo.xOrig = "FLN";
  c.compl_.fluxo.xDest = "MAO";
}

void PerigososAereos(cte::TCTe& c, int n) {
  for (int i = 0; i < n; ++i) {
    auto& p = c.infCTeNorm.aereo.peri.New();
    p.nONU = std::to_string(1000 + i);
    p.qTotProd = "10.0000";
  }
}

using PaginasDACTe = fxtest::TesteDACTe;

TEST_F(PaginasDACTe, TodaPaginaSemValorFiscalTrazAMarca) {
  struct Caso {
    const char* nome;
    std::function<void(cte::TCTe&)> ajuste;
    int paginas;
    const char* marca;  // null: an authorised production document, no marking at all
  } casos[] = {
      {"homologacao_250",
       [](cte::TCTe& c) {
         c.ide.tpAmb = dfe::taHomologacao;
         ComNFe(c, 250);
       },
       3, kHomologacao},
      {"nao_enviado_250",
       [](cte::TCTe& c) {
         c.procCTe.cStat = 0;
         c.procCTe.nProt.clear();
         ComNFe(c, 250);
       },
       3, kNaoEnviado},
      {"aereo_homologacao_duas_folhas",
       [](cte::TCTe& c) {
         Aereo(c);
         PerigososAereos(c, 40);
       },
       2, kHomologacao},
      {"autorizado_250", [](cte::TCTe& c) { ComNFe(c, 250); }, 3, nullptr},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    auto c = fxtest::NovoCTe();
    caso.ajuste(*c);
    const std::string pdf = Pdf(*c, caso.nome);
    ASSERT_EQ(Paginas(pdf), caso.paginas);
    for (int p = 1; p <= caso.paginas; ++p) {
      const std::string texto = fxtest::PdfTextoPagina(pdf, p);
      EXPECT_NE(texto.find(std::to_string(p) + "/" + std::to_string(caso.paginas)), std::string::npos) << p;
      if (caso.marca) {
        EXPECT_NE(texto.find(caso.marca), std::string::npos) << "page " << p << "\n" << texto;
      } else {
        EXPECT_EQ(texto.find("SEM VALOR FISCAL"), std::string::npos) << "page " << p;
      }
    }
  }
}

// One sheet whenever the bands' content fits on it: bands with empty room give it up
// rather than send the last ones to a nearly blank second sheet. Content that does not
// fit still takes two.
TEST_F(PaginasDACTe, UmaFolhaQuandoOConteudoCabe) {
  struct Caso {
    const char* nome;
    std::function<void(cte::TCTe&)> ajuste;
    int paginas;
    std::vector<std::string> presentes;
  } casos[] = {
      {"aereo_do_benchmark", Aereo, 1,
       {"EXPEDIDOR / REMETENTE", "PREVISÃO DO FLUXO DA CARGA", "NÚMERO DA MINUTA", "0000000123", "OBSERVAÇÕES",
        kHomologacao, "USO EXCLUSIVO DO EMISSOR DO CT-E", "RESERVADO AO FISCO", TZORoCTeDACTeRL::SistemaPadrao}},
      {"aereo_com_dois_perigosos",
       [](cte::TCTe& c) {
         Aereo(c);
         PerigososAereos(c, 2);
       },
       1, {"INFORMAÇÕES SOBRE OS ARTIGOS PERIGOSOS", "1000", "1001", "RESERVADO AO FISCO"}},
      {"aereo_com_quarenta_perigosos",
       [](cte::TCTe& c) {
         Aereo(c);
         PerigososAereos(c, 40);
       },
       2, {"1039", "RESERVADO AO FISCO"}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    auto c = fxtest::NovoCTe();
    caso.ajuste(*c);
    const std::string pdf = Pdf(*c, caso.nome);
    EXPECT_EQ(Paginas(pdf), caso.paginas);
    const std::string texto = fxtest::CompactarBrancos(fxtest::PdfTexto(pdf));
    EXPECT_NE(texto.find("1/" + std::to_string(caso.paginas)), std::string::npos);
    for (const auto& t : caso.presentes) EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
  }

  // The public air sample, with its two dangerous goods, on one sheet.
  cte::TCTe amostra;
  cte::TCTeXmlReader leitor(&amostra);
  ASSERT_TRUE(leitor.CarregarArquivo(std::string(FX_SHARED_DIR) +
                                     "/samples/cte/09_CTe_v400_aereo_unsigned_BrazilFiscalReport.xml"));
  ASSERT_TRUE(leitor.LerXml());
  const std::string pdf = Pdf(amostra, "amostra09");
  EXPECT_EQ(Paginas(pdf), 1);
  const std::string texto = fxtest::CompactarBrancos(fxtest::PdfTexto(pdf));
  for (const char* t : {"1/1", "INFORMAÇÕES SOBRE OS ARTIGOS PERIGOSOS", "NÚMERO DA MINUTA", "RESERVADO AO FISCO",
                        "Usuário emissor: Documento emitido por: Marc Demo", "CT-e NÃO ENVIADO, SEM VALOR FISCAL"})
    EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
}

// A document that fits at its design keeps it: nothing is squeezed for nothing.
TEST_F(PaginasDACTe, DocumentoQueCabeGuardaAsAlturasDeDesenho) {
  auto c = fxtest::NovoCTe();
  ComNFe(*c, 2);
  const auto prep = fxtest::PrepararDACTe(dacte, *c);
  ASSERT_EQ(prep.paginas.size(), 1u);
  for (const auto& [banda, altura] : std::vector<std::pair<std::string, double>>{
           {"rlb_07_HeaderItens", 81}, {"rlb_16_DadosExcEmitente", 69}}) {
    const auto* b = prep.Banda(0, banda);
    ASSERT_NE(b, nullptr) << banda;
    EXPECT_DOUBLE_EQ(b->altura, altura) << banda;
  }
}

}  // namespace
