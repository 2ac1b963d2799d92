/*
 * Copies and moves a flat member so that its two text views keep pointing at live characters, and
 * turns it into a variant. Both constructors hand over to the assignments, which work out whether
 * each view lies in the source's own buffer and, if so, rebuild it at the same offset in the new
 * one. A view into the text read is copied as it stands, so that text must outlive the member and
 * its copies.
 */
#include "framework/TJsonMembro.h"

#include <functional>
#include <optional>
#include <utility>

namespace vx {

namespace {
// Where a view starts inside a buffer, or nothing when it views something else
// (the text read). std::less gives pointers into unrelated objects an order.
std::optional<size_t> InicioNoBuffer(std::string_view v, const std::string& buffer) {
  if (v.data() == nullptr || buffer.empty()) return std::nullopt;
  const std::less_equal<const char*> antes;
  // Both ends are tested: a view that starts inside the buffer but runs past it counts as foreign.
  if (!antes(buffer.data(), v.data()) || !antes(v.data() + v.size(), buffer.data() + buffer.size()))
    return std::nullopt;
  return static_cast<size_t>(v.data() - buffer.data());
}

std::string_view NoBuffer(std::string_view v, std::optional<size_t> inicio, const std::string& buffer) {
  return inicio ? std::string_view(buffer).substr(*inicio, v.size()) : v;
}
}  // namespace

TJsonMembro::TJsonMembro(const TJsonMembro& o) { *this = o; }

TJsonMembro::TJsonMembro(TJsonMembro&& o) noexcept { *this = std::move(o); }

TJsonMembro& TJsonMembro::operator=(const TJsonMembro& o) {
  if (this == &o) return *this;
  Tipo = o.Tipo;
  Logico = o.Logico;
  Inteiro = o.Inteiro;
  Real = o.Real;
  Documento = o.Documento;
  BufferNome = o.BufferNome;
  BufferTexto = o.BufferTexto;
  Nome = NoBuffer(o.Nome, InicioNoBuffer(o.Nome, o.BufferNome), BufferNome);
  Texto = NoBuffer(o.Texto, InicioNoBuffer(o.Texto, o.BufferTexto), BufferTexto);
  return *this;
}

TJsonMembro& TJsonMembro::operator=(TJsonMembro&& o) noexcept {
  if (this == &o) return *this;
  // The positions are taken before the buffers move.
  const std::optional<size_t> nome = InicioNoBuffer(o.Nome, o.BufferNome);
  const std::optional<size_t> texto = InicioNoBuffer(o.Texto, o.BufferTexto);
  Tipo = o.Tipo;
  Logico = o.Logico;
  Inteiro = o.Inteiro;
  Real = o.Real;
  Documento = std::move(o.Documento);
  BufferNome = std::move(o.BufferNome);
  BufferTexto = std::move(o.BufferTexto);
  Nome = NoBuffer(o.Nome, nome, BufferNome);
  Texto = NoBuffer(o.Texto, texto, BufferTexto);
  // The source gave its buffers away, so its views are cleared rather than left on characters it
  // no longer owns.
  o.Nome = {};
  o.Texto = {};
  return *this;
}

TVariant TJsonMembro::ComoVariant() const {
  switch (Tipo) {
    case tvNulo: return TVariant::Null();
    case tvLogico: return TVariant(Logico);
    case tvInteiro: return TVariant(Inteiro);
    case tvReal: return TVariant(Real);
    // Copies the characters, so the variant depends neither on the text read nor on the member's
    // buffer.
    case tvTexto: return TVariant(std::string(Texto));
    case tvDocumento: return Documento;
  }
  return TVariant();
}

}  // namespace vx
