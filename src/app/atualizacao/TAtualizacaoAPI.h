#pragma once
// Keeping the program current through its separate updater program,
// FretixAtualizacao, beside the executable. The login asks the update service
// whether a newer version of the program exists and then runs the updater
// step: a missing, outdated or old updater is first downloaded (on a worker
// thread, into a private folder of its own) as a signed ZIP archive, checked,
// unpacked safely and installed; the updater is started directly, without a
// shell, from the very file whose detached signature (FretixAtualizacao.sig,
// from the archive) was just checked.
//
// The key that checks archives and updater is read before anything is
// downloaded, from the configured chavepublica (default atualizacao.pem among
// the program's files), and no archive may replace it. The version recorded
// at an install is the one the signed archive carries (kArquivoVersao), never
// the service's answer; an archive older than the installed updater is
// refused. Once an updater was installed, it is started without another
// download in the same run.
//
// Every failure counts as "no update" and goes to the error log without being
// shown; the service's password never reaches the log.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/atualizacao/TPrograma.h"

namespace app {

class TAtualizacaoAPI {
 public:
  static constexpr const char* kAtualizador = "FretixAtualizacao";
  // The archive's entry holding the updater's version, in decimal; it is
  // installed beside the updater and read back by VersaoInstalada.
  static constexpr const char* kArquivoVersao = "FretixAtualizacao.versao";
  // Updaters below this major version are replaced once per run.
  static constexpr int kVersaoMinimaAtualizador = 20;

  // The service's record of a program; nullopt on any failure, a status other
  // than 200 or an empty body.
  [[nodiscard]] static std::optional<TPrograma> ConsultaVersao(const std::string& nome);
  // Whether the service knows a newer version of this program.
  [[nodiscard]] static bool TemAtualizacao();
  // Downloads the updater when needed, else starts it.
  static void ExecutarAtualizador();
  static constexpr const char* kSemEndereco =
      "Endereço de atualização não configurado (arquivo.ini, seção atualizacao, chave endereco).";
  static constexpr const char* kEnderecoSemHttps =
      "Endereço de atualização sem https (arquivo.ini, seção atualizacao, chave endereco).";
  // The main menu's "Download Atualizador": ExecutarAtualizador, except that
  // without an update service address, or with one that is not https, it
  // says so (kSemEndereco, kEnderecoSemHttps: shown and logged) instead.
  static void DownloadAtualizador();
  // Reads the key, then starts the updater's download (from the service's
  // record when endereco is empty); true when a download was started.
  static bool BaixarAtualizador(const std::string& endereco);
  // Installs a downloaded archive (its signature beside it, + ".sig"),
  // checked with chave (PEM text): verified, unpacked into a fresh private
  // folder, the updater in it verified, its version read, then moved into the
  // program's folder; the old updater stays in place on any failure.
  [[nodiscard]] static bool InstalarAtualizador(const std::filesystem::path& arquivo, const std::string& chave);
  // The installed updater's recorded version; 0 when none.
  [[nodiscard]] static int VersaoInstalada();
  // The text of the configured public key; nullopt (logged) when it cannot be read.
  [[nodiscard]] static std::optional<std::string> LerChave();
  // Moves a file aside as file_FretixAtualizacao_<versao> (then _1 .. _999);
  // the new path, or empty when none was free.
  static std::filesystem::path RenomearArquivoAntigo(const std::filesystem::path& arquivo, int versao);

  // How a finished download reaches the UI thread; by default it waits in a
  // queue that AguardarDownload runs.
  static std::function<void(std::function<void()>)> ExecutarNaPrincipal;
  // How the checked updater is started: the open file that was checked
  // (read-only) and its path (tests record instead).
  static std::function<bool(int descritor, const std::filesystem::path&)> IniciarPrograma;
  // Waits for a running download and runs what it left for the UI thread.
  static void AguardarDownload();
  // Stops a running download and forgets this run's state.
  static void Reiniciar();
  // The updater's path in the program's folder.
  [[nodiscard]] static std::filesystem::path CaminhoAtualizador();
};

}  // namespace app
