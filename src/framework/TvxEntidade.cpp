/*
 * Gives an entity, and a list of entities, three outward forms: JSON text, gzip packed as Base64,
 * and a dated file. JSON is the common core, since packing and saving start from ToJSON and the
 * entity's readers all end in Parse. The functions in lista_detail do the same for lists through
 * IvxListaEntidades, so the list template needs no copy of them per class.
 */
#include "framework/TvxEntidade.h"

#include "framework/ArquivoDatado.h"
#include "framework/TJsonBr.h"
#include "framework/TJsonBrObject.h"
#include "framework/TextoHelper.h"
#include "framework/TvxEntidadeLista.h"

namespace vx {

std::string TvxEntidade::ToJSON() const { return TJsonBr::ObjectToJsonString(this, false); }

void TvxEntidade::Parse(const std::string& psJSON) { TJsonBr::JsonToObject(psJSON, this); }

std::string TvxEntidade::ToGzip() const { return TextToGzipBase64(ToJSON()); }

void TvxEntidade::ParseGzip(const std::string& vGzip) {
  std::string texto = GzipBase64ToText(vGzip);
  if (!Trim(texto).empty()) Parse(texto);
}

std::string TvxEntidade::SaveToFile(const std::string& Nome) const { return ArquivoDatado::Grava(Nome, ToJSON()); }

void TvxEntidade::LoadFromFile(const std::string& aFileName) { Parse(ArquivoDatado::Le(aFileName)); }

namespace lista_detail {

std::string ToJSON(const IvxListaEntidades& lista) {
  // The list form separates elements with a bare ","; the serialiser's own
  // list text uses ", ". Both read back the same.
  std::string s = "[";
  // An empty list gives "[]"; two entities give "[{...},{...}]".
  for (size_t i = 0; i < lista.Count(); ++i) {
    if (i > 0) s.push_back(',');
    s += TJsonBr::ObjectToJsonString(lista.Item(i), false);
  }
  return s + "]";
}

std::string ToGzip(const IvxListaEntidades& lista) { return TextToGzipBase64(ToJSON(lista)); }

std::string SaveToFile(const IvxListaEntidades& lista, const std::string& nome) {
  return ArquivoDatado::Grava(nome, ToJSON(lista));
}

bool ParseJson(const std::string& json, IvxListaEntidades& lista) {
  if (!TJsonBrObject::JsonToList(&lista, json)) {
    // Drops whatever was added before the failure, so a caller never sees a half-filled list.
    lista.Limpa();
    return false;
  }
  return true;
}

std::string LeArquivo(const std::string& aFileName) { return ArquivoDatado::Le(aFileName); }

}  // namespace lista_detail
}  // namespace vx
