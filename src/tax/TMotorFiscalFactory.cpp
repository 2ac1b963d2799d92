/*
 * Turns an item, the issuer's regime and the operation's set of taxes into an ordered list of
 * calculator kinds. Selecionar builds that list without creating calculators, as pointers to
 * static descriptors; the engine then runs the shared instances, while CriarTributos makes new
 * ones from the same selection. Both paths therefore agree on choice and order. The ICMS slot is
 * the only one whose class depends on the item and the regime, and TipoICMS decides it.
 */
#include "tax/TMotorFiscalFactory.h"

#include <string_view>

#include "tax/MotorFiscalUtil.h"
#include "tax/TCalculoCBS.h"
#include "tax/TCalculoDIFAL.h"
#include "tax/TCalculoIBS.h"
#include "tax/TCalculoICMS00.h"
#include "tax/TCalculoICMS10.h"
#include "tax/TCalculoICMS20.h"
#include "tax/TCalculoICMS30.h"
#include "tax/TCalculoICMS40_50.h"
#include "tax/TCalculoICMS51.h"
#include "tax/TCalculoICMS60.h"
#include "tax/TCalculoICMS70.h"
#include "tax/TCalculoICMS90.h"
#include "tax/TCalculoICMSMono02.h"
#include "tax/TCalculoICMSMono15.h"
#include "tax/TCalculoICMSMono53.h"
#include "tax/TCalculoICMSMono61.h"
#include "tax/TCalculoICMSSN.h"
#include "tax/TCalculoIPI.h"
#include "tax/TCalculoISS.h"
#include "tax/TCalculoPISCOFINS.h"
#include "tax/TCalculoRetencoes.h"
#include "tax/TCalculoSeletivo.h"
#include "tax/TCalculoTribRegular.h"

namespace tax {

namespace {

template <class C>
const TMotorFiscalFactory::TTipoCalculo& Tipo() {
  // One descriptor per class C, built on first use and alive until the program ends, so TSelecao
  // may keep its address. The lambdas capture nothing, which lets them convert to the plain
  // function pointers of TTipoCalculo.
  static const TMotorFiscalFactory::TTipoCalculo t{
      []() -> ITributoCalculavel& {
        // Created on the first call, not with the descriptor; C++ guarantees a single
        // initialisation even when threads arrive together.
        static C instancia;
        return instancia;
      },
      []() -> std::unique_ptr<ITributoCalculavel> { return std::make_unique<C>(); }};
  return t;
}

// The last two characters of the code without its blanks (NormalizarCst without a copy).
std::string_view CstNormalizado(std::string_view c) {
  while (!c.empty() && static_cast<unsigned char>(c.front()) <= ' ') c.remove_prefix(1);
  while (!c.empty() && static_cast<unsigned char>(c.back()) <= ' ') c.remove_suffix(1);
  // A view into the caller's string, valid only while that string lives. " 060 " gives "60", "5"
  // stays "5", and blanks give an empty view.
  return c.size() > 2 ? c.substr(c.size() - 2) : c;
}

}  // namespace

std::string TMotorFiscalFactory::NormalizarCst(const std::string& Cst) { return std::string(CstNormalizado(Cst)); }

const TMotorFiscalFactory::TTipoCalculo& TMotorFiscalFactory::TipoICMS(const TItemFiscal& Item,
                                                                       TRegimeTributario Regime) {
  // Must come before the code is shortened: a three-digit CSOSN such as "102" would become "02"
  // and select TCalculoICMSMono02.
  if (Regime == rtSimplesNacional) return Tipo<TCalculoICMSSN>();
  const std::string_view c = CstNormalizado(Item.ICMS.CstCsosn);
  if (c == "00") return Tipo<TCalculoICMS00>();
  if (c == "02") return Tipo<TCalculoICMSMono02>();
  if (c == "15") return Tipo<TCalculoICMSMono15>();
  if (c == "53") return Tipo<TCalculoICMSMono53>();
  if (c == "61") return Tipo<TCalculoICMSMono61>();
  if (c == "10") return Tipo<TCalculoICMS10>();
  if (c == "20") return Tipo<TCalculoICMS20>();
  if (c == "30") return Tipo<TCalculoICMS30>();
  if (c == "40" || c == "41" || c == "50") return Tipo<TCalculoICMS40_50>();
  if (c == "51") return Tipo<TCalculoICMS51>();
  if (c == "60") return Tipo<TCalculoICMS60>();
  if (c == "70") return Tipo<TCalculoICMS70>();
  // Takes "90" and also every code not matched above, including an empty one; an unknown code
  // raises no error.
  return Tipo<TCalculoICMS90>();
}

std::unique_ptr<ITributoCalculavel> TMotorFiscalFactory::CriarCalculoICMS(const TItemFiscal& Item,
                                                                          TRegimeTributario Regime) {
  return TipoICMS(Item, Regime).Criar();
}

TMotorFiscalFactory::TSelecao TMotorFiscalFactory::Selecionar(const TItemFiscal& Item, const TPerfilFiscal& Emitente,
                                                              const TOperacaoFiscal& Operacao) {
  const TTributos t = Operacao.Tributos;
  TSelecao s;
  // Writes without a bounds check: seven single kinds plus the three of tiIBSCBS fill the 10
  // places exactly, so another kind needs a larger array.
  auto poe = [&s](const TTipoCalculo& tipo) { s.Tipos[s.N++] = &tipo; };
  if (t.Contem(tiIPI)) poe(Tipo<TCalculoIPI>());
  if (t.Contem(tiICMS)) poe(TipoICMS(Item, Emitente.Regime));
  if (t.Contem(tiDIFAL)) poe(Tipo<TCalculoDIFAL>());
  if (t.Contem(tiPISCOFINS)) poe(Tipo<TCalculoPISCOFINS>());
  if (t.Contem(tiISS)) poe(Tipo<TCalculoISS>());
  if (t.Contem(tiRetencoes)) poe(Tipo<TCalculoRetencoes>());
  if (t.Contem(tiIS)) poe(Tipo<TCalculoSeletivo>());
  // One flag adds three kinds: a run with only tiICMS and tiIBSCBS ends with N = 4.
  if (t.Contem(tiIBSCBS)) {
    poe(Tipo<TCalculoIBS>());
    poe(Tipo<TCalculoCBS>());
    poe(Tipo<TCalculoTribRegular>());
  }
  return s;
}

TMotorFiscalFactory::TListaCalculos TMotorFiscalFactory::CriarTributos(const TItemFiscal& Item,
                                                                       const TPerfilFiscal& Emitente,
                                                                       const TOperacaoFiscal& Operacao) {
  const TSelecao s = Selecionar(Item, Emitente, Operacao);
  TListaCalculos l;
  l.reserve(s.N);
  for (size_t i = 0; i < s.N; ++i) l.push_back(s.Tipos[i]->Criar());
  return l;
}

}  // namespace tax
