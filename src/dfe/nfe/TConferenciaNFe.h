#pragma once
// Whether an NF-e is the document its access key names. The key repeats the
// note's state, year and month of emission, issuer, model, series, number,
// emission form and numeric code, closed by a modulo-11 check digit: a note
// whose key says otherwise carries another document's key, and whatever
// references that key (a CT-e) would name a note that is not this one.
#include <string>

#include "dfe/nfe/TNFe.h"

namespace nfe {

class TConferenciaNFe {
 public:
  // Why the note's own key (infNFe's Id) is not its own, or why its
  // signature does not hold, in Portuguese and naming the field that
  // differs; empty when the key agrees with ide and emit (cUF, the year and
  // month of the emission, CNPJ or CPF, mod, serie, nNF, and tpEmis and cNF
  // when the note carries them) and the signature, when there is one, holds.
  // The key must have the key's form with a right check digit; a key of
  // zeros names no document. A note without a signature passes on its key
  // alone.
  [[nodiscard]] static std::string Recusa(const TNFe& nota);
  // 44 characters, all digits but the issuer's twelve first, which may be
  // capital letters (a CNPJ of letters and digits), as the schema writes it.
  [[nodiscard]] static bool NaFormaDeChave(const std::string& chave);
};

}  // namespace nfe
