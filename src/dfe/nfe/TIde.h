#pragma once
// Identification of an NF-e, as far as this program reads it.
#include <cstdint>
#include <string>

#include "platform/types/TDateTime.h"

namespace nfe {

class TIde {
 public:
  // The issuer's state code (cUF); 0 when absent.
  int32_t cUF = 0;
  // The numeric code of the key (cNF) as written, eight digits; empty when absent.
  std::string cNF;
  // mod: 55 (NF-e) or 65 (NFC-e).
  int32_t modelo = 0;
  int32_t serie = 0;
  int32_t nNF = 0;
  // Emission as written in the file: dhEmi of the current layouts (its offset
  // dropped, the wall-clock time kept), dEmi (a day) of the older ones.
  vx::TDateTime dEmi;
  // The emission form (tpEmis, 1 to 9); 0 when absent.
  int32_t tpEmis = 0;
};

}  // namespace nfe
