/*
 * Keeps a name, a type and one variant and answers the IvxCampo interface from them; a variant
 * without a value comes out as Null.
 */
#pragma once
// An in-memory result column for the transfer tests.
#include <string>

#include "framework/IvxCampo.h"

class CampoMemoria : public vx::IvxCampo {
 public:
  CampoMemoria(std::string nome, vx::TFieldType tipo, vx::TVariant valor)
      : nome_(std::move(nome)), tipo_(tipo), valor_(std::move(valor)) {}
  std::string Nome() const override { return nome_; }
  vx::TFieldType VxTipo() const override { return tipo_; }
  bool IsNull() const override { return !valor_.HasValue(); }
  // The constructor stores its variant as given, so one without a value is turned into Null here.
  vx::TVariant AsVariant() const override { return valor_.HasValue() ? valor_ : vx::TVariant::Null(); }
  void SetVariant(const vx::TVariant& v) override { valor_ = v.HasValue() ? v : vx::TVariant::Null(); }

 private:
  std::string nome_;
  vx::TFieldType tipo_;
  vx::TVariant valor_;
};
