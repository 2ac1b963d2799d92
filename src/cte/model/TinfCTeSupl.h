/*
 * Holds the QR code content as text, empty until assigned.
 */
#pragma once
#include <string>

namespace cte {

class TinfCTeSupl {
 public:
  std::string qrCodCTe;
};

}  // namespace cte
