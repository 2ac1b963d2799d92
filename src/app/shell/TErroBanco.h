#pragma once
// What a clerk reads when the database refuses or loses a step: the server's
// and the data layer's own texts are English and name statements, so the
// failures a clerk can act on are told in Portuguese with what to do. The
// error log keeps the original text.
#include <exception>
#include <string>
#include <string_view>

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
  static constexpr const char* kDuplicado = "Já existe um registro com estes dados: a operação não foi concluída.";
  static constexpr const char* kVinculado =
      "O registro está ligado a outro (que não existe mais, ou que ainda o usa): a operação não foi concluída.";
  static constexpr const char* kObrigatorio = "Um campo obrigatório ficou vazio: a operação não foi concluída.";
  static constexpr const char* kValorRecusado =
      "Um valor informado não é aceito pelo banco de dados (formato, tamanho ou faixa): a operação não foi "
      "concluída.";
  static constexpr const char* kRecusado =
      "O banco de dados recusou a operação, que não foi concluída. Os detalhes estão no log de erros.";

  // The Portuguese text above for a lost or refused connection, a row another
  // station deleted since it was read, a conflict, a lock wait given up, a
  // value the tables refuse (a repeated key, a missing or still used
  // reference, an empty required column, a malformed or oversized value) and
  // any other failure of the database layer; any other error its own text.
  [[nodiscard]] static std::string Texto(const std::exception& erro);
  // Texto(), with the error's own words written to the error log when the
  // clerk reads something else (where: the routine, for the log).
  [[nodiscard]] static std::string Registrado(const std::exception& erro, std::string_view onde);
  // Whether the session ended under the step (lost, or the server going away):
  // nothing of it was kept, and trying again is what the clerk can do.
  [[nodiscard]] static bool ConexaoPerdida(const std::exception& erro);
};

}  // namespace app
