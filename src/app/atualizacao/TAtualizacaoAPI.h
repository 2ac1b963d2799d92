#pragma once
// Keeping the program current through its separate updater program,
// FretixAtualizacao, beside the executable. The login asks the update service
// whether a newer version of the program exists and then runs the updater
// step: a missing, outdated or old updater is first downloaded (on a worker
// thread) as a signed ZIP archive, checked, unpacked safely and installed; the
// updater is started directly, without a shell, and only when its detached
// signature (FretixAtualizacao.sig, from the archive) verifies. Its version is
// the one recorded at its install (FretixAtualizacao.versao), 0 when none.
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
  // The main menu's "Download Atualizador": ExecutarAtualizador, except that
  // without an update service address it says so (kSemEndereco, shown and
  // logged) instead of doing nothing.
  static void DownloadAtualizador();
  // Starts the updater's download (from the service's record when endereco is
  // empty; versao is then the record's); true when a download was started.
  static bool BaixarAtualizador(const std::string& endereco, int versao = 0);
  // Installs a downloaded archive (its signature beside it): verified, unpacked
  // into a fresh temporary folder, the updater in it verified, then moved into
  // the program's folder; the old updater stays in place on any failure.
  [[nodiscard]] static bool InstalarAtualizador(const std::filesystem::path& arquivo, int versao);
  // The installed updater's recorded version; 0 when none.
  [[nodiscard]] static int VersaoInstalada();
  // Whether a file's detached signature (file + ".sig") verifies with the
  // configured public key.
  [[nodiscard]] static bool AssinaturaValida(const std::filesystem::path& arquivo);
  // Moves a file aside as file_FretixAtualizacao_<versao> (then _1 .. _999);
  // the new path, or empty when none was free.
  static std::filesystem::path RenomearArquivoAntigo(const std::filesystem::path& arquivo, int versao);

  // How a finished download reaches the UI thread; by default it waits in a
  // queue that AguardarDownload runs.
  static std::function<void(std::function<void()>)> ExecutarNaPrincipal;
  // How the updater is started (tests record instead).
  static std::function<bool(const std::filesystem::path&)> IniciarPrograma;
  // Waits for a running download and runs what it left for the UI thread.
  static void AguardarDownload();
  // Stops a running download and forgets this run's state.
  static void Reiniciar();
  // The updater's path in the program's folder.
  [[nodiscard]] static std::filesystem::path CaminhoAtualizador();
};

}  // namespace app
