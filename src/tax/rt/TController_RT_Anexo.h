#pragma once
// Access to the NCM/NBS annexes and their replacement from the official array.
#include <string>

#include "framework/dao/ivxDAO.h"
#include "tax/rt/TRT_Anexo.h"

namespace tax::rt {

class TController_RT_Anexo {
 public:
  static vx::ivxDAO<TRT_Anexo>::Ptr GetDao();
  // Replaces the whole table with the objects of the array (see SubstituicaoRT).
  static void AtualizarByJson(const std::string& aJson);
  // The same from the text of a file.
  static void AtualizarByArquivo(const std::string& Arquivo);
  // Inserts the row, or updates the row with its key.
  static void Salvar(TRT_Anexo& Item);
};

}  // namespace tax::rt
