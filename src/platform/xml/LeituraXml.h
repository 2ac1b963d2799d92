#pragma once
// Parses bytes from outside into a libxml2 document under one fixed set of
// rules, whatever libxml2's process-wide defaults say:
// - no network, no external subset, no entity substitution, no validation;
// - libxml2's own size and depth limits stay in force (never XML_PARSE_HUGE);
// - a document carrying a DTD (any <!DOCTYPE>, with or without an internal
//   subset) is refused when the parser meets it, before a declaration inside it
//   is read: documents of this system never carry one, and entity declarations
//   are how a few hundred bytes expand into gigabytes on reading;
// - a linear pass (VarreduraXml) refuses first a start tag of more
//   attributes, or more namespace declarations in force, than any document
//   of this system carries (libxml2 reads those in quadratic time);
// - the nodes a parse creates (elements, attributes, texts, comments ...) are
//   counted as they are made and the parse stops past a bound, so that what a
//   document costs in memory never depends on how small its markup is;
// - blanks are kept as text and names stay owned by their nodes (no
//   dictionary), so a node can outlive or change documents.
#include <libxml/tree.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace platform::xml {

struct LiberarDocumento {
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using DocumentoPtr = std::unique_ptr<xmlDoc, LiberarDocumento>;

class LeituraXml {
 public:
  // Why a parse gave no document: libxml2's error code, line and message, or
  // code 0 with a message of ours (DTD, size).
  struct Falha {
    int codigo = 0;
    int linha = 0;
    std::string mensagem;
  };

  static constexpr const char* kMensagemDtd = "Documento com DTD (<!DOCTYPE>) não é aceito";

  // Nodes one parse may create unless its caller knows better: above what any
  // fiscal document or reply holds within the readers' own 2 MiB cap (some
  // 100,000 for real content), and under 100 MB of memory with the document
  // layer's tree on top of libxml2's.
  static constexpr size_t kMaximoNos = 1u << 18;

  // Attributes of one start tag, namespace declarations included, and the
  // declarations in force at one tag: the official layouts carry a handful
  // of either on any element (a spreadsheet's root some ten declarations).
  static constexpr size_t kMaximoAtributos = 256;
  static constexpr size_t kMaximoNamespaces = 64;

  // The document, or null with falha filled. Never throws for bad input.
  [[nodiscard]] static DocumentoPtr Ler(std::string_view bytes, Falha& falha, size_t maximoNos = kMaximoNos);

  // The failure in Portuguese, for a clerk: libxml2's messages are English
  // and name its internals, so only its code and line are used ("marcação
  // aberta e não fechada (linha 3)"); a message of ours is returned as it is.
  [[nodiscard]] static std::string Descricao(const Falha& falha);
};

}  // namespace platform::xml
