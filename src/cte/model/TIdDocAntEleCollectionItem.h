/*
 * Earlier electronic document; chave and chCTe are separate fields and neither mirrors the other.
 */
#pragma once
#include <string>

namespace cte {

class TIdDocAntEleCollectionItem {
 public:
  std::string chave;
  std::string chCTe;
};

}  // namespace cte
