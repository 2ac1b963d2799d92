#pragma once
// Failure of the NF-e reader: a file that cannot be read, does not parse or is
// not an NF-e. The message names the file, since the caller lists failures
// file by file.
#include <string>

#include "dfe/base/EZORoDFeException.h"

namespace nfe {

class EZORoNFeException : public dfe::EZORoDFeException {
 public:
  explicit EZORoNFeException(const std::string& message) : dfe::EZORoDFeException(message) {}
};

}  // namespace nfe
