#pragma once
// CT-e trees written in code for the DACTE tests: one authorised road CT-e of model 57
// that each case changes where it needs.
#include <memory>
#include <string>

#include "cte/model/TCTe.h"

namespace fxtest {

constexpr int kNumeroCTe = 1234;

// An authorised (100) road CT-e in production, version 4.00, number 1234, series 1,
// issued 10/12/2026 14:35:20, with its QR code text.
std::unique_ptr<cte::TCTe> NovoCTe(int modelo = 57, int numero = kNumeroCTe, int tipoEmissao = 1);
// The key of the tree (Id without its prefix).
std::string Chave(const cte::TCTe& c);
// The QR code text of a key.
std::string TextoQr(const std::string& chave);

}  // namespace fxtest
