#pragma once
// A save that fails half-way because the disk fills: the save runs in a child
// process that may write only a few bytes per file (RLIMIT_FSIZE), so whatever
// it writes beyond them fails as a full disk would, and nothing of the test's
// own process is touched.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <functional>

namespace fxtest {

// How the save in the child ended: 0 it threw E, 1 it finished without
// failing, 2 it threw something else, -1 the child did not end normally.
template <class E>
int GravarComDiscoCheio(std::size_t bytes, const std::function<void()>& gravar) {
  const pid_t filho = fork();
  if (filho < 0) return -1;
  if (filho == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limite{bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limite);
    try {
      gravar();
    } catch (const E&) {
      _exit(0);
    } catch (...) {
      _exit(2);
    }
    _exit(1);
  }
  int estado = 0;
  if (waitpid(filho, &estado, 0) != filho || !WIFEXITED(estado)) return -1;
  return WEXITSTATUS(estado);
}

}  // namespace fxtest
