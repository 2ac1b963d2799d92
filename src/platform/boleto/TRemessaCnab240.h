#pragma once
// The FEBRABAN CNAB 240 remittance of one lot of titles: file header, lot header,
// segments P, Q and R per title, lot trailer (records, titles and their total) and file
// trailer (lots and records). The bank's own fields come from its rules.
#include <string>
#include <vector>

#include "platform/boleto/TRegrasBanco.h"
#include "platform/types/TDateTime.h"

namespace platform::boleto {

class TRemessaCnab240 {
 public:
  // The records, 240 characters each, without line ends.
  [[nodiscard]] static std::vector<std::string> Registros(const TRegrasBanco& regras, const TBanco& banco,
                                                          const TCedente& cedente, const std::vector<TTitulo>& titulos,
                                                          int numeroRemessa, vx::TDateTime geracao);
  // The kind of title of a document kind ("DM" 02, "DS" 04, "NP" 12, ...; 99 otherwise).
  [[nodiscard]] static std::string CodigoEspecie(const std::string& especieDoc);
};

}  // namespace platform::boleto
