// A substitution and a value-complement CT-e generated, with the reform rules
// on, from a CT-e the local authority authorised: each carries the IBS/CBS the
// entry form computes for its values (TCalculoIBSCBSCTe with the program's
// rule tables), its document passes the official schema, and the authority
// authorises it.
#include <fstream>

#include "ServicoComPeer.h"
#include "cte/management/core/TCalculoIBSCBSCTe.h"
#include "cte/management/core/TGeracaoCTeSubstituto.h"

using namespace ctetest;
using cte::gestao::TGeracaoCTeSubstituto;
using cte::gestao::TvxCTeAcesso;

namespace {

class SubstitutoAutorizado : public ServicoComPeer {};

TEST_F(SubstitutoAutorizado, SubstituicaoEComplementoComIBSCBSAutorizados) {
  TabelasReforma();
  conn().ExecuteRaw("update configuracao2 set ativaregrasreforma = true");
  conn().ExecuteRaw("update configuracaocte set cclasstribpadraocte = '200001'");
  const int original = CTeRodoviario(1234);
  std::string msg;
  ASSERT_TRUE(Servico()->Transmitir(original, msg)) << msg;
  ASSERT_EQ(Xml(original).status, "Transmitida");

  struct Caso {
    bool substituicao;
    const char* grupo;  // what the document carries of the CT-e it refers to
  };
  for (const Caso& c : {Caso{true, "<infCteSub>"}, Caso{false, "<infCteComp>"}}) {
    SCOPED_TRACE(c.grupo);
    const int novo = TGeracaoCTeSubstituto::Gerar(original, c.substituicao, 1);
    ASSERT_GT(novo, 0);
    // The entry form's calculation for the new CT-e's total and classification, stored.
    const auto esperado = cte::gestao::TCalculoIBSCBSCTe::Calcular(1500, "200001");
    for (const auto& [coluna, valor] : esperado) {
      const auto r = conn().ExecuteRaw("select " + coluna + " from cte where codcte = " + std::to_string(novo));
      if (const std::string* texto = valor.text())
        EXPECT_EQ(r.field(0, 0).IsNull() ? "" : r.field(0, 0).AsText(), *texto) << coluna;
      else
        EXPECT_NEAR(r.field(0, 0).AsDouble(), *valor.get_if<double>(), 0.005) << coluna;
    }
    auto s = Servico();
    ASSERT_TRUE(s->Transmitir(novo, msg)) << msg;
    EXPECT_EQ(msg, "Autorizado o uso do CT-e");
    const Linha l = Xml(novo);
    ASSERT_EQ(l.status, "Transmitida");
    EXPECT_NE(peer->Autorizados().find(l.protocolo), std::string::npos);
    const fs::path arquivo = TvxCTeAcesso(*s).CaminhoXmlCTe(l.chave);
    EXPECT_EQ(cte::teste::ErrosSchema(arquivo.string(), "procCTe_v4.00.xsd"), "");
    EXPECT_EQ(cte::teste::ErrosAssinatura(arquivo.string()), "");
    std::ifstream documento(arquivo, std::ios::binary);
    const std::string texto(std::istreambuf_iterator<char>(documento), {});
    EXPECT_NE(texto.find(c.grupo), std::string::npos);
    EXPECT_NE(texto.find(Xml(original).chave), std::string::npos) << "the CT-e it refers to";
    // 1500 with 60 % off the IBS rates (0.1 % and 0.2 %: 0.60 and 1.20) and 40 % off the CBS's (0.9 %).
    for (const char* t : {"<CST>200</CST>", "<cClassTrib>200001</cClassTrib>", "<vBC>1500.00</vBC>",
                          "<vIBS>1.80</vIBS>", "<vCBS>8.10</vCBS>", "<vTotDFe>1500.00</vTotDFe>"})
      EXPECT_NE(texto.find(t), std::string::npos) << t;
  }
  EXPECT_EQ(Pedidos("/ws/cte/recepcao"), 3);
}

}  // namespace
