/*
 * Gathers the database server's settings from the ini file, the environment and built-in defaults,
 * and turns them into connection parameters. Ler settles host and hostaddr first, because the TLS
 * mode is chosen from them; Parametros and AvisoTls then work only on the stored values.
 */
#include "app/shell/TConfiguracaoBanco.h"

#include <charconv>
#include <cstdlib>

#include "app/shell/TSegredosAmbiente.h"
#include "app/shell/TShell.h"
#include "platform/db/SslMode.h"
#include "platform/ini/IniFile.h"

namespace app {
namespace {

// A variable that is set but empty counts as unset.
std::string Env(const char* nome, const std::string& padrao) {
  const char* v = std::getenv(nome);
  return (v != nullptr && *v != '\0') ? std::string(v) : padrao;
}

// Text with trailing characters, such as "5433x", and numbers outside 1 to 65535, such as 0 or
// 70000, all give 5432.
int Porta(const std::string& texto) {
  int porta = 0;
  const auto fim = texto.data() + texto.size();
  const auto r = std::from_chars(texto.data(), fim, porta);
  return (r.ec == std::errc() && r.ptr == fim && porta > 0 && porta < 65536) ? porta : 5432;
}

}  // namespace

TConfiguracaoBanco TConfiguracaoBanco::Ler(const std::filesystem::path& arquivoIni) {
  const platform::ini::IniFile ini(arquivoIni);
  TConfiguracaoBanco c;
  // The key's presence decides, not its content: an empty value in the file still wins over the
  // variable and the default. A null variavel skips the environment.
  auto valor = [&](const char* secao, const char* chave, const char* variavel, const std::string& padrao) {
    if (ini.HasKey(secao, chave)) return ini.ReadString(secao, chave);
    return variavel != nullptr ? Env(variavel, padrao) : padrao;
  };
  c.host = valor("bd", "host", "PGHOST", c.host);
  // An empty host is this machine's socket, named here: left empty, libpq
  // would take PGHOST from the environment, a server the TLS choice below
  // never saw.
  if (c.host.empty()) c.host = kSocketLocal;
  // libpq connects to these addresses instead of host's: the TLS choice
  // below judges them too.
  c.hostaddr = valor("bd", "hostaddr", "PGHOSTADDR", "");
  c.nome = valor("bd", "nome", "PGDATABASE", c.nome);
  c.usuario = valor("bd", "usuario", nullptr, "");
  c.senha = valor("bd", "senha", nullptr, "");
  c.login = valor("dadosbanco", "login", "PGUSER", c.login);
  // An empty senha in the file also keeps PGPASSWORD from being read here.
  if (ini.HasKey("dadosbanco", "senha")) c.senhaBanco = ini.ReadString("dadosbanco", "senha");
  else if (const auto senha = TSegredosAmbiente::Segredo("PGPASSWORD")) c.senhaBanco = senha->Reveal();
  c.porta = Porta(valor("dadosbanco", "porta", "PGPORT", "5432"));
  // Must follow the host and hostaddr steps, since the default mode depends on their final values.
  c.sslmode = platform::db::SslMode::Choose(valor("dadosbanco", "sslmode", "PGSSLMODE", ""), c.host, c.hostaddr);
  c.sslrootcert = valor("dadosbanco", "sslrootcert", "PGSSLROOTCERT", "");
  // Only a path from the file is resolved against its folder: "ca.pem" beside /dados/arquivo.ini
  // becomes /dados/ca.pem. One from PGSSLROOTCERT stays as given.
  if (ini.HasKey("dadosbanco", "sslrootcert") && !c.sslrootcert.empty() &&
      std::filesystem::path(c.sslrootcert).is_relative())
    c.sslrootcert = (arquivoIni.parent_path() / c.sslrootcert).string();
  return c;
}

TConfiguracaoBanco TConfiguracaoBanco::LerDoPrograma() { return Ler(TShell::ArquivoIni()); }

platform::db::ConnectionParams TConfiguracaoBanco::Parametros(const std::string& banco) const {
  platform::db::ConnectionParams p;
  p.host = host;
  p.hostaddr = hostaddr;
  p.port = porta;
  p.user = login;
  p.password = senhaBanco;
  p.database = banco.empty() ? "postgres" : banco;
  p.sslmode = sslmode;
  p.sslrootcert = sslrootcert;
  return p;
}

// Silent for a local server or a verifying mode; otherwise the text shows the host, with hostaddr
// in parentheses when one is set.
std::string TConfiguracaoBanco::AvisoTls() const {
  if (platform::db::SslMode::IsLocal(host, hostaddr) || platform::db::SslMode::Verifies(sslmode)) return {};
  return "Conexão com o banco de dados em " + (hostaddr.empty() ? host : host + " (" + hostaddr + ")") +
         " sem TLS verificado (sslmode=" + sslmode + ").";
}

}  // namespace app
