/*
 * Builds and throws the errors of the list template, keeping the message code out of each
 * instantiation.
 */
#include "cte/model/TZORoObjectList.h"

#include <stdexcept>

namespace cte::detail {

void RaiseListIndexError(int32_t index, std::string_view className, int64_t count) {
  std::string message = "List index out of bounds (" + std::to_string(index) + ").  ";
  message.append(className);
  // An empty list has no last index; count - 1 would print the range as 0..-1.
  if (count <= 0)
    message += " is empty";
  else
    message += " range is 0.." + std::to_string(count - 1);
  throw EArgumentOutOfRangeException(message);
}

void RaiseNullListItem(std::string_view className) {
  throw std::invalid_argument(std::string(className) + ": item must not be null");
}

}  // namespace cte::detail
