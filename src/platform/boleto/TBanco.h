#pragma once
// The bank the component works for: its kind (which rules and layouts apply), the
// number and check digit as the bank register holds them, and the layout versions of
// the remittance's file and lot (0: the version this bank's rules write by default).
#include "platform/boleto/TiposBoleto.h"

namespace platform::boleto {

struct TBanco {
  TTipoCobranca TipoCobranca = TTipoCobranca::cobNenhum;
  int Numero = 0;
  int Digito = 0;
  int LayoutVersaoArquivo = 0;
  int LayoutVersaoLote = 0;
};

}  // namespace platform::boleto
