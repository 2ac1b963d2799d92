#pragma once
// What a clerk reads when the database refuses or loses a step: the server's
// and the data layer's own texts are English and name statements, so the
// failures a clerk can act on are told in Portuguese with what to do. The
// error log keeps the original text.
#include <exception>
#include <string>

namespace app {

class TErroBanco {
 public:
  static constexpr const char* kConexaoPerdida =
      "A conexão com o banco de dados foi perdida: nada foi gravado nesta operação. Tente novamente.";
  static constexpr const char* kSemConexao = "Não foi possível conectar ao banco de dados. Tente novamente.";
  static constexpr const char* kRegistroAlterado =
      "O registro foi alterado ou excluído por outra estação. Feche a janela e abra-o de novo.";
  static constexpr const char* kConflito =
      "Outra estação alterou os mesmos dados ao mesmo tempo: nada foi gravado nesta operação. Tente novamente.";
  static constexpr const char* kEsperaEsgotada =
      "Outra estação está usando estes dados há tempo demais: nada foi gravado nesta operação. Tente novamente "
      "daqui a pouco.";

  // The Portuguese text above for a lost or refused connection, a row another
  // station deleted since it was read, a conflict or a lock wait given up;
  // any other error its own text.
  [[nodiscard]] static std::string Texto(const std::exception& erro);
  // Whether the session ended under the step (lost, or the server going away):
  // nothing of it was kept, and trying again is what the clerk can do.
  [[nodiscard]] static bool ConexaoPerdida(const std::exception& erro);
};

}  // namespace app
