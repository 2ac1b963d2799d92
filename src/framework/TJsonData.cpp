/*
 * Holds one JSON document as a kind, a count and two vectors: names and values side by side for an
 * object, values alone for an array. The count has to move in step with the vectors, because
 * lookups and ToJson loop by it. Parsing is left to TJsonParser. Nested documents sit inside the
 * values as variants, which is why freeing and assigning take special care.
 */
#include "framework/TJsonData.h"

#include <utility>

#include "framework/EJsonBrException.h"
#include "framework/JsonTexto.h"
#include "framework/TJsonParser.h"

namespace vx {

void TJsonData::LiberarValores(std::vector<TVariant>& valores) {
  // Nested documents are taken apart into one flat list before they go, so freeing
  // a deep document needs no stack per level: each document dies without children.
  std::vector<TVariant> pendentes;
  // For [[1, 2], 3] the 1 and 2 move to pendentes and the inner document is emptied, and only then
  // is the outer list cleared.
  const auto soltarFilhos = [&pendentes](std::vector<TVariant>& lista) {
    for (TVariant& v : lista)
      if (TJsonData* filho = v.Documento(); filho != nullptr && !filho->FValues.empty()) {
        for (TVariant& neto : filho->FValues) pendentes.push_back(std::move(neto));
        filho->FValues.clear();
      }
  };
  soltarFilhos(valores);
  valores.clear();
  while (!pendentes.empty()) {
    TVariant v = std::move(pendentes.back());
    pendentes.pop_back();
    if (TJsonData* doc = v.Documento(); doc != nullptr && !doc->FValues.empty()) {
      for (TVariant& filho : doc->FValues) pendentes.push_back(std::move(filho));
      doc->FValues.clear();
    }
  }
}

TJsonData::~TJsonData() { LiberarValores(FValues); }

TJsonData::TJsonData(const TJsonData&) = default;
TJsonData::TJsonData(TJsonData&&) noexcept = default;

TJsonData& TJsonData::operator=(const TJsonData& o) {
  // The copy is finished before anything here changes, so a copy that throws leaves the target as
  // it was.
  if (this != &o) *this = TJsonData(o);
  return *this;
}

TJsonData& TJsonData::operator=(TJsonData&& o) noexcept {
  if (this == &o) return *this;
  // The old values may hold o itself (a child moved up into its parent's place):
  // take o's content first, free the old values after.
  std::vector<TVariant> antigos = std::move(FValues);
  FVType = o.FVType;
  FVKind = o.FVKind;
  FVCount = o.FVCount;
  FNames = std::move(o.FNames);
  FValues = std::move(o.FValues);
  o.FValues.clear();
  // If o lived among the old values it is destroyed here, so nothing may read it afterwards.
  LiberarValores(antigos);
  return *this;
}

void TJsonData::Init() {
  FVType = TVariant::varJson;
  FVKind = TJsonTypeKind::jtkUndefined;
  FVCount = 0;
  FNames.clear();
  LiberarValores(FValues);
}

void TJsonData::Init(std::string_view AJson) {
  // The old content goes before the text is read, so AJson must not point into this document.
  Init();
  TJsonParser p(AJson);
  p.Brancos();
  // Only the four characters after the blanks are compared. Such a text counts as an object
  // without members, not as undefined.
  if (AJson.substr(p.FIndex, 4) == "null") {
    FVKind = TJsonTypeKind::jtkObject;
    return;
  }
  TJsonData doc;
  if (p.Documento(doc)) *this = std::move(doc);
  else Init();
}

void TJsonData::InitFrom(TDynamicArrayValue AValues) {
  Init();
  FVKind = TJsonTypeKind::jtkArray;
  FValues = std::move(AValues);
  FVCount = static_cast<int32_t>(FValues.size());
}

void TJsonData::Clear() { Init(); }

void TJsonData::AddNameValue(const std::string& AName, TVariant AValue) {
  if (FVKind == TJsonTypeKind::jtkArray) throw EJsonBrException("AddNameValue(" + AName + ") over array");
  // The first member turns an undefined document into an object. Duplicates are not checked: a
  // second "a" is stored too, and NameIndex finds the first.
  FVKind = TJsonTypeKind::jtkObject;
  FNames.push_back(AName);
  FValues.push_back(std::move(AValue));
  ++FVCount;
}

void TJsonData::AddValue(TVariant AValue) {
  if (FVKind == TJsonTypeKind::jtkObject) throw EJsonBrException("AddValue() over object");
  FVKind = TJsonTypeKind::jtkArray;
  FValues.push_back(std::move(AValue));
  ++FVCount;
}

bool TJsonData::FromJson(std::string_view AJson) {
  TJsonParser p(AJson);
  TJsonData doc;
  // Parsed into a separate document, so a text that fails leaves the current content alone, unlike
  // Init.
  if (!p.Documento(doc)) return false;
  *this = std::move(doc);
  return true;
}

int TJsonData::NameIndex(std::string_view AName) const {
  if (FVKind != TJsonTypeKind::jtkObject) return -1;
  for (int i = 0; i < FVCount; ++i)
    if (FNames[static_cast<size_t>(i)] == AName) return i;
  return -1;
}

std::string TJsonData::ToJson() const {
  switch (FVKind) {
    case TJsonTypeKind::jtkUndefined: return "null";
    case TJsonTypeKind::jtkArray: {
      std::string s = "[";
      for (int i = 0; i < FVCount; ++i) {
        if (i > 0) s += ", ";
        AppendValueToJson(s, FValues[static_cast<size_t>(i)]);
      }
      return s + "]";
    }
    case TJsonTypeKind::jtkObject: {
      std::string s = "{";
      for (int i = 0; i < FVCount; ++i) {
        if (i > 0) s += ", ";
        AppendStringToJson(s, FNames[static_cast<size_t>(i)]);
        s += ':';
        AppendValueToJson(s, FValues[static_cast<size_t>(i)]);
      }
      return s + "}";
    }
  }
  return "null";
}

TVariant* TJsonData::Value(std::string_view AName) {
  int i = NameIndex(AName);
  // Points into FValues, so adding a member can invalidate it.
  return i < 0 ? nullptr : &FValues[static_cast<size_t>(i)];
}

void TJsonData::SetValue(const std::string& AName, TVariant AValue) {
  if (AName.empty()) throw EJsonBrException("Unexpected Value['']");
  // On an array Value finds nothing, and AddNameValue then raises its error.
  if (TVariant* v = Value(AName)) *v = std::move(AValue);
  else AddNameValue(AName, std::move(AValue));
}

TJsonObjetoLido JsonLerMembros(std::string_view AJson, std::vector<TJsonMembro>& membros, size_t& n) {
  TJsonParser p(AJson);
  return p.ObjetoPlano(membros, n);
}

bool JsonParseValor(std::string_view AJson, TVariant& out) {
  TJsonParser p(AJson);
  return p.Valor(out);
}

int JsonCount(const TVariant& v) {
  const TJsonData* d = v.Documento();
  return d ? d->Count() : 0;
}

void JsonSetByName(TVariant& v, const std::string& AName, TVariant AValue) {
  TJsonData* d = v.Documento();
  if (d == nullptr) throw EJsonBrException("Unexpected Value[] access");
  d->SetValue(AName, std::move(AValue));
}

}  // namespace vx
