/*
 * Hands out compiled XSD schemas from one process-wide map guarded by a mutex. Obter looks a file
 * up by path and modification time, compiles it on a miss and stores only a success, so a file
 * that failed is tried again on the next call. Callers share ownership of the schema with the map.
 */
#include "dfe/security/xmlsign/CacheSchemas.h"

#include <filesystem>
#include <map>
#include <mutex>

namespace dfe {

namespace fs = std::filesystem;

namespace {

struct Entrada {
  fs::file_time_type modificado;
  std::shared_ptr<xmlSchema> schema;
};

std::mutex g_mutex;
std::map<std::string, Entrada> g_cache;

struct LiberarParserCtxt {
  void operator()(xmlSchemaParserCtxt* c) const { xmlSchemaFreeParserCtxt(c); }
};

void Coletar(void* dados, xmlErrorPtr erro) {
  static_cast<std::vector<std::string>*>(dados)->push_back(CacheSchemas::DescreverErro(erro));
}

}  // namespace

std::string CacheSchemas::DescreverErro(const xmlError* erro) {
  if (!erro) return "";
  std::string r = " --> " + std::to_string(erro->code);
  if (erro->message) {
    std::string msg = erro->message;
    while (!msg.empty() && (msg.back() == '\n' || msg.back() == '\r')) msg.pop_back();
    r += " - " + msg;
  }
  return r;
}

CacheSchemas::Resultado CacheSchemas::Obter(const std::string& arquivo) {
  std::error_code ec;
  // Different spellings of one path end in the same key, so they share one entry.
  const fs::path caminho = fs::weakly_canonical(fs::absolute(arquivo, ec), ec);
  const std::string chave = caminho.string();
  const auto modificado = fs::last_write_time(caminho, ec);

  // Held through the compile as well: a second thread asking for the same file waits, then finds
  // the entry.
  std::lock_guard lock(g_mutex);
  if (auto it = g_cache.find(chave); it != g_cache.end() && it->second.modificado == modificado)
    return {it->second.schema, {}};

  Resultado r;
  std::unique_ptr<xmlSchemaParserCtxt, LiberarParserCtxt> ctxt(xmlSchemaNewParserCtxt(chave.c_str()));
  if (!ctxt) {
    r.semContexto = true;
    if (const xmlError* e = xmlGetLastError(); e && e->code != 0) r.erros.push_back(DescreverErro(e));
    return r;
  }
  xmlSchemaSetParserStructuredErrors(ctxt.get(), Coletar, &r.erros);
  xmlSchema* schema = xmlSchemaParse(ctxt.get());
  if (!schema) return r;
  // xmlSchemaFree runs when the last holder lets go, so replacing an entry or calling Limpar
  // leaves a running validation its schema.
  r.schema.reset(schema, xmlSchemaFree);
  r.erros.clear();  // warnings of a schema that compiled
  g_cache[chave] = {modificado, r.schema};
  return r;
}

void CacheSchemas::Limpar() {
  std::lock_guard lock(g_mutex);
  g_cache.clear();
}

}  // namespace dfe
