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

// A cached update or delete that found its row no more (another session
// deleted it, or changed its key, since it was read), or an update of a column
// another session changed since (Query): nothing of the row was written.
// Callers tell the user to reopen what they were editing.
class RowGoneError : public DataSetError {
 public:
  using DataSetError::DataSetError;
};

}  // namespace platform::dataset
