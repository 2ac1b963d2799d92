#pragma once
// Raised by the event writer when an event kind has no request file name.
#include <stdexcept>
#include <string>

namespace cte {

class EventoException : public std::runtime_error {
 public:
  explicit EventoException(const std::string& msg) : std::runtime_error(msg) {}
};

}  // namespace cte
