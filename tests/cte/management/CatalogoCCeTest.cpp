// The correction-letter vocabulary: which catalogue a model text gets, the
// labels and hints as the editor shows them, the excluded names of each model
// and the test's treatment of blanks, letter case and unknown models.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cte/management/core/CatalogoCCe.h"

using cte::gestao::CampoProibidoCCe;
using cte::gestao::CamposCorrigiveisCCe;
using cte::gestao::TCampoCorrigivelCCe;

namespace {

// Names are written "group.field" and split by Proibido(). Toma3, toma4, rem, dest, infNFe, ICMS20
// and ICMS60 entries stand only in this list, so a name copied to the other one would assert
// something different. The test over it proves that each listed name is excluded, not that nothing
// else is.
const std::vector<std::string> kProibidos57 = {
    "infCte.Versao", "infCte.Id", "ide.cUF", "ide.cCT", "ide.Mod", "ide.Serie", "ide.nCT", "ide.tpEmis", "ide.cDV",
    "ide.tpAmb", "ide.dhEmi", "ide.Modal", "toma3.Toma", "toma4.CNPJ", "toma4.CPF", "toma4.IE", "emit.CNPJ",
    "emit.IE", "rem.CNPJ", "rem.CPF", "rem.IE", "dest.CNPJ", "dest.CPF", "dest.IE", "vPrest.vTPrest",
    "Comp.vComp", "vPresComp.vTPrest", "compComp.vComp", "infNFe.Chave", "ICMS00.CST", "ICMS00.vBC",
    "ICMS00.pICMS", "ICMS00.vICMS", "ICMS20.CST", "ICMS20.pRedBC", "ICMS20.vBC", "ICMS20.pICMS", "ICMS20.vICMS",
    "ICMS45.CST", "ICMS60.CST", "ICMS60.vBCSTRet", "ICMS60.vICMSSTRet", "ICMS60.pICMSSTRet", "ICMS60.vCred",
    "ICMS90.CST", "ICMS90.pRedBC", "ICMS90.vBC", "ICMS90.pICMS", "ICMS90.vICMS", "ICMS90.vCred",
    "ICMSOutraUF.CST", "ICMSOutraUF.pRedBCOutraUF", "ICMSOutraUF.vBCOutraUF", "ICMSOutraUF.pICMSOutraUF",
    "ICMSOutraUF.vICMSOutraUF", "ICMSSN.indSN", "ICMSSN.CST"};

// Here the payer's documents go under "toma", a group the list above lacks; the other names appear
// in both.
const std::vector<std::string> kProibidos67 = {
    "infCte.Versao", "infCte.Id", "ide.cUF", "ide.cCT", "ide.Mod", "ide.Serie", "ide.nCT", "ide.tpEmis", "ide.cDV",
    "ide.tpAmb", "ide.dhEmi", "ide.Modal", "emit.CNPJ", "emit.IE", "toma.CNPJ", "toma.CPF", "toma.IE",
    "vPrest.vTPrest", "Comp.vComp", "vPresComp.vTPrest", "compComp.vComp", "ICMS00.CST", "ICMS00.vBC",
    "ICMS00.pICMS", "ICMS00.vICMS", "ICMS45.CST", "ICMS90.CST", "ICMS90.pRedBC", "ICMS90.vBC", "ICMS90.pICMS",
    "ICMS90.vICMS", "ICMS90.vCred", "ICMSOutraUF.CST", "ICMSOutraUF.pRedBCOutraUF", "ICMSOutraUF.vBCOutraUF",
    "ICMSOutraUF.pICMSOutraUF", "ICMSOutraUF.vICMSOutraUF", "ICMSSN.indSN", "ICMSSN.CST"};

// Cuts at the first dot, so "ide.cUF" is asked as group "ide" and field "cUF". Each name needs its
// dot: without one, find() gives npos, npos + 1 wraps to 0, and the whole text would be passed as
// both group and field.
bool Proibido(const std::string& modelo, const std::string& nome) {
  const auto ponto = nome.find('.');
  return CampoProibidoCCe(modelo, nome.substr(0, ponto), nome.substr(ponto + 1));
}

// The hint counts too, so rows that differ only in their hint are not equal.
bool Iguais(const TCampoCorrigivelCCe& a, const TCampoCorrigivelCCe& b) {
  return a.NomeAmigavel == b.NomeAmigavel && a.GrupoAlterado == b.GrupoAlterado &&
         a.CampoAlterado == b.CampoAlterado && a.ExigeNroItem == b.ExigeNroItem && a.Dica == b.Dica;
}

}  // namespace

TEST(CatalogoCCe, OModeloEscolheOCatalogo) {
  // Any text but exactly "67" gets the 44-row catalogue; " 67" shows that the model is not
  // trimmed.
  for (const char* m : {"57", "", "58", "cte", " 67"}) EXPECT_EQ(CamposCorrigiveisCCe(m).size(), 44u) << m;
  EXPECT_EQ(CamposCorrigiveisCCe("67").size(), 10u);
}

