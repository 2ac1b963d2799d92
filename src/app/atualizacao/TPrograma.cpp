/*
 * Turns the JSON text of an answer into a struct by walking the object's parallel name and value
 * lists once and converting the members it knows.
 */
#include "app/atualizacao/TPrograma.h"

#include <strings.h>

#include "framework/TJsonData.h"

namespace app {

std::optional<TPrograma> TPrograma::DoJson(std::string_view json) {
  // Checked before parsing, so an oversized text costs no parse; exactly 65536 bytes still pass.
  if (json.size() > 64 * 1024) return std::nullopt;
  vx::TJsonData doc;
  doc.Init(json);
  if (doc.Kind() != vx::TJsonTypeKind::jtkObject) return std::nullopt;
  TPrograma p;
  const auto& nomes = doc.Names();
  const auto& valores = doc.Values();
  // Unknown names are skipped. If a name occurs twice in the lists, the later value that converts
  // wins.
  for (std::size_t i = 0; i < nomes.size() && i < valores.size(); ++i) {
    const char* n = nomes[i].c_str();
    const auto& v = valores[i];
    try {
      if (strcasecmp(n, "codprogramas") == 0) p.codprogramas = v.ToInt32();
      else if (strcasecmp(n, "nomeprograma") == 0) p.nomeprograma = v.ToText();
      else if (strcasecmp(n, "obs") == 0) p.obs = v.ToText();
      else if (strcasecmp(n, "versao") == 0) p.versao = v.ToInt32();
      else if (strcasecmp(n, "projeto") == 0) p.projeto = v.ToText();
      else if (strcasecmp(n, "url") == 0) p.url = v.ToText();
      else if (strcasecmp(n, "nomeexe") == 0) p.nomeexe = v.ToText();
    } catch (const std::exception&) {
      // A member of the wrong kind keeps its empty value.
    }
  }
  return p;
}

}  // namespace app
