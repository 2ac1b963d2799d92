#pragma once
// A party of an event: sender or receiver of a GTV, issuer of an MDF-e.
#include <string>

namespace cte {

class TInfRemDest {
 public:
  std::string CNPJCPF;
  std::string IE;
  std::string UF;
  std::string xNome;
};

}  // namespace cte
