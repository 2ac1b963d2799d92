#pragma once
// One linear pass over outside XML before libxml2 parses it. libxml2 (2.9)
// checks each attribute of a start tag against all the tag's earlier ones and
// looks each prefix up through every namespace declaration in force, so one
// tag of a hundred thousand attributes costs minutes before any count of the
// parse (LeituraXml's nodes) is reached. This pass counts both as it walks
// the text and refuses the document past the bounds first.
//
// It reads the text as libxml2 will: in the encoding the first bytes or the
// XML declaration give (UTF-8, the single-byte encodings that keep ASCII
// where it is, UTF-16 either way round; any other is refused, as no document
// of this system uses one), with comments, CDATA sections, processing
// instructions and end tags passed over. Where the markup is not well formed
// libxml2 reads on from a place of its own; from the first such fault (and
// from a <!DOCTYPE) every "<" is taken as the start of a tag and no
// declaration is ever taken out of force, so that no tag libxml2 may read
// goes uncounted. Such a document is refused by libxml2 in any case.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::xml {

class VarreduraXml {
 public:
  struct Limites {
    // Attributes of one start tag, namespace declarations included.
    std::size_t atributos = 0;
    // Namespace declarations in force at one tag (its own and its
    // ancestors').
    std::size_t namespaces = 0;
  };

  struct Recusa {
    std::string motivo;  // Portuguese, with the line
    int linha = 0;
  };

  // Nothing when the text may go to libxml2.
  [[nodiscard]] static std::optional<Recusa> Verificar(std::string_view bytes, const Limites& limites);
};

}  // namespace platform::xml
