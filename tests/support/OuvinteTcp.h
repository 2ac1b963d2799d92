#pragma once
// A TCP port on 127.0.0.1 that listens and never answers: a test shows with
// it that nothing tried to connect (a connection made to it waits in the
// listening queue, so it is seen as soon as the client's call returned).
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace fxtest {

class OuvinteTcp {
 public:
  OuvinteTcp() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 16) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n) != 0) {
      if (fd_ >= 0) ::close(fd_);
      throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    porta_ = ntohs(a.sin_port);
  }
  ~OuvinteTcp() { ::close(fd_); }
  OuvinteTcp(const OuvinteTcp&) = delete;
  OuvinteTcp& operator=(const OuvinteTcp&) = delete;

  [[nodiscard]] int Porta() const { return porta_; }
  // Whether a connection is waiting to be taken.
  [[nodiscard]] bool Conectaram() const {
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0;
  }

 private:
  int fd_ = -1;
  int porta_ = 0;
};

}  // namespace fxtest
