/*
 * Obtains the session's certificate password and, if there is one, runs the table download through
 * a client configured from the program's ini file.
 */
#include "tax/forms/TAtualizacaoTabelasRT.h"

#include "app/kit/TFSelecionaCertificado.h"
#include "app/shell/TShell.h"
#include "platform/ini/IniFile.h"
#include "tax/rt/TRequestConformidadeFacil.h"

namespace tax::forms {

bool TAtualizacaoTabelasRT::AtualizarTabelasReforma(const std::string& serie, std::string& erro) {
  erro.clear();
  auto senha = app::kit::TFSelecionaCertificado::SenhaDaSessao();
  if (!senha) {
    erro = kSenhaCancelada;
    return false;
  }
  // The password is moved into the client, so senha must not be read afterwards.
  tax::rt::TRequestConformidadeFacil cliente(serie, {std::move(*senha)});
  cliente.LerConfiguracao(platform::ini::IniFile(app::TShell::ArquivoIni()));
  return cliente.AtualizarTabelasReforma(erro);
}

}  // namespace tax::forms
