// What the DACTE and the event page print where values are missing, for the CT-e OS,
// in the weight columns and in the transport-mode data of layout 4.00, on written
// fixtures and the public samples.
#include <gtest/gtest.h>

#include <functional>

#include "FerramentasDACTe.h"
#include "FixturasCTe.h"
#include "FixturasEvento.h"
#include "cte/model/TCTeXmlReader.h"
#include "print/TfrmCTeDAEventoRLRetrato.h"

using platform::report::TElemento;
using print::TfrmDACTeRLRetrato;
using print::TZORoCTeDACTeRL;

namespace {

class ConteudoDACTe : public fxtest::TesteDACTe {
 protected:
  std::string Texto(cte::TCTe& c, const std::string& nome) {
    return fxtest::CompactarBrancos(fxtest::PdfTexto(Pdf(c, nome)));
  }

  static void Ler(cte::TCTe& c, const std::string& amostra) {
    cte::TCTeXmlReader leitor(&c);
    ASSERT_TRUE(leitor.CarregarArquivo(std::string(FX_SHARED_DIR) + "/samples/cte/" + amostra + ".xml"));
    ASSERT_TRUE(leitor.LerXml());
  }
};

// A separator stands only between two parts that print.
TEST_F(ConteudoDACTe, SeparadoresSoEntrePartesPreenchidas) {
  struct Caso {
    const char* nome;
    std::function<void(cte::TCTe&)> ajuste;
    std::vector<std::string> presentes;
    std::vector<std::string> ausentes;
  } casos[] = {
      {"sem_complemento",
       [](cte::TCTe& c) {
         auto& e = c.rem.enderReme;
         e.xLgr = "AVENIDA TESTE";
         e.nro = "200";
         e.xBairro = "CENTRO";
         e.xMun = "JOINVILLE";
         e.UF = "SC";
       },
       // Taker (the sender) on one line, the sender's second address line alone.
       {"AVENIDA TESTE, 200 - CENTRO", "AVENIDA TESTE, 200", "JOINVILLE - SC"},
       {"200 - - CENTRO", "- CENTRO -"}},
      {"sem_endereco",
       [](cte::TCTe& c) {
         c.emit.enderEmit.CEP = 0;
         c.emit.enderEmit.nro.clear();
         c.ide.natOp.clear();
         c.ide.xMunIni.clear();
       },
       {"RUA DAS FLORES", "FLORIANOPOLIS - SC", "5353", "SC - 4205407"},
       {"CEP: -", "CEP: FLORIANOPOLIS", "FLORES,", "5353 -", "ORIGEM DA PRESTAÇÃO - SC"}},
      {"cor_sem_descricao",
       [](cte::TCTe& c) {
         auto& v = c.infCTeNorm.veicNovos.New();
         v.chassi = "9BWZZZ377VT004251";
         v.cCor = "01";
       },
       {"9BWZZZ377VT004251 01"},
       {"01 -"}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    auto c = fxtest::NovoCTe();
    caso.ajuste(*c);
    const std::string texto = Texto(*c, caso.nome);
    // Nothing prints a separator with nothing on one side of it.
    for (const char* solto : {" , ", " - - ", "-  -", ", -", " ,\n", " -\n"})
      EXPECT_EQ(texto.find(solto), std::string::npos) << "[" << solto << "]\n" << texto;
    for (const auto& t : caso.presentes) EXPECT_NE(texto.find(t), std::string::npos) << "missing: " << t << "\n" << texto;
    for (const auto& t : caso.ausentes) EXPECT_EQ(texto.find(t), std::string::npos) << "present: " << t << "\n" << texto;
  }
}

// The event page: an issuer without street or number prints no lone comma, and a
// footer without a user no trailing dash.
TEST_F(ConteudoDACTe, EventoSemSeparadoresSoltos) {
  auto c = fxtest::NovoCTe();
  c->emit.enderEmit.xLgr.clear();
  c->emit.enderEmit.nro.clear();
  c->emit.enderEmit.UF.clear();
  cte::TInfEventoCollectionItem ev;
  fxtest::PreencherEvento(ev, dfe::teCancelamento, fxtest::Chave(*c));
  ev.RetInfEvento.dhRegEvento = {};
  dacte.Usuario.clear();
  const std::string arquivo = pasta + "/evento_sem_separadores.pdf";
  print::TfrmCTeDAEventoRLRetrato::SalvarPDF(dacte, ev, arquivo, c.get());
  fxtest::PdfParaPng(arquivo, pasta + "/evento_sem_separadores", 110);
  const std::string texto = fxtest::CompactarBrancos(fxtest::PdfTexto(arquivo));
  EXPECT_NE(texto.find(std::string(TZORoCTeDACTeRL::SistemaPadrao) + "\n"), std::string::npos) << texto;
  EXPECT_EQ(texto.find(std::string(TZORoCTeDACTeRL::SistemaPadrao) + " -"), std::string::npos);
  EXPECT_NE(texto.find("FLORIANOPOLIS"), std::string::npos);
  for (const char* solto : {"ENDEREÇO ,", "FLORIANOPOLIS -", " , ", "342260000099999 \n"})
    EXPECT_EQ(texto.find(solto), std::string::npos) << "[" << solto << "]\n" << texto;
}

// The CT-e OS has no recipient, prints the vehicle owner's CNPJ/CPF formatted, and its
// service block follows the taker's without a gap.
TEST_F(ConteudoDACTe, BlocosDoCTeOS) {
  struct Caso {
    int modelo;
    bool suframa;
  } casos[] = {{67, false}, {57, true}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.modelo);
    auto c = fxtest::NovoCTe(caso.modelo);
    c->dest.ISUF = "101362102";
    c->toma.xNome = "TOMADOR DO SERVICO OS";
    c->infCTeNorm.rodoOS.veic.placa = "OSX1234";
    c->infCTeNorm.rodoOS.veic.prop.TAF = "TAF-9";
    c->infCTeNorm.rodoOS.veic.prop.CNPJCPF = "12345678909";
    const std::string texto = Texto(*c, "bloco_os_" + std::to_string(caso.modelo));
    EXPECT_EQ(texto.find("INSC. SUFRAMA DO DESTINATÁRIO") != std::string::npos, caso.suframa) << texto;
    EXPECT_EQ(texto.find("101362102") != std::string::npos, caso.suframa);
    if (caso.modelo != 67) continue;
    EXPECT_NE(texto.find("123.456.789-09"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("12345678909"), std::string::npos);
    const auto prep = fxtest::PrepararDACTe(dacte, *c);
    const auto* tomador = prep.Banda(0, "rlb_03_DadosDACTe_OS");
    const auto* servico = prep.Banda(0, "rlb_CTeOS_PrestacaoServico");
    ASSERT_TRUE(tomador && servico);
    EXPECT_DOUBLE_EQ(servico->topo, tomador->topo + tomador->altura);
    // The taker's frame reaches the foot of its band.
    const TElemento& quadro = fxtest::ElementoDe(*tomador, "shpTomadorOS");
    EXPECT_DOUBLE_EQ(quadro.area.bottom(), tomador->altura);
  }
}

// Measure types in kilograms or tons go to their weight column whatever their case,
// accents and blanks; any other measure is a weighed one.
TEST_F(ConteudoDACTe, ColunasDePeso) {
  const std::pair<const char*, int> casos[] = {
      {"PESO BRUTO", 0},           {" peso bruto ", 0}, {"Peso Real", 2},    {"PESO REAL", 2},
      {"PESO BASE DE CÁLCULO", 1}, {"Peso Base de Calculo", 1}, {"peso  bc", 1}, {"PESO AFERIDO", 2},
      {"PESO CUBADO", 2},          {"", 2},
  };
  for (const auto& [tipo, coluna] : casos) EXPECT_EQ(TfrmDACTeRLRetrato::ColunaDePeso(tipo), coluna) << tipo;

  // Sample 07: its real weight under the weighed column, its calculation base under
  // base, no gross weight; the units and pairs under the volumes.
  cte::TCTe c;
  Ler(c, "07_cteProc_v400_rodo_unsigned_BrazilFiscalReport");
  const auto prep = fxtest::PrepararDACTe(dacte, c);
  const auto* banda = prep.Banda(0, "rlb_04_DadosNotaFiscal");
  ASSERT_NE(banda, nullptr);
  EXPECT_EQ(fxtest::ElementoDe(*banda, "rlmPesoBruto").texto, "");
  EXPECT_EQ(fxtest::ElementoDe(*banda, "rlmPesoBase").texto, "209,8000");
  EXPECT_EQ(fxtest::ElementoDe(*banda, "rlmPesoAferido").texto, "209,8000");
  EXPECT_EQ(fxtest::ElementoDe(*banda, "rlmVolumes").texto, "UNIDADE: 14,0000 UND\nPARES: 0,0000 UND");
  const std::string texto = Texto(c, "amostra07");
  EXPECT_NE(texto.find("PESO BRUTO (Kg) PESO BASE CÁLC. (Kg) PESO AFERIDO (Kg) CUBAGEM (M3) QTDE. VOLUMES (Unid)\n"
                       " 209,8000 209,8000 0,0000 UNIDADE: 14,0000 UND"),
            std::string::npos)
      << texto;
}

// Transport-mode data read from their layout 4.00 places: the air group's dangerous
// goods, the waterway trip number and IRIN, the multimodal certificate and whether the
// document is negotiable.
TEST_F(ConteudoDACTe, DadosDosModaisNoLayout4) {
  struct Caso {
    const char* amostra;
    std::vector<std::string> presentes;
  } casos[] = {
      {"09_CTe_v400_aereo_unsigned_BrazilFiscalReport",
       {"INFORMAÇÕES SOBRE OS ARTIGOS PERIGOSOS", "NRO. ONU", "QTDE TOTAL PRODUTO", "1234", "5678", "300,0000 KG",
        "500,0000 LITROS"}},
      {"10_CTe_v400_aquaviario_unsigned_BrazilFiscalReport",
       {"NÚMERO DA VIAGEM", "IRIN", "Viagem001", "IRIN12345", "Navio Mercante 123"}},
      {"13_CTe_v400_multimodal_unsigned_BrazilFiscalReport",
       {"INFORMAÇÕES ESPECÍFICAS DO TRANSPORTE MULTIMODAL DE CARGAS",
        "NÚMERO DO CERTIFICADO DO OPERADOR DE TRANSPORTE MULTIMODAL", "INDICADOR NEGOCIÁVEL", "0001111",
        "NEGOCIÁVEL"}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.amostra);
    cte::TCTe c;
    Ler(c, caso.amostra);
    const std::string texto = Texto(c, std::string(caso.amostra).substr(0, 2));
    for (const auto& t : caso.presentes) EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
  }
  // Sample 09's goods in their columns, one line each.
  cte::TCTe aereo;
  Ler(aereo, "09_CTe_v400_aereo_unsigned_BrazilFiscalReport");
  const auto prep = fxtest::PrepararDACTe(dacte, aereo);
  const auto* perigosos = prep.Banda(0, "rlb_06_ProdutosPerigosos");
  ASSERT_NE(perigosos, nullptr);
  EXPECT_EQ(fxtest::ElementoDe(*perigosos, "rlmNroONU").texto, "1234\n5678");
  EXPECT_EQ(fxtest::ElementoDe(*perigosos, "rlmQtdeTotal").texto, "300,0000 KG\n500,0000 LITROS");

  // A multimodal document that cannot be negotiated says so; other modes print no
  // multimodal row.
  auto m = fxtest::NovoCTe();
  m->ide.modal = dfe::mdMultimodal;
  m->infCTeNorm.multimodal.COTM = "COTM-77";
  m->infCTeNorm.multimodal.indNegociavel = cte::inNaoNegociavel;
  const std::string texto = Texto(*m, "multimodal_nao_negociavel");
  EXPECT_NE(texto.find("COTM-77"), std::string::npos);
  EXPECT_NE(texto.find("NÃO NEGOCIÁVEL"), std::string::npos);
  auto rodo = fxtest::NovoCTe();
  EXPECT_EQ(Texto(*rodo, "rodoviario_sem_multimodal").find("MULTIMODAL"), std::string::npos);
}

}  // namespace
