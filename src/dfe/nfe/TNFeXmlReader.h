#pragma once
// Reads the text of one NF-e file, an nfeProc (the note with its
// authorisation protocol) or a bare NFe, in the NF-e namespace. The text goes
// through the one hardened parser (no network, no DTD, libxml2's depth and
// size limits); only the fields of TNFe are read. Numbers must be in the
// schema's plain form (digits, an optional point and decimals: no sign,
// exponent, "inf" or "nan"). Raises EZORoNFeException, in Portuguese and
// naming the file, for an empty file, text that does not parse, a document
// that is not an NF-e and a value that is no number or date (naming the
// field). Whether the note may be used (model, authorisation, its key, its
// signature) is the caller's to judge: every note the schema accepts is read,
// and a note that carries a signature has it checked, the verdict kept in
// TNFe (see TConferenciaNFe).
#include <cstddef>
#include <string>
#include <string_view>

#include "dfe/nfe/TNFe.h"

namespace nfe {

class TNFeXmlReader {
 public:
  // An authorised NF-e stays far below this, even re-indented and with its
  // protocol; anything larger is not one and is not handed to the parser.
  static constexpr std::size_t kTamanhoMaximo = 16u * 1024u * 1024u;

  [[nodiscard]] static TNFe Ler(std::string_view xml, const std::string& arquivo);
};

}  // namespace nfe
