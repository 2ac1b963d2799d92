/*
 * Joins message and statement into what().
 */
#include "platform/dataset/DataSetError.h"

namespace platform::dataset {

// The base initializes first, so statement is read before it is moved.
DataSetError::DataSetError(std::string message, std::string statement)
    : std::runtime_error(statement.empty() ? message : message + "\nStatement: " + statement),
      statement_(std::move(statement)) {}

}  // namespace platform::dataset
