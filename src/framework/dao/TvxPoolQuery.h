#pragma once
// Process-wide pool of prepared queries, keyed by connection, thread and exact
// SQL text, so that a statement repeated on the same connection and thread is
// prepared on the server only once. A thread reuses only its own entries; an
// entry in use is never handed out twice; each thread keeps at most Capacidade
// entries (least recently used idle ones are dropped first); idle entries of
// ended threads are dropped when any thread adds an entry.
//
// A connection must be handed to DescartarConexao before it is closed, since the
// pooled statements live on it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/dataset/Query.h"
#include "platform/db/Connection.h"

namespace vx {

class TvxPoolQuery {
 public:
  // A closed query with that text on the connection, ready for parameters. The
  // caller gives it back exactly once with Devolver, also after a failure.
  // SemPool: a standalone query, freed by Devolver.
  static platform::dataset::Query* Adquirir(platform::db::Connection& aConnection, const std::string& aSQL,
                                            bool SemPool);
  // Gives a query back (null is ignored); never throws. A query that cannot be
  // reset, or whose connection is gone, leaves the pool.
  static void Devolver(platform::dataset::Query* aQuery) noexcept;
  // Forgets every entry on the connection (those in use are freed when given back).
  static void DescartarConexao(platform::db::Connection& aConnection) noexcept;

  // Entries per thread; 0 or less switches pooling off. Default 128.
  static void DefineCapacidade(int aCapacidade);
  [[nodiscard]] static int Capacidade();
  // Entries of all threads / of the calling thread (for upkeep checks).
  [[nodiscard]] static size_t QtdEntradas();
  [[nodiscard]] static size_t QtdEntradasDaThread();
};

// Gives a borrowed query back when the scope ends.
class TvxQueryEmprestada {
 public:
  TvxQueryEmprestada(platform::db::Connection& c, const std::string& sql, bool semPool)
      : q_(TvxPoolQuery::Adquirir(c, sql, semPool)) {}
  ~TvxQueryEmprestada() { TvxPoolQuery::Devolver(q_); }
  TvxQueryEmprestada(const TvxQueryEmprestada&) = delete;
  TvxQueryEmprestada& operator=(const TvxQueryEmprestada&) = delete;
  platform::dataset::Query& operator*() const { return *q_; }
  platform::dataset::Query* operator->() const { return q_; }
  [[nodiscard]] platform::dataset::Query* get() const { return q_; }

 private:
  platform::dataset::Query* q_;
};

}  // namespace vx
