#pragma once
// While alive, the connection's error observer (the program's "log every
// error" hook) is set aside: a routine that expects a failure, or logs its own
// entry for it, keeps it out of the log twice. The observer comes back on
// every way out.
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
