#pragma once
// Compiled XSD schemas, kept for the life of the process: compiling the CT-e
// schema set costs about fifty validations, so each file is compiled once
// (again only when the file changes). Compiled schemas are read-only and are
// shared by concurrent validations, each with its own validation context.
#include <libxml/xmlschemas.h>

#include <memory>
#include <string>
#include <vector>

namespace dfe {

class CacheSchemas {
 public:
  struct Resultado {
    std::shared_ptr<xmlSchema> schema;  // null when the file did not compile
    std::vector<std::string> erros;     // " --> code - message" per error
    // The file could not even be opened for compiling (no parser context).
    bool semContexto = false;
  };
  static Resultado Obter(const std::string& arquivo);
  // Forgets every compiled schema.
  static void Limpar();
  // Formats one libxml2 error the way validation messages show it.
  static std::string DescreverErro(const xmlError* erro);
};

}  // namespace dfe
