#pragma once
// One member of an object as read for filling an entity directly, without a
// document (JsonLerMembros): texts are views into the text read, or into the
// member's own buffer when they had escapes.
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/TVariant.h"

namespace vx {

struct TJsonMembro {
  enum TTipoValor : uint8_t { tvNulo, tvLogico, tvInteiro, tvReal, tvTexto, tvDocumento };
  std::string_view Nome;
  TTipoValor Tipo = tvNulo;
  bool Logico = false;
  int64_t Inteiro = 0;
  double Real = 0;
  std::string_view Texto;
  TVariant Documento;  // tvDocumento: the nested object or array
  std::string BufferNome, BufferTexto;

  TJsonMembro() = default;
  // A view into the member's own buffer follows the buffer: when the list of
  // members grows its elements are moved, and a short buffer lives inside the
  // element itself, so a view left alone would point into the old element.
  TJsonMembro(const TJsonMembro& o);
  TJsonMembro(TJsonMembro&& o) noexcept;
  TJsonMembro& operator=(const TJsonMembro& o);
  TJsonMembro& operator=(TJsonMembro&& o) noexcept;
  ~TJsonMembro() = default;

  // The value as a document holds it.
  [[nodiscard]] TVariant ComoVariant() const;
};

}  // namespace vx
