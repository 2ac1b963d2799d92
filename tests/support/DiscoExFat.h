#pragma once
// A folder on a disk without hard links, unnamed files or exclusive renames,
// as a USB stick or many network shares are: an exFAT image of its own,
// formatted by mkfs.exfat and mounted through FUSE (exfat-fuse) on a loop
// device, owner-only (umask 077). Mounting needs root; Impedimento() tells a
// test why it cannot here. The loop device is let go as soon as it is mounted,
// so the kernel frees it with the mount; an image a killed test process left
// mounted is unmounted and removed by the next disk made.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Comando.h"

namespace fxtest {

class DiscoExFat {
 public:
  // Why no such disk can be mounted on this machine; empty when one can.
  static std::string Impedimento() {
    if (::geteuid() != 0) return "montar um disco exFAT exige root (loop e FUSE)";
    for (const char* p : {"/dev/fuse", "/dev/loop-control"})
      if (::access(p, R_OK | W_OK) != 0) return std::string(p) + " indisponível";
    for (const char* t : {"mkfs.exfat", "mount.exfat-fuse", "losetup"})
      if (ExecutarComando({"sh", "-c", std::string("command -v ") + t}, 60).codigo != 0)
        return std::string(t) + " não encontrado (scripts/install-deps instala exfat-fuse e exfatprogs)";
    return {};
  }

  // Mounts a new 16 MiB disk on `pasta` (created, empty). Throws
  // std::runtime_error with the tools' words when one refuses.
  explicit DiscoExFat(const std::filesystem::path& pasta) : pasta_(pasta) {
    RemoverSobras();
    imagem_ = std::filesystem::path(FX_TEST_TMP) / ("exfat-" + std::to_string(::getpid()) + "-" +
                                                    std::to_string(Serie()++) + ".img");
    std::filesystem::remove(imagem_);
    { std::ofstream(imagem_, std::ios::binary).close(); }
    std::filesystem::resize_file(imagem_, 16u << 20);
    Exigir({"mkfs.exfat", imagem_.string()}, "mkfs.exfat");
    const ResultadoComando loop = ExecutarComando({"losetup", "-f", "--show", imagem_.string()}, 60);
    if (loop.codigo != 0) throw std::runtime_error("losetup: " + loop.erros);
    const std::string dispositivo = loop.saida.substr(0, loop.saida.find('\n'));
    std::filesystem::create_directories(pasta_);
    const ResultadoComando m =
        ExecutarComando({"mount.exfat-fuse", "-o", "umask=077", dispositivo, pasta_.string()}, 60);
    // Busy from here on, the device is only marked to go with the mount.
    (void)ExecutarComando({"losetup", "-d", dispositivo}, 60);
    if (m.codigo != 0) throw std::runtime_error("mount.exfat-fuse: " + m.erros);
    montado_ = true;
  }
  ~DiscoExFat() {
    // Lazily when something still holds it (a station a failed test left).
    if (montado_ && ExecutarComando({"umount", pasta_.string()}, 120).codigo != 0)
      (void)ExecutarComando({"umount", "-l", pasta_.string()}, 60);
    std::error_code ec;
    std::filesystem::remove(imagem_, ec);
  }
  DiscoExFat(const DiscoExFat&) = delete;
  DiscoExFat& operator=(const DiscoExFat&) = delete;

  [[nodiscard]] const std::filesystem::path& pasta() const { return pasta_; }

 private:
  static int& Serie() {
    static int serie = 0;
    return serie;
  }
  static void Exigir(const std::vector<std::string>& comando, const std::string& nome) {
    const ResultadoComando r = ExecutarComando(comando, 120);
    if (r.codigo != 0) throw std::runtime_error(nome + ": " + r.erros + r.saida);
  }
  // Images of test processes that are gone: their mounts undone, the files removed.
  static void RemoverSobras() {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(FX_TEST_TMP, ec), fim; !ec && it != fim; it.increment(ec)) {
      const std::string nome = it->path().filename().string();
      if (nome.rfind("exfat-", 0) != 0 || nome.size() < 11 || nome.substr(nome.size() - 4) != ".img") continue;
      const pid_t dono = static_cast<pid_t>(std::atoi(nome.c_str() + 6));
      if (dono <= 0 || dono == ::getpid() || ::kill(dono, 0) == 0 || errno != ESRCH) continue;
      const ResultadoComando loops = ExecutarComando({"losetup", "-j", it->path().string()}, 60);
      std::ifstream montagens("/proc/mounts");
      for (std::string origem, alvo, resto; montagens >> origem >> alvo && std::getline(montagens, resto);)
        if (origem.rfind("/dev/loop", 0) == 0 && loops.saida.find(origem + ":") != std::string::npos)
          (void)ExecutarComando({"umount", "-l", alvo}, 60);
      std::filesystem::remove(it->path(), ec);
    }
  }

  std::filesystem::path pasta_, imagem_;
  bool montado_ = false;
};

}  // namespace fxtest
