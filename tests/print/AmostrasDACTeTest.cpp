// The DACTE of every public CT-e and CT-e OS sample (layouts 2.00 to 4.00, each modal):
// A4 with its title, the header's texts, and the barcodes read back. The event sample and
// the IBS/CBS sample, whose CST the reader refuses, have no DACTE.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <algorithm>

#include "FerramentasPdf.h"
#include "core/CTeSubstituto.h"
#include "cte/model/TCTeXmlReader.h"
#include "dfe/codes/ConversaoLegada.h"
#include "dfe/core/ChaveAcesso.h"
#include "print/TZORoCTeDACTeRL.h"
#include "print/TfrmDACTeRLRetrato.h"

namespace {

class AmostraDACTe : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { fxtest::AppQt(); }
};

TEST_P(AmostraDACTe, ImprimeCabecalhoEBarras) {
  const std::string nome = GetParam();
  cte::TCTe c;
  cte::TCTeXmlReader leitor(&c);
  ASSERT_TRUE(leitor.CarregarArquivo(std::string(FX_SHARED_DIR) + "/samples/cte/" + nome + ".xml"));
  ASSERT_TRUE(leitor.LerXml());

  print::TZORoCTeDACTeRL dacte;
  dacte.MostraStatus = false;
  fxtest::TCTeSubstituto componente;
  componente.chaveContingencia = "421114222333000181000000150050110101";
  dacte.SetZORoCTE(&componente);
  const std::string pasta = fxtest::PastaTeste("amostras_dacte/" + nome);
  const std::string arquivo = pasta + "/dacte.pdf";
  print::TfrmDACTeRLRetrato::SalvarPDF(dacte, c, arquivo);

  const std::string numero = print::TfrmDACTeRL::NumeroFormatado(c.ide.nCT);
  const std::string info = fxtest::PdfInfo(arquivo);
  EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
  EXPECT_NE(info.find("Title:           DACTE - Conhecimento nº " + numero), std::string::npos) << info;
  const std::string chave = dfe::ChaveAcessoSemPrefixo(c.infCTe.Id);
  const std::string texto = fxtest::PdfTexto(arquivo);
  for (const std::string& t : {numero, dfe::FormatarChaveAcesso(chave), dfe::DescricaoModal(c.ide.modal),
                               std::string(c.ide.modelo == 67 ? "DACTE OS" : "DACTE")})
    EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
  if (!c.procCTe.nProt.empty()) {
    EXPECT_NE(texto.find(c.procCTe.nProt), std::string::npos);
  }

  // Each sample shows the band of its own transport mode, and no other.
  struct Modal {
    const char* prefixo;
    std::vector<std::string> presentes;
  };
  const Modal modais[] = {
      {"01", {"DADOS ESPECÍFICOS DO MODAL RODOVIÁRIO - ", "RNTRC DA EMPRESA", "30562009"}},
      {"02", {"RNTRC DA EMPRESA", "51334933"}},
      {"03", {"RNTRC DA EMPRESA", "12345678"}},
      {"04", {"TERMO AUTORIZAÇÃO DE FRETAMENTO", "000000032164", "VALOR DO PIS", "SEGURO DA VIAGEM"}},
      {"06", {"RNTRC DA EMPRESA", "12345678"}},
      {"07", {"RNTRC DA EMPRESA", "23920392"}},
      {"09", {"NÚMERO DA MINUTA", "OCA56789", "PREVISÃO DO FLUXO DA CARGA"}},
      {"10", {"DADOS ESPECÍFICOS DO MODAL AQUAVIÁRIO", "Balsa A/Balsa B", "Navio Mercante 123"}},
      {"11", {}},
      {"12", {}},
      // The band lists the document's insurance items; this one's insurer stands in its
      // multimodal group, which the band does not read.
      {"13", {"SEGURO DA VIAGEM"}},
  };
  const std::vector<std::string> todos = {"RNTRC DA EMPRESA", "NÚMERO DA MINUTA", "DADOS ESPECÍFICOS DO MODAL AQUAVIÁRIO",
                                          "SEGURO DA VIAGEM", "TERMO AUTORIZAÇÃO DE FRETAMENTO"};
  for (const auto& m : modais) {
    if (nome.rfind(m.prefixo, 0) != 0) continue;
    for (const auto& t : m.presentes) EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
    for (const auto& t : todos) {
      const bool esperado = std::any_of(m.presentes.begin(), m.presentes.end(), [&](const std::string& p) {
        return p == t || (t == "RNTRC DA EMPRESA" && p.rfind("DADOS ESPECÍFICOS DO MODAL RODOVIÁRIO", 0) == 0);
      });
      if (!esperado) {
        EXPECT_EQ(texto.find(t), std::string::npos) << t;
      }
    }
  }
  // Every carried NF-e is listed, also beyond the first page's ten rows.
  std::size_t chaves = 0;
  const std::string primeira = c.infCTeNorm.infDoc.infNFe.Count() ? c.infCTeNorm.infDoc.infNFe[0].chave : "";
  for (int i = 0; i < c.infCTeNorm.infDoc.infNFe.Count(); ++i) chaves += c.infCTeNorm.infDoc.infNFe[i].chave == primeira;
  if (!primeira.empty()) {
    std::size_t vistas = 0;
    const std::string grupos = dfe::FormatarChaveAcesso(primeira);
    for (auto p = texto.find(grupos); p != std::string::npos; p = texto.find(grupos, p + 1)) ++vistas;
    EXPECT_EQ(vistas, chaves) << grupos;
  }

  const auto pngs = fxtest::PdfParaPng(arquivo, pasta + "/pagina");
  ASSERT_FALSE(pngs.empty());
  // Bands that do not fit the first page continue on the next one, numbered "n/N".
  EXPECT_NE(texto.find("1/" + std::to_string(pngs.size())), std::string::npos);
  // The header and its barcode are in the top part of the page.
  QImage pagina(QString::fromStdString(pngs[0]));
  const std::string topo = pasta + "/topo.png";
  pagina.copy(0, 0, pagina.width(), 300 * 300 / 96).save(QString::fromStdString(topo));
  const auto lidos = fxtest::LerCodigos(topo, "Code128");
  EXPECT_NE(std::find(lidos.begin(), lidos.end(), chave), lidos.end()) << nome;
  const auto qr = fxtest::LerCodigos(pngs[0], "QRCode");
  if (!c.infCTeSupl.qrCodCTe.empty())
    EXPECT_EQ(qr, std::vector<std::string>{c.infCTeSupl.qrCodCTe});
  else
    EXPECT_TRUE(qr.empty());
}

INSTANTIATE_TEST_SUITE_P(Amostras, AmostraDACTe,
                         testing::Values("01_cteProc_v200_rodo_signed_yadson18-Porto-Seguro",
                                         "02_cteProc_v300_rodo_signed_andreLagacione-xml-manipulator-api",
                                         "03_cteProc_v300_rodo_signed-reformatted_sped-da",
                                         "04_cteOSProc_v300_rodoOS_signed-reformatted_sped-da",
                                         "06_cteProc_v300_plus_retEvento110111_signed-reformatted_sped-da",
                                         "07_cteProc_v400_rodo_unsigned_BrazilFiscalReport",
                                         "09_CTe_v400_aereo_unsigned_BrazilFiscalReport",
                                         "10_CTe_v400_aquaviario_unsigned_BrazilFiscalReport",
                                         "11_CTe_v400_ferroviario_unsigned_BrazilFiscalReport",
                                         "12_CTe_v400_dutoviario_unsigned_BrazilFiscalReport",
                                         "13_CTe_v400_multimodal_unsigned_BrazilFiscalReport"),
                         [](const testing::TestParamInfo<const char*>& i) { return std::string(i.param).substr(0, 2); });

}  // namespace
