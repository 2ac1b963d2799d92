#pragma once
// While alive, the connection's error observer (the main window's "show every
// error" hook) is set aside: a routine that logs and tells its own error keeps
// it from being shown twice. The observer comes back on every way out.
#include <functional>
#include <utility>

#include "platform/db/Connection.h"

namespace platform::db {

class ErrorObserverPause {
 public:
  explicit ErrorObserverPause(Connection& c) : c_(c), observer_(c.ErrorObserver()) { c_.SetErrorObserver(nullptr); }
  ~ErrorObserverPause() { c_.SetErrorObserver(std::move(observer_)); }
  ErrorObserverPause(const ErrorObserverPause&) = delete;
  ErrorObserverPause& operator=(const ErrorObserverPause&) = delete;

 private:
  Connection& c_;
  std::function<void(const DbError&)> observer_;
};

}  // namespace platform::db
