#pragma once
// Raised by the owning lists of the document tree for an index outside
// 0..Count-1. The tree's lists are read by position, so a bad index is a
// caller's fault that must surface rather than touch memory.
#include <stdexcept>
#include <string>

namespace cte {

class EArgumentOutOfRangeException : public std::out_of_range {
 public:
  explicit EArgumentOutOfRangeException(const std::string& message) : std::out_of_range(message) {}
};

}  // namespace cte
