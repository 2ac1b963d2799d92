/*
 * Copies one INI section into a struct without checking it; the port stays text and is not judged
 * here.
 */
#include "app/contato/TConfiguracaoContato.h"

#include "app/shell/TShell.h"
#include "platform/ini/IniFile.h"

namespace app {

TConfiguracaoContato TConfiguracaoContato::Ler(const std::filesystem::path& arquivoIni) {
  const platform::ini::IniFile ini(arquivoIni);
  TConfiguracaoContato c;
  c.servidor = ini.ReadString("contato", "servidor");
  // This default overwrites the one in the struct, so a change to 587 as the default has to be
  // made in both places.
  c.porta = ini.ReadString("contato", "porta", "587");
  c.conta = ini.ReadString("contato", "conta");
  c.senha.Assign(ini.ReadString("contato", "senha"));
  c.destinatario1 = ini.ReadString("contato", "destinatario1");
  c.destinatario2 = ini.ReadString("contato", "destinatario2");
  c.destinatario3 = ini.ReadString("contato", "destinatario3");
  c.destinatario4 = ini.ReadString("contato", "destinatario4");
  c.ca = ini.ReadString("contato", "ca");
  return c;
}

TConfiguracaoContato TConfiguracaoContato::LerDoPrograma() { return Ler(TShell::ArquivoIni()); }

}  // namespace app