TEST(CatalogoCCe, RotulosEDicasComoOEditorMostra) {
  // Rows are checked by zero-based position, so inserting or moving one in the catalogue shifts
  // the indexes used below.
  const auto c = CamposCorrigiveisCCe("57");
  EXPECT_EQ(c[0].NomeAmigavel, "Identificação - Natureza da Operação");
  EXPECT_EQ(c[8].GrupoAlterado, "pass");
  EXPECT_EQ(c[8].CampoAlterado, "xPass");
  EXPECT_TRUE(c[8].ExigeNroItem);
  EXPECT_EQ(c[8].Dica, "Cidade de passagem (item de lista — informar nº).");
  EXPECT_FALSE(c[13].ExigeNroItem);
  EXPECT_EQ(c[13].CampoAlterado, "infAdFisco");
  EXPECT_EQ(c[40].NomeAmigavel, "Tomador \"Outros\" - Endereço (Logradouro)");
  EXPECT_EQ(c[40].Dica, "Aplicável apenas quando tipo tomador = \"Outros\". Cuidado com Art. 58-B II.");
  EXPECT_EQ(c[43].NomeAmigavel, "Tomador \"Outros\" - Endereço (CEP)");
  EXPECT_EQ(c[43].GrupoAlterado, "enderToma");
  EXPECT_EQ(c[43].CampoAlterado, "CEP");

  const auto os = CamposCorrigiveisCCe("67");
  // Rows shared with the CT-e catalogue, in the CT-e OS order.
  const std::vector<std::pair<int, int>> iguais = {{0, 0}, {3, 4}, {5, 5}, {6, 9}, {8, 11}, {9, 12}};
  // Each pair is {CT-e OS index, CT-e index}: {3, 4} compares os[3] with c[4], and a failure
  // reports it as row 4.
  for (const auto& [i67, i57] : iguais) EXPECT_TRUE(Iguais(os[i67], c[i57])) << "row " << i67 + 1;
  // These rows name the same field but must keep different hints. With the six equal pairs and
  // os[4] below, all ten CT-e OS rows are covered.
  for (const auto& [i67, i57] : std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {7, 10}}) {
    EXPECT_EQ(os[i67].CampoAlterado, c[i57].CampoAlterado);
    EXPECT_NE(os[i67].Dica, c[i57].Dica) << "row " << i67 + 1 << " has a hint of its own";
  }
  EXPECT_EQ(os[4].CampoAlterado, "xDescServ");
  EXPECT_EQ(os[4].Dica, "Descrição amigável do serviço (CT-e OS).");
}

TEST(CatalogoCCe, CadaEntradaPassaNoTesteDoSeuModelo) {
  for (const char* m : {"57", "67"})
    for (const auto& e : CamposCorrigiveisCCe(m)) {
      // A field offered by the editor must not be one the exclusion test refuses, so a change to
      // either table has to agree with the other.
      EXPECT_FALSE(CampoProibidoCCe(m, e.GrupoAlterado, e.CampoAlterado)) << m << " " << e.NomeAmigavel;
      // The limit is on size(), which counts bytes, not characters.
      EXPECT_LE(e.GrupoAlterado.size(), 20u);
      EXPECT_LE(e.CampoAlterado.size(), 20u);
    }
}

TEST(CatalogoCCe, NomesExcluidosPorModelo) {
  for (const auto& n : kProibidos57) EXPECT_TRUE(Proibido("57", n)) << n;
  for (const auto& n : kProibidos67) EXPECT_TRUE(Proibido("67", n)) << n;
  // This pair of names, toma4 and toma, swaps its answer with the model, which catches one list
  // being used for both.
  EXPECT_FALSE(Proibido("67", "toma4.CNPJ")) << "only on the CT-e list";
  EXPECT_TRUE(Proibido("67", "toma.CNPJ"));
  EXPECT_FALSE(Proibido("57", "toma.CNPJ"));
  EXPECT_FALSE(Proibido("67", "ICMS60.CST"));
  EXPECT_FALSE(Proibido("57", "compl.xObs"));
}

TEST(CatalogoCCe, EspacosECaixaNaoEscapamDoTeste) {
  EXPECT_TRUE(CampoProibidoCCe("57", " ide ", "dhEmi"));
  EXPECT_TRUE(CampoProibidoCCe("57", "IDE", "DHEMI"));
  // Tabs are trimmed like spaces, and case is ignored in group and field alike.
  EXPECT_TRUE(CampoProibidoCCe("57", "ide", "\tdhemi "));
  EXPECT_FALSE(CampoProibidoCCe("57", "", ""));
  EXPECT_FALSE(CampoProibidoCCe("57", "  ", " "));
  // "ide." begins many listed names, so this fails if the lookup ever matches by prefix instead of
  // by whole name.
  EXPECT_FALSE(CampoProibidoCCe("57", "ide", "")) << "\"ide.\" is no name of the list";
}

TEST(CatalogoCCe, OutroModeloNadaExclui) {
  // Unlike the catalogue, which falls back to the 44 rows for an unknown model, the exclusion test
  // has no fallback: "ide.dhEmi", refused for "57", passes for "057".
  for (const char* m : {"", "58", "cte", "057"}) EXPECT_FALSE(CampoProibidoCCe(m, "ide", "dhEmi")) << m;
}
