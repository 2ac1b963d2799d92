#include "app/shell/TCopiaSeguranca.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>

#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TLogErro.h"
#include "app/shell/TProcesso.h"
#include "app/shell/TRelogio.h"
#include "app/shell/TSegredosAmbiente.h"
#include "app/shell/TShell.h"
#include "app/shell/TUteis.h"
#include "platform/db/Connection.h"
#include "platform/files/PastaTemporaria.h"

namespace app {

namespace db = platform::db;
namespace fs = std::filesystem;

namespace {

constexpr const char* kSuporte = ", Entre em contato com o Suporte!";

// The major version of "pg_dump (PostgreSQL) 15.4 (Debian 15.4-2)": the
// number after the first ") ".
int VersaoDe(const fs::path& pgDump) {
  const auto r = TProcesso::Executar(pgDump.string(), {"--version"});
  if (r.codigoSaida != 0) return 0;
  for (std::size_t p = r.saida.find(") "); p != std::string::npos; p = r.saida.find(") ", p + 1)) {
    int versao = 0;
    const char* inicio = r.saida.data() + p + 2;
    const auto [fim, erro] = std::from_chars(inicio, r.saida.data() + r.saida.size(), versao);
    if (erro == std::errc() && fim != inicio) return versao;
  }
  return 0;
}

// A value of a libpq connection string: quoted, so no text of it (a database
// named "host=... port=...") becomes a keyword of its own.
std::string ValorConexao(const std::string& valor) {
  std::string texto = "'";
  for (const char c : valor) {
    if (c == '\\' || c == '\'') texto += '\\';
    texto += c;
  }
  return texto + "'";
}

// A field of a libpq password file, with its separators escaped.
std::string CampoSenhas(const std::string& valor) {
  std::string texto;
  for (const char c : valor) {
    if (c == '\\' || c == ':') texto += '\\';
    texto += c;
  }
  return texto;
}

// A folder of this user only for pg_dump's password file, removed with it when
// the backup ends: the password never stands in pg_dump's command line, and
// the file names the one server, port and role it is for.
class PastaSenha {
 public:
  // Writes the one line and answers its path; the file is the owner's only.
  [[nodiscard]] fs::path Gravar(const std::string& linha) const {
    const fs::path arquivo = pasta_.Caminho() / "pgpass";
    const int fd = ::open(arquivo.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error(arquivo.string() + ": " + std::strerror(errno));
    const std::string texto = linha + "\n";
    const ssize_t n = ::write(fd, texto.data(), texto.size());
    const bool ok = n == static_cast<ssize_t>(texto.size());
    ::close(fd);
    if (!ok) throw std::runtime_error(arquivo.string() + ": escrita incompleta");
    return arquivo;
  }

 private:
  platform::files::PastaTemporaria pasta_{"fretixcte-backup."};
};

}  // namespace

std::optional<TCopiaSeguranca::PgDump> TCopiaSeguranca::LocalizarPgDump() {
  if (const char* fixo = std::getenv("FX_PG_DUMP"); fixo != nullptr && *fixo != '\0') {
    const int v = VersaoDe(fixo);
    if (v > 0) return PgDump{fixo, v};
    return std::nullopt;
  }
  std::optional<PgDump> melhor;
  std::error_code ec;
  for (const auto& pasta : fs::directory_iterator("/usr/lib/postgresql", ec)) {
    const fs::path candidato = pasta.path() / "bin" / "pg_dump";
    if (!fs::is_regular_file(candidato, ec)) continue;
    const int v = VersaoDe(candidato);
    if (v > 0 && (!melhor || v > melhor->versao)) melhor = PgDump{candidato, v};
  }
  return melhor;
}

std::string TCopiaSeguranca::NomeArquivo(const std::string& razaoSocial, vx::TDateTime momento) {
  const auto p = momento.Parts();
  char quando[32];
  std::snprintf(quando, sizeof quando, "_%02d-%02d-%04d_%02d-%02d-%02d", p.day, p.month, p.year, p.hour, p.minute,
                p.second);
  return TUteis::NomeArquivoSeguro(razaoSocial) + quando + ".sql";
}

TCopiaSeguranca::Resultado TCopiaSeguranca::Executar(db::Connection& conexao, const db::ConnectionParams& parametros,
                                                     const std::string& razaoSocial, int codUsuario, IAlerta& alerta) {
  Resultado r;
  auto mostrar = [&](const std::string& texto) {
    r.mensagem = texto;
    (void)alerta.Alerta(texto, TTipoAlerta::TAPressioneESC);
  };

  // In place of a folder of client files beside the program: Debian's client,
  // new enough to read this server (an older pg_dump refuses a newer server).
  const auto pgDump = LocalizarPgDump();
  const int servidor = std::atoi(conexao.ExecuteRaw("show server_version_num").field(0, 0).AsText().c_str()) / 10000;
  if (!pgDump || pgDump->versao < servidor) {
    mostrar("Problemas com Aquivos Necessários para o Backup, Entre em contato URGENTE com o Suporte!");
    return r;
  }

  fs::path pasta;
  try {
    pasta = TShell::SubpastaDados(kPastaBackup);
  } catch (const std::exception&) {
    mostrar(std::string("Erro! Não foi possível criar a pasta BACKUP") + kSuporte);
    return r;
  }
  std::error_code ec;
  const std::string nome = NomeArquivo(razaoSocial, TRelogio::Agora());  // computed once: dumped and measured under it
  const fs::path arquivo = pasta / nome;
  const auto p = TRelogio::Agora().Parts();
  char hora[16];
  std::snprintf(hora, sizeof hora, "%02d-%02d-%02d", p.hour, p.minute, p.second);

  alerta.CopiaSegurancaInicio();
  alerta.ProcessarEventos();
  const std::string host = parametros.host.empty() ? conexao.host() : parametros.host;
  const int porta = parametros.port > 0 ? parametros.port : conexao.port();
  const std::string usuario = parametros.user.empty() ? conexao.user() : parametros.user;
  // Every part of the connection in one string of quoted values: the
  // database's name is only ever a name.
  std::string conexaoDump = "host=" + ValorConexao(host) + " port=" + ValorConexao(std::to_string(porta)) +
                            " user=" + ValorConexao(usuario) + " dbname=" + ValorConexao(conexao.database()) +
                            " connect_timeout=" + ValorConexao(std::to_string(parametros.connectTimeoutSeconds));
  // The addresses the program's own connection was judged and made on.
  if (!parametros.hostaddr.empty()) conexaoDump += " hostaddr=" + ValorConexao(parametros.hostaddr);
  if (!parametros.sslmode.empty()) conexaoDump += " sslmode=" + ValorConexao(parametros.sslmode);
  if (!parametros.sslrootcert.empty()) conexaoDump += " sslrootcert=" + ValorConexao(parametros.sslrootcert);
  TProcesso::Resultado execucao;
  try {
    const PastaSenha senhas;
    // The child inherits no password (TProcesso); it gets the connection's
    // in a file of its own: the parameters', else the variable libpq took it
    // from; without either, the password file this process's libpq reads.
    std::map<std::string, std::string> ambiente;
    std::string senha = parametros.password;
    if (senha.empty())
      if (const auto variavel = TSegredosAmbiente::Segredo("PGPASSWORD")) senha = variavel->Reveal();
    if (senha.empty()) {
      if (const char* arquivoSenhas = std::getenv("PGPASSFILE"); arquivoSenhas != nullptr && *arquivoSenhas != '\0')
        ambiente["PGPASSFILE"] = arquivoSenhas;
    } else {
      const std::string servidor = host.empty() || host.front() == '/' ? "*" : CampoSenhas(host);
      ambiente["PGPASSFILE"] =
          senhas.Gravar(servidor + ":" + std::to_string(porta) + ":*:" + CampoSenhas(usuario) + ":" + CampoSenhas(senha))
              .string();
    }
    execucao = TProcesso::Executar(
        pgDump->caminho.string(),
        {"--format", "c", "--no-password", "--file", arquivo.string(), "--dbname", conexaoDump}, ambiente);
  } catch (const std::exception& e) {
    execucao.erro = e.what();
  }
  alerta.CopiaSegurancaFim();

  const auto tamanho = fs::file_size(arquivo, ec);
  if (!execucao.iniciado || execucao.codigoSaida != 0 || ec || tamanho <= kTamanhoMinimo) {
    // A dump cut short would pass for a backup: nothing is kept.
    fs::remove(arquivo, ec);
    try {
      TLogErro::GravaLog("CopiaSeguranca", {}, "EfetuaCopiaSeguranca",
                         "pg_dump " + std::string(execucao.iniciado ? "saiu com " + std::to_string(execucao.codigoSaida)
                                                                    : "não iniciou: " + execucao.erro) +
                             "\r\n" + execucao.saida,
                         false, false);
    } catch (...) {
    }
    mostrar(std::string("Ocorreu um erro ao efetuar a Cópia de Segurança") + kSuporte);
    return r;
  }
  r.arquivo = arquivo;
  mostrar("Cópia Concluída com Sucesso em " + pasta.string() + "/");

  try {
    (void)conexao.Execute("update configuracao set horabackup = :hora", {{"hora", std::string(hora)}});
  } catch (const std::exception&) {
    mostrar(std::string("Erro! Gravar hora do Backup na Configuração") + kSuporte);
    return r;
  }

  if (alerta.Alerta("Deseja salvar essa cópia em outro local?", TTipoAlerta::TASimNao)) {
    try {
      std::string destino = alerta.EscolherArquivoSalvar("Cópia de Segurança", nome);
      for (int tentativa = 1; (destino.empty() || destino == nome) && tentativa <= 3; ++tentativa) {
        (void)alerta.Alerta("Selecione local válido para salvar a cópia. Tentativa " + std::to_string(tentativa) + " De 3",
                            TTipoAlerta::TAPressioneESC);
        destino = alerta.EscolherArquivoSalvar("Cópia de Segurança", nome);
      }
      if (!destino.empty() && destino != nome) {
        fs::copy_file(arquivo, destino, fs::copy_options::overwrite_existing);
        mostrar("Processo finalizado. Verifique se sua cópia foi realizada corretamente.");
      }
    } catch (const std::exception&) {
      mostrar(std::string("Erro! Problemas ao salvar o Backup em outro lugar") + kSuporte);
      return r;
    }
  }
  (void)conexao.Execute("insert into copiadeseguranca (CODUSUARIOLOGADO, MODULO) values (:CODUSUARIOLOGADO, :MODULO)",
                        {{"CODUSUARIOLOGADO", codUsuario > 0 ? db::Value(codUsuario) : db::Value()},
                         {"MODULO", "RETAGUARDA"}});
  r.concluido = true;
  return r;
}

void TCopiaSeguranca::EfetuaCopiaSeguranca() {
  auto& principal = TConexaoPrincipal::Instancia();
  auto& emitente = principal.TabEmitente();
  if (emitente.Active()) emitente.Refresh();
  else emitente.Open();
  const std::string razao = emitente.IsEmpty() ? std::string() : emitente.FieldByName("razaosocial").AsString();
  (void)Executar(principal.GetConn(), principal.Parametros(), razao, principal.FuncionarioLogado().codfuncionario,
                 TShell::Alerta());
}

}  // namespace app
