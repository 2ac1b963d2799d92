#pragma once
// Root of the dataset layer's own errors (misuse, a cached update that found no
// row). Errors of the server pass through as platform::db::DbError.
#include <stdexcept>
#include <string>

namespace platform::dataset {

class DataSetError : public std::runtime_error {
 public:
  DataSetError(std::string message, std::string statement = {});
  [[nodiscard]] const std::string& statement() const { return statement_; }

 private:
  std::string statement_;
};

}  // namespace platform::dataset
