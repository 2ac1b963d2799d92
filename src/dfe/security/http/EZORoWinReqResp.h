#pragma once
// Failure of one HTTPS exchange of the transport. The facade's HTTP base
// replaces it by its own composed message with both codes.
#include <stdexcept>
#include <string>

namespace dfe {

class EZORoWinReqResp : public std::runtime_error {
 public:
  explicit EZORoWinReqResp(const std::string& msg) : std::runtime_error(msg) {}
};

}  // namespace dfe
