/*
 * Loads one INI section into a plain struct; the file is read anew on each call, and LerDoPrograma
 * only supplies the shell's path to Ler.
 */
#include "app/atualizacao/TConfiguracaoAtualizacao.h"

#include "app/shell/TShell.h"
#include "platform/ini/IniFile.h"

namespace app {

TConfiguracaoAtualizacao TConfiguracaoAtualizacao::Ler(const std::filesystem::path& arquivoIni) {
  const platform::ini::IniFile ini(arquivoIni);
  TConfiguracaoAtualizacao c;
  c.endereco = ini.ReadString("atualizacao", "endereco");
  c.usuario = ini.ReadString("atualizacao", "usuario");
  c.senha.Assign(ini.ReadString("atualizacao", "senha"));
  const std::string chave = ini.ReadString("atualizacao", "chavepublica");
  // The key is a program file: it stays beside the executable, not with the settings.
  c.chavePublica = chave.empty() ? TShell::PastaPrograma() / "atualizacao.pem" : std::filesystem::path(chave);
  c.ca = ini.ReadString("atualizacao", "ca");
  const long long limite = ini.ReadInteger("atualizacao", "tempolimite", 10000);
  // A limit outside 100 to 600000 becomes the default, not the nearest bound: 50 gives 10000.
  // Testing before the cast keeps a huge value from being narrowed to int.
  c.tempoLimiteMs = limite >= 100 && limite <= 600000 ? static_cast<int>(limite) : 10000;
  return c;
}

TConfiguracaoAtualizacao TConfiguracaoAtualizacao::LerDoPrograma() {
  return Ler(TShell::ArquivoIni());
}

}  // namespace app
