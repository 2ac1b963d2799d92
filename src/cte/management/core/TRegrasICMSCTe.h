#pragma once
// What the ICMS situation (the CST text of a CT-e) asks of its ICMS fields:
// which of them may be typed and which are required, the rate the CT-e takes
// whenever its CST is set (chosen by the clerk, or already there when the
// CT-e opens, new with the configured CST or stored without a rate) and when
// the default rate changes under it (another CFOP or taker state), and the
// save's refusal of a taxed CT-e without a rate.
#include <optional>
#include <string>

namespace cte::gestao {

class TRegrasICMSCTe {
 public:
  enum class TTributacao {
    Desconhecida,  // a text that is none of the form's CSTs: nothing is changed
    Tributada,     // 00, 20, 60, 90 Outros, 90 Outra UF: base, rate and value required
    SemICMS        // 40, 41, 51, 90 Simples Nacional: every ICMS field off and 0
  };
  struct TRegra {
    TTributacao tributacao = TTributacao::Desconhecida;
    bool reducao = false;  // "% Redução" may be typed
    bool reducaoObrigatoria = false;
    bool credito = false;  // "Credito Presumido" may be typed
  };
  enum class TMomento {
    Escolhido,      // the clerk left the CST combo
    Aberto,         // the CT-e opened for editing with its CST
    PadraoAlterado  // the default rate that applies is no longer the one the CT-e took
  };

  static constexpr const char* kAliquotaNaoInformada = "% ICMS Não Informado";

  [[nodiscard]] static TRegra Regra(const std::string& cst);
  // The rate to write into the CT-e, or nothing when it keeps its own: a
  // choice always sets the default (0 without ICMS); an opened CT-e takes it
  // only when it has no rate; a changed default replaces a taxed CT-e's rate.
  [[nodiscard]] static std::optional<double> Aliquota(const std::string& cst, TMomento momento,
                                                      std::optional<double> atual, double padrao);
  // kAliquotaNaoInformada for a taxed CST without a rate, "" otherwise.
  [[nodiscard]] static std::string Recusa(const std::string& cst, std::optional<double> aliquota);
};

}  // namespace cte::gestao
