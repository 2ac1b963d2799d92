/*
 * Keeps the choice of certificate and passes each change on to the SSL facade. The setters share
 * one pattern: an equal value returns early, a new one is stored and then forwarded if the facade
 * exists. Without a facade the value is only stored here.
 */
#include "dfe/core/componente/TCertificadosConf.h"

#include <algorithm>
#include <cctype>

#include "dfe/core/componente/TConfiguracoes.h"
#include "dfe/security/TDFeSSL.h"
#include "dfe/util/Utf8.h"

namespace dfe {

void TCertificadosConf::SetURLPFX(const std::string& valor) {
  if (valor == FURLPFX) return;
  FURLPFX = valor;
  if (TDFeSSL* ssl = FConfiguracoes.SSL()) ssl->SetURLPFX(valor);
}

void TCertificadosConf::SetArquivoPFX(const std::string& valor) {
  if (valor == FArquivoPFX) return;
  FArquivoPFX = valor;
  if (TDFeSSL* ssl = FConfiguracoes.SSL()) ssl->SetArquivoPFX(valor);
}

void TCertificadosConf::SetDadosPFX(const std::string& valor) {
  if (valor == FDadosPFX) return;
  FDadosPFX = valor;
  if (TDFeSSL* ssl = FConfiguracoes.SSL()) ssl->SetDadosPFX(valor);
}

void TCertificadosConf::SetNumeroSerie(const std::string& valor) {
  // The comparison is with the stored form: after "ab 12" is stored as "AB12", giving "ab 12"
  // again passes this test and reaches the facade once more.
  if (valor == FNumeroSerie) return;
  std::string s;
  for (char c : valor)
    if (c != ' ') s += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  FNumeroSerie = utf8::Aparar(s);
  if (TDFeSSL* ssl = FConfiguracoes.SSL()) ssl->SetNumeroSerie(FNumeroSerie);
}

void TCertificadosConf::SetSenha(std::string_view valor) {
  if (FSenha.Equals(valor)) return;
  FSenha.Assign(valor);
  if (TDFeSSL* ssl = FConfiguracoes.SSL()) ssl->SetSenha(valor);
}

// Goes through the setters so that the values that differ also reach this object's own facade.
void TCertificadosConf::Assign(const TCertificadosConf& o) {
  SetURLPFX(o.FURLPFX);
  SetArquivoPFX(o.FArquivoPFX);
  SetDadosPFX(o.FDadosPFX);
  SetNumeroSerie(o.FNumeroSerie);
  SetSenha(o.FSenha.Reveal());
  VerificarValidade = o.VerificarValidade;
}

}  // namespace dfe
