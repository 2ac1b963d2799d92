#pragma once
// Errors of the reform tables' own checks (a download text that cannot replace
// a table). Database errors pass as platform::db::DbError.
#include <stdexcept>
#include <string>

namespace tax::rt {

class ETabelasRT : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tax::rt
