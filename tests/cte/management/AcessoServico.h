/*
 * Forwards calls to a TvxCTe and hands out references to what it holds, so a test can run one step
 * without a whole transmission. It keeps only a reference: the service must outlive it, and
 * whatever a call changes is changed in the service itself.
 */
#pragma once
// The tests' view of a CT-e service: its component and printer, and the shared
// steps the operations call, to check each one alone.
#include <memory>
#include <string>

#include "cte/management/core/TvxCTe.h"

namespace cte::gestao {

class TvxCTeAcesso {
 public:
  explicit TvxCTeAcesso(TvxCTe& s) : s_(s) {}
  cte::TZORoCTe& Componente() { return s_.FDM->ZORoCTe1(); }
  TDMvxCte& DM() { return *s_.FDM; }
  TCteConfiguracao& Config() { return *s_.FConfig; }
  const std::string& Modelo() const { return s_.FModelo; }
  void ConfigurarZORo(const std::string& modelo) { s_.ConfigurarZORo(modelo); }
  std::string ModeloDoCTe(const TCTE* cte) { return s_.ModeloDoCTe(cte); }
  std::unique_ptr<TCTE> CarregarCTe(int32_t cod) { return s_.CarregarCTe(cod); }
  std::string CaminhoXmlCTe(const std::string& chave) { return s_.CaminhoXmlCTe(chave); }
  void CarregarXmlCTe(const std::string& chave) { s_.CarregarXmlCTe(chave); }
  std::unique_ptr<TCteXml> ObterXmlCTe(int32_t cod) { return s_.ObterXmlCTe(cod); }
  void MarcarCancelada(const std::string& status) { s_.MarcarCancelada(status); }
  std::string CaminhoEventoCancelamento(const std::string& chave) { return s_.CaminhoEventoCancelamento(chave); }
  void ExibirStatus() { s_.ExibirStatusZORo(); }
  // Chooses the generator by what ModeloDoCTe answers: "67" goes to GerarCTeModelo67, and any
  // other answer, an empty one included, to GerarCTeModelo57.
  bool Gerar(TCTE& cte) { return s_.ModeloDoCTe(&cte) == "67" ? s_.GerarCTeModelo67(cte) : s_.GerarCTeModelo57(cte); }

 private:
  TvxCTe& s_;
};

}  // namespace cte::gestao
