/*
 * Saves and fetches the serial through TArquivoConfigCTe, deriving the key from the current issuer
 * row on every call, so both address the same entry while that issuer stays loaded.
 */
#include "cte/management/core/TFuncoesModuloCTE.h"

#include "app/shell/TConexaoPrincipal.h"
#include "cte/management/core/TArquivoConfigCTe.h"

namespace cte::gestao {

namespace {
// The issuer of the main connection, its CNPJ/CPF without ".", "-" and "/".
std::string ChaveEmitente() {
  auto& emitente = app::TConexaoPrincipal::Instancia().TabEmitente();
  // With no issuer loaded the key is empty, and both callers still pass it on.
  if (!emitente.Active() || emitente.IsEmpty()) return {};
  return TArquivoConfigCTe::ChaveModulo(emitente.FieldByName("cnpjcpf").AsString());
}
}  // namespace

void TFuncoesModuloCTE::GravarNumeroSerieCertificado(const std::string& serial) {
  TArquivoConfigCTe::GravarNumeroSerie(ChaveEmitente(), serial);
}

std::string TFuncoesModuloCTE::LerNumeroSerieCertificado() {
  return TArquivoConfigCTe::LerNumeroSerie(ChaveEmitente());
}

}  // namespace cte::gestao
