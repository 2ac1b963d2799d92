/*
 * Reads the installation's settings from the shell's ini file; each getter goes through Ler, which
 * builds its own IniFile, so no value is kept here between calls.
 */
#include "cte/management/core/TConfiguracaoInstalacao.h"

#include "app/shell/TShell.h"
#include "framework/TextoHelper.h"
#include "platform/ini/IniFile.h"
#include "print/core/TZORoDFeReport.h"

namespace cte::gestao {

namespace {
// The trim comes last and covers the stored text and the default alike.
std::string Ler(const char* chave, const char* padrao = "") {
  const platform::ini::IniFile ini(app::TShell::ArquivoIni());
  return vx::Trim(ini.ReadString(TConfiguracaoInstalacao::kSecao, chave, padrao));
}
}  // namespace

std::string TConfiguracaoInstalacao::RodapeDACTE() { return Ler("Sistema", print::TZORoDFeReport::SistemaPadrao); }

std::filesystem::path TConfiguracaoInstalacao::PastaServidorXml() { return Ler("PastaServidorXml"); }

std::filesystem::path TConfiguracaoInstalacao::PastaServidorLogo() { return Ler("PastaServidorLogo"); }

}  // namespace cte::gestao
