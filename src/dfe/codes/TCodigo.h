#pragma once
// A coded field of a document: a member of its enumeration, or a code that the
// program's table does not know but the document's schema accepts. The tables
// trail the authorities' technical notes, and an authorised document must still
// open: such a code is held as the enumeration's "unknown" member together with
// the text as read, so that readers go on and writers put the same text back.
//
// It converts to and from the member, so comparisons, switches and plain
// assignments read as with the bare enumeration; assigning a member forgets any
// kept text.
#include <string>
#include <string_view>
#include <utility>

namespace dfe {

template <class E>
class TCodigo {
 public:
  constexpr TCodigo() = default;
  constexpr TCodigo(E valor) : valor_(valor) {}  // NOLINT(google-explicit-constructor): reads as the member

  // The unknown member desconhecido carrying the code as read.
  [[nodiscard]] static TCodigo Desconhecido(E desconhecido, std::string_view texto) {
    TCodigo c(desconhecido);
    c.texto_ = std::string(texto);
    return c;
  }

  constexpr operator E() const { return valor_; }  // NOLINT(google-explicit-constructor)
  [[nodiscard]] constexpr E Valor() const { return valor_; }
  // True when the field holds a code outside the table.
  [[nodiscard]] bool Desconhecido() const { return !texto_.empty(); }
  // The code as read when unknown; empty otherwise.
  [[nodiscard]] const std::string& Texto() const { return texto_; }

 private:
  E valor_{};
  std::string texto_;
};

// What a reader reports for a code it kept as read.
[[nodiscard]] inline std::string AlertaCodigoDesconhecido(std::string_view campo, std::string_view codigo) {
  return std::string(campo) + ": código [" + std::string(codigo) + "] fora da tabela do programa, mantido como lido";
}

// The code to write: the kept text of an unknown code, else the table's code of
// the member through paraTexto.
template <class E, class F>
[[nodiscard]] std::string CodigoParaTexto(const TCodigo<E>& c, F&& paraTexto) {
  return c.Desconhecido() ? c.Texto() : std::forward<F>(paraTexto)(c.Valor());
}

}  // namespace dfe
