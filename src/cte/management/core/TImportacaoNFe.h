#pragma once
// Replaces the NF-e and cargo quantities of a CT-e by those of authorised NF-e
// XML files. Every chosen file is read and checked before anything is
// written: a bad selection must not cost the CT-e the documents it had. The
// rows are then replaced in one transaction, so a failure halfway keeps the
// old ones.
#include <cstdint>
#include <string>
#include <vector>

#include "dfe/nfe/TNFe.h"
#include "platform/types/Currency.h"

namespace cte::gestao {

struct TResultadoImportacaoNFe {
  // The sum of vNF of the imported notes (exact to 4 decimals).
  vx::Currency total;
  // How many notes were imported; 0 means nothing was written.
  int importadas = 0;
  // "Arquivo: <name>" and "Erro   : <reason>" per file left out, each line
  // ended by "\r\n"; empty when every file was imported.
  std::string relatorio;
};

class TImportacaoNFe {
 public:
  // Reads the files in the given order (each through the hardened NF-e
  // reader); a file that cannot be read, holds an NFC-e (model 65), a note
  // without a protocol that authorises it (cStat 100 or 150, for this note's
  // key), a note whose key is not its own or a signed note whose signature
  // fails (nfe::TConferenciaNFe) goes to the report with the reason, and nothing of it is imported; so does
  // a note an earlier file of the selection brought already ("NF-e <key> já
  // importada pelo arquivo <file>"): its value and weight count once. When at least one note is left, deletes
  // every document and cargo-quantity row of the CT-e and imports the notes,
  // all in one transaction on the controllers' connection, under the CT-e's
  // lock (TAlteracaoCTe): a CT-e another station is sending, or one already
  // sent, raises EvxCTe with the reason and keeps its rows. Database errors
  // reach the caller with that transaction rolled back.
  [[nodiscard]] static TResultadoImportacaoNFe ImportarArquivos(int32_t codcte,
                                                               const std::vector<std::string>& arquivos);

  // One note into the CT-e: its document row (found by the protocol's key,
  // or new) and, from every volume group, the gross weight added into the
  // "KG" row and the volumes into the "UNIDADE" row of their species (its
  // first 20 characters, what the row and the CT-e hold).
  static void ImportarNFe(int32_t codcte, const nfe::TNFe& nota);
};

}  // namespace cte::gestao
