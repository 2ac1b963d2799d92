/*
 * Wraps the single text CNPJCPF so that TautXMLCollection can own it.
 */
#pragma once
#include <string>

namespace cte {

class TautXMLCollectionItem {
 public:
  std::string CNPJCPF;
};

}  // namespace cte
