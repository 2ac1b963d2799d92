#pragma once
// Errors of the spreadsheet import: a file or part that cannot be read, and a
// cell whose value is not what its column takes (the message names the
// column and the cell).
#include "framework/EvxException.h"

namespace vx {

class EvxExcel : public EvxException {
 public:
  using EvxException::EvxException;
};

}  // namespace vx
