#pragma once
// What the ICMS situation (the CST text of a CT-e) asks of its ICMS fields:
// which of them may be typed and which are required, the rate the CT-e takes
// whenever its CST is set (chosen by the clerk, or already there when the
// CT-e opens, new with the configured CST or stored without a rate) and when
// the default rate changes under it (another CFOP or taker state), and what a
// save or a check before sending refuses in the ICMS of a CT-e.
//
// Rates and reductions have two decimals, as the document writes them: a
// value of more is rounded before anything is computed from it, so the tax
// stored is the tax of the rate the document shows.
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
    bool credito = false;  // "Credito Presumido" may be typed: only groups that carry vCred (60, 90 Outros)
    // CST 60: base, rate and value are the ICMS retained earlier by the
    // substitute, the clerk's figures (the value may differ from base × rate
    // by a cent); under the other taxed CSTs the program computes them.
    bool retido = false;
  };
  enum class TMomento {
    Escolhido,      // the clerk left the CST combo
    Aberto,         // the CT-e opened for editing with its CST
    PadraoAlterado  // the default rate that applies is no longer the one the CT-e took
  };
  // A CT-e's ICMS as stored or about to be stored; an empty edit is no value.
  struct TValores {
    std::optional<double> aliquota;
    std::optional<double> reducao;
    double base = 0;
    double valor = 0;
  };

  // Field names the refusals use (the form's captions).
  static constexpr const char* kCampoBase = "Base ICMS";
  static constexpr const char* kCampoAliquota = "% ICMS";
  static constexpr const char* kCampoReducao = "% Redução";
  static constexpr const char* kCampoValor = "Valor ICMS";

  [[nodiscard]] static TRegra Regra(const std::string& cst);
  // The rate to write into the CT-e, or nothing when it keeps its own: a
  // choice always sets the default (0 without ICMS); an opened CT-e takes it
  // only when it has no rate; a changed default replaces a taxed CT-e's rate.
  [[nodiscard]] static std::optional<double> Aliquota(const std::string& cst, TMomento momento,
                                                      std::optional<double> atual, double padrao);
  // A rate or reduction to two decimals, half away from zero (of its value to
  // four decimals, the precision amounts go to the tax engine with).
  [[nodiscard]] static double Percentual(double valor);
  // The ICMS of a base at a rate, to the cent: CST 60's retained amount when
  // the clerk leaves it to the program, and what every taxed CT-e's value
  // must agree with.
  [[nodiscard]] static double ValorDaBase(double base, double aliquota);
  // Whether `valor` is ValorDaBase(base, aliquota) to the cent (±0.01): what
  // Recusa asks of a taxed CT-e's value, and how a retained value the clerk
  // left to the program is told from one he typed.
  [[nodiscard]] static bool ValorConfere(double valor, double base, double aliquota);
  // The refusal of a rate shown as `campo`, rounded as above: "<campo> Não
  // Informado" when it is required and empty or 0; outside (0, 100] "<campo>
  // deve estar entre 0,01 e 100,00"; "" when it may be stored.
  [[nodiscard]] static std::string RecusaAliquota(const std::string& campo, std::optional<double> aliquota,
                                                  bool obrigatoria);
  // The first thing a save or the check before sending refuses in the ICMS of
  // a CT-e of that CST, naming the field; "" when nothing. A taxed CST needs
  // a rate as above; where "% Redução" is open it lies in [0, 100) (and is
  // required above 0 where the CST is one of reduced base); a base above 0
  // ("Base ICMS Não Informado": a taxed CST never goes out on a base of
  // nothing); "Valor ICMS" is base × rate on the base's cents, the document's
  // figures: exactly where the program computes it, within a cent where it
  // is a retained value typed (CST 60). A CST without ICMS or unknown: "".
  [[nodiscard]] static std::string Recusa(const std::string& cst, const TValores& icms);
};

}  // namespace cte::gestao
