#include "tax/TMotorFiscalFactory.h"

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

std::string TMotorFiscalFactory::NormalizarCst(const std::string& Cst) {
  std::string c = Aparar(Cst);
  if (c.size() > 2) c = c.substr(c.size() - 2);
  return c;
}

std::unique_ptr<ITributoCalculavel> TMotorFiscalFactory::CriarCalculoICMS(const TItemFiscal& Item,
                                                                          TRegimeTributario Regime) {
  if (Regime == rtSimplesNacional) return std::make_unique<TCalculoICMSSN>();
  const std::string c = NormalizarCst(Item.ICMS.CstCsosn);
  if (c == "00") return std::make_unique<TCalculoICMS00>();
  if (c == "02") return std::make_unique<TCalculoICMSMono02>();
  if (c == "15") return std::make_unique<TCalculoICMSMono15>();
  if (c == "53") return std::make_unique<TCalculoICMSMono53>();
  if (c == "61") return std::make_unique<TCalculoICMSMono61>();
  if (c == "10") return std::make_unique<TCalculoICMS10>();
  if (c == "20") return std::make_unique<TCalculoICMS20>();
  if (c == "30") return std::make_unique<TCalculoICMS30>();
  if (c == "40" || c == "41" || c == "50") return std::make_unique<TCalculoICMS40_50>();
  if (c == "51") return std::make_unique<TCalculoICMS51>();
  if (c == "60") return std::make_unique<TCalculoICMS60>();
  if (c == "70") return std::make_unique<TCalculoICMS70>();
  return std::make_unique<TCalculoICMS90>();
}

TMotorFiscalFactory::TListaCalculos TMotorFiscalFactory::CriarTributos(const TItemFiscal& Item,
                                                                       const TPerfilFiscal& Emitente,
                                                                       const TOperacaoFiscal& Operacao) {
  const TTributos t = Operacao.Tributos;
  TListaCalculos l;
  if (t.Contem(tiIPI)) l.push_back(std::make_unique<TCalculoIPI>());
  if (t.Contem(tiICMS)) l.push_back(CriarCalculoICMS(Item, Emitente.Regime));
  if (t.Contem(tiDIFAL)) l.push_back(std::make_unique<TCalculoDIFAL>());
  if (t.Contem(tiPISCOFINS)) l.push_back(std::make_unique<TCalculoPISCOFINS>());
  if (t.Contem(tiISS)) l.push_back(std::make_unique<TCalculoISS>());
  if (t.Contem(tiRetencoes)) l.push_back(std::make_unique<TCalculoRetencoes>());
  if (t.Contem(tiIS)) l.push_back(std::make_unique<TCalculoSeletivo>());
  if (t.Contem(tiIBSCBS)) {
    l.push_back(std::make_unique<TCalculoIBS>());
    l.push_back(std::make_unique<TCalculoCBS>());
    l.push_back(std::make_unique<TCalculoTribRegular>());
  }
  return l;
}

}  // namespace tax
