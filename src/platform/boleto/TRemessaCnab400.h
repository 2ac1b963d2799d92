#pragma once
// The CNAB 400 remittance of the banks that take it here (Bradesco): header, one
// type-1 detail per title, trailer; every record closes with its sequence number.
#include <string>
#include <vector>

#include "platform/boleto/TRegrasBanco.h"
#include "platform/types/TDateTime.h"

namespace platform::boleto {

class TRemessaCnab400 {
 public:
  // The records, 400 characters each, without line ends.
  [[nodiscard]] static std::vector<std::string> Registros(const TRegrasBanco& regras, const TCedente& cedente,
                                                          const std::vector<TTitulo>& titulos, int numeroRemessa,
                                                          vx::TDateTime geracao);
  [[nodiscard]] static std::string CodigoEspecie(const std::string& especieDoc);
};

}  // namespace platform::boleto
