/*
 * Turns a CT-e's total and tax classification into the column and value pairs of its cte row.
 * Calcular trims the classification and sends a blank one to Limpar; ForaDasTabelas then looks the
 * code and its CST up, and a miss goes to SemTabelas. A known code reaches the tax engine through
 * CalcularItem, and Calcular copies the result into columns. The builders share the name tables
 * below, but Calcular spells the main and group columns itself, so a change to those names has to
 * be made in both places.
 */
#include "cte/management/core/TCalculoIBSCBSCTe.h"

#include <memory>

#include "framework/TextoHelper.h"
#include "platform/types/Currency.h"
#include "platform/types/TDateTime.h"
#include "tax/TMotorFiscal.h"
#include "tax/rt/TProvedorRegrasRT_ORM.h"

namespace cte::gestao {

namespace db = platform::db;

namespace {

// A full name is this prefix, then group and suffix: "gibsuf" with "_gred_predaliq" gives
// ibscbs_gibscbs_gibsuf_gred_predaliq. The column ibscbs_cst is written without it.
constexpr const char* kPrefixo = "ibscbs_gibscbs_";
// Calcular pairs these by index with its array of results, so both must keep the order state,
// municipality, CBS; otherwise one tax would land in another's columns.
constexpr const char* kGrupos[] = {"gibsuf", "gibsmun", "gcbs"};
constexpr const char* kColunasGrupo[] = {"_gred_predaliq", "_gred_paliqefet", "_gdif_pdif", "_gdif_vdif",
                                         "_gdevtrib_vdevtrib"};
constexpr const char* kPrincipais[] = {"vbc",          "vibs",         "gibsuf_pibs", "gibsuf_vibs",
                                       "gibsmun_pibs", "gibsmun_vibs", "gcbs_pcbs",   "gcbs_vcbs"};
// Rate then value for each of the three taxes, the order of the array valores in Calcular, which
// is read with the same index.
constexpr const char* kTribRegular[] = {"paliqefetregibsuf", "vtribregibsuf",   "paliqefetregibsmun",
                                        "vtribregibsmun",    "paliqefetregcbs", "vtribregcbs"};
constexpr const char* kCompraGov[] = {"paliqibsuf", "vtribibsuf", "paliqibsmun", "vtribibsmun", "paliqcbs",
                                      "vtribcbs"};

// Takes the name without the prefix; adding it twice would name a column that the row does not
// have.
std::string Coluna(const std::string& sufixo) { return kPrefixo + sufixo; }

}  // namespace

std::unique_ptr<tax::TResultadoFiscal> TCalculoIBSCBSCTe::CalcularItem(const tax::TMotorFiscal& motor,
                                                                      const tax::TItemFiscal& item,
                                                                      tax::TRegimeTributario regime,
                                                                      tax::TTipoImposto tributo) {
  // Only the regime is set; the rest of the issuer's profile and the whole recipient keep their
  // default values.
  tax::TPerfilFiscal emitente;
  emitente.Regime = regime;
  const tax::TPerfilFiscal destinatario;
  tax::TOperacaoFiscal operacao;
  operacao.TipoDocumento = tax::tdCTe;
  operacao.DataEmissao = vx::TDateTime(vx::TDayCount::Now());
  // The engine is asked for this one tax, so a caller that needs two calls twice.
  operacao.Tributos = tax::TTributos{tributo};
  return motor.Calcular(item, emitente, destinatario, operacao);
}

// Works in two steps because the CST is not an argument: the classification's own row names it,
// and only then can the CST's row be looked up. The first miss ends the check, so the message
// names one missing row at a time.
std::string TCalculoIBSCBSCTe::ForaDasTabelas(const std::string& classificacao) {
  const std::string classe = vx::Trim(classificacao);
  if (classe.empty()) return {};
  tax::rt::TProvedorRegrasRT_ORM provedor;
  const std::string fim = std::string(" não está nas tabelas da Reforma Tributária: baixe-as em ") + kComandoTabelas +
                          ".";
  // A code the table does not hold comes back as an empty rule.
  const tax::TRegraClassTrib regra = provedor.ObterClassTrib(classe);
  if (vx::Trim(regra.CClassTrib).empty()) return "Classificação Tributária " + classe + fim;
  if (vx::Trim(provedor.ObterCST(regra.Cst).Cst).empty())
    return "CST " + vx::Trim(regra.Cst) + " da Classificação Tributária " + classe + fim;
  return {};
}

// Gives 37 columns, as Calcular does: 1 CST, 8 main values, 3 groups of 5, 1 regular CST, 6
// regular values and 6 of the government purchase. Keep both in step, or a column left out here
// would keep the figure of an earlier calculation.
TColunasCTe TCalculoIBSCBSCTe::SemTabelas() {
  TColunasCTe c;
  c.emplace_back("ibscbs_cst", db::Value(std::string()));
  for (const char* p : kPrincipais) c.emplace_back(Coluna(p), db::Value());
  for (const char* g : kGrupos)
    for (const char* s : kColunasGrupo) c.emplace_back(Coluna(std::string(g) + s), db::Value());
  c.emplace_back(Coluna("gtribregular_cstreg"), db::Value(std::string()));
  for (const char* v : kTribRegular) c.emplace_back(Coluna(std::string("gtribregular_") + v), db::Value());
  for (const char* v : kCompraGov) c.emplace_back(Coluna(std::string("gtribcompragov_") + v), db::Value());
  return c;
}

TColunasCTe TCalculoIBSCBSCTe::Calcular(double valortotal, const std::string& classificacao) {
  const std::string classe = vx::Trim(classificacao);
  // Tested before the tables, since ForaDasTabelas also answers empty for a blank code and would
  // let it through to the engine.
  if (classe.empty()) return Limpar();
  if (!ForaDasTabelas(classe).empty()) return SemTabelas();
  // Shared with the engine and kept here, because the CST written below is read from the same
  // provider.
  auto provedor = std::make_shared<tax::rt::TProvedorRegrasRT_ORM>();
  const tax::TMotorFiscal motor(provedor);
  tax::TItemFiscal item;
  // A column goes to the engine at 4 decimals and comes back the same way.
  item.VProd = vx::Currency::FromDouble(valortotal);
  item.Reforma.CClassTrib = classe;
  item.Reforma.CClassTribReg.clear();
  // The reform taxes of a CT-e are those of a normal-regime issuer whatever the company's regime.
  const std::unique_ptr<tax::TResultadoFiscal> r = CalcularItem(motor, item, tax::rtNormal, tax::tiIBSCBS);

  TColunasCTe c;
  // Amounts and rates alike leave the engine as Currency and are stored as doubles.
  const auto moeda = [&c](const std::string& coluna, vx::Currency v) { c.emplace_back(coluna, db::Value(v.ToDouble())); };
  c.emplace_back("ibscbs_cst", db::Value(provedor->ObterClassTrib(classe).Cst));
  moeda(Coluna("vbc"), r->IBSUF.VBC);
  // The state and municipal parts together, without the CBS: 0.10 and 0.05 give 0.15.
  moeda(Coluna("vibs"), r->IBSUF.VTrib + r->IBSMun.VTrib);
  moeda(Coluna("gibsuf_pibs"), r->IBSUF.PAliq);
  moeda(Coluna("gibsuf_vibs"), r->IBSUF.VTrib);
  moeda(Coluna("gibsmun_pibs"), r->IBSMun.PAliq);
  moeda(Coluna("gibsmun_vibs"), r->IBSMun.VTrib);
  moeda(Coluna("gcbs_pcbs"), r->CBS.PAliq);
  moeda(Coluna("gcbs_vcbs"), r->CBS.VTrib);
  const tax::TResImpostoRT* grupos[] = {&r->IBSUF, &r->IBSMun, &r->CBS};
  for (int i = 0; i < 3; ++i) {
    const std::string g = Coluna(kGrupos[i]);
    moeda(g + "_gred_predaliq", grupos[i]->PRedAliq);
    moeda(g + "_gred_paliqefet", grupos[i]->PAliqEfet);
    moeda(g + "_gdif_pdif", grupos[i]->PDif);
    moeda(g + "_gdif_vdif", grupos[i]->VDif);
    // Not taken from the engine's result; the returned amount is written as 0 for each group.
    c.emplace_back(g + "_gdevtrib_vdevtrib", db::Value(0.0));
  }
  const tax::TResTribRegular& reg = r->TribRegular;
  const std::string regular = Coluna("gtribregular_");
  c.emplace_back(regular + "cstreg", db::Value(reg.Aplicavel ? reg.CstReg : std::string()));
  const vx::Currency valores[] = {reg.PAliqEfetRegIBSUF, reg.VTribRegIBSUF, reg.PAliqEfetRegIBSMun,
                                  reg.VTribRegIBSMun,    reg.PAliqEfetRegCBS, reg.VTribRegCBS};
  for (int i = 0; i < 6; ++i) moeda(regular + kTribRegular[i], reg.Aplicavel ? valores[i] : vx::Currency());
  for (const char* v : kCompraGov) c.emplace_back(Coluna(std::string("gtribcompragov_") + v), db::Value(0.0));
  return c;
}

// Gives 25 columns at 0 or empty, where SemTabelas gives nulls: the 37 of Calcular less the 6
// regular-regime values and the 6 of the government purchase.
TColunasCTe TCalculoIBSCBSCTe::Limpar() {
  TColunasCTe c;
  c.emplace_back("ibscbs_cst", db::Value(std::string()));
  for (const char* p : kPrincipais) c.emplace_back(Coluna(p), db::Value(0.0));
  for (const char* g : kGrupos)
    for (const char* s : kColunasGrupo) c.emplace_back(Coluna(std::string(g) + s), db::Value(0.0));
  c.emplace_back(Coluna("gtribregular_cstreg"), db::Value(std::string()));
  return c;
}

}  // namespace cte::gestao
