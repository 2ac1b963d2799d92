/*
 * Computes the destination state's rate difference on a single or grossed-up base, applies the
 * destination share, then adds the FCP on that same base.
 */
#include "tax/TCalculoDIFAL.h"

#include "tax/MotorFiscalUtil.h"

namespace tax {

// For b = 1000, c = 120 and 18%: 8800000 / 8200 * 10000 is about raw 10731707, so 1073.17.
Currency TCalculoDIFAL::BaseDupla(Currency b, Currency c, Currency pInterna) {
  const double liquido = static_cast<double>(b.Raw() - c.Raw());
  const double divisor = 10000.0 - static_cast<double>(pInterna.Raw()) / 100.0;
  const double q = liquido / divisor;
  return Arredondar(ConverterRaw(q * 10000.0), 2);
}

void TCalculoDIFAL::Calcular(IContextoCalculo& Ctx) {
  if (!Ctx.Operacao().Interestadual || !Ctx.Destinatario().ConsumidorFinal || Ctx.Destinatario().Contribuinte) return;
  const TItemFiscal& item = Ctx.Item();
  const Currency pInter = item.ICMS.PICMSInterestadual;
  const Currency pInterna = item.ICMS.PICMSInternaDestino;

  Currency b = item.VProd + item.VSeg + item.VOutro - item.VDesc;
  if (item.FreteCompoeBase) b += item.VFrete;
  if (b.Raw() < 0) b = Currency{};
  const Currency c = AplicarAliquota(b, pInter);

  Currency d;
  // A rate of 100% would make the divisor in BaseDupla zero. On the figures above d is 193.17 -
  // 120 = 73.17, against 60.00 on a single base.
  if (item.DIFAL.BaseDupla && pInterna.Raw() > 0 && pInterna.Raw() < 100 * Currency::kScale) {
    b = BaseDupla(b, c, pInterna);
    d = AplicarAliquota(b, pInterna) - c;
  } else {
    d = AplicarAliquota(b, pInterna - pInter);
  }
  if (item.DIFAL.PPartilhaDestino.Raw() != 100 * Currency::kScale)
    d = ParcelaPercentual(d, item.DIFAL.PPartilhaDestino);
  // An internal rate below the interstate one gives a negative difference, which becomes zero.
  if (d.Raw() < 0) d = Currency{};

  TResDIFAL& r = Ctx.Resultado().DIFAL;
  r.VBCUFDest = b;
  r.PICMSUFDest = pInterna;
  r.PICMSInter = pInter;
  r.PPartilha = item.DIFAL.PPartilhaDestino;
  r.VICMSUFDest = d;
  r.VICMSUFRemet = Currency{};  // the origin state's part is never filled
  r.VFCPUFDest = AplicarAliquota(b, item.DIFAL.PFCPDestino);
}

}  // namespace tax
