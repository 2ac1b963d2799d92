#pragma once
// What the three correction-letter screens share: the entry from the CT-e
// list, the CT-e service each sending or printing creates, how a correction's
// field is named to the user, and the CT-e's model.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QDialog;
class QWidget;

namespace cte::gestao {
class TCTE;
class TvxCTe;
}  // namespace cte::gestao

namespace cte::gestao::telas {

class TCartasCorrecaoCTe {
 public:
  static constexpr const char* kTabela = "cte_cce";
  static constexpr int kLimite = 20;

  // The list of the CT-e's letters ("CC-e" of the CT-e list, for a
  // transmitted CT-e), modal over parent.
  static void ChamaListaCCe(int32_t codcte, QWidget* parent = nullptr);

  // A new CT-e service for one action: company 0, status display on. Tests
  // point it at their own authority.
  static std::function<std::unique_ptr<TvxCTe>()> CriarServico;

  // The catalogue's label of the group and field for the model, or
  // group + "." + field when the pair is not in it.
  [[nodiscard]] static std::string RotuloCampo(const std::string& modelo, const std::string& grupo,
                                               const std::string& campo);
  // The model text of the CT-e's model/series, trimmed; "57" when there is none.
  [[nodiscard]] static std::string ModeloDoCte(const TCTE& cte);
  // Hands the window to the module's window hook, then runs it.
  static int Executar(QDialog& janela);
  // The alert dialog: an information (TAPressioneESC) or a yes/no question.
  static void Informar(const std::string& texto);
  [[nodiscard]] static bool Perguntar(const std::string& texto);
};

}  // namespace cte::gestao::telas
