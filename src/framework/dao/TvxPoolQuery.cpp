#include "framework/dao/TvxPoolQuery.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <memory>
#include <mutex>
#include <vector>

namespace vx {
namespace {

using platform::dataset::Query;

// Liveness of a thread: a flag that the thread's own exit clears.
struct TThreadInfo {
  uint64_t id;
  std::shared_ptr<std::atomic<bool>> viva = std::make_shared<std::atomic<bool>>(true);
  TThreadInfo() {
    static std::atomic<uint64_t> proximo{1};
    id = proximo++;
  }
  ~TThreadInfo() { *viva = false; }
};

TThreadInfo& ThreadAtual() {
  thread_local TThreadInfo info;
  return info;
}

struct TEntrada {
  std::string Chave;
  platform::db::Connection* Conn = nullptr;
  uint64_t ConnSerial = 0;
  std::weak_ptr<const void> ConnViva;  // expires when the connection is destroyed
  std::unique_ptr<Query> Query_;
  bool EmUso = false;
  int64_t Uso = 0;
  uint64_t Thread = 0;
  std::shared_ptr<std::atomic<bool>> Viva;
};

struct TPool {
  std::mutex lock;
  std::vector<std::unique_ptr<TEntrada>> lista;
  int64_t contador = 0;
  int capacidade = 128;
};

// Never destroyed: pooled statements must not be deallocated on connections
// that the program may already have closed while it ends.
TPool& Pool() {
  static TPool* p = new TPool();
  return *p;
}

std::unique_ptr<Query> NovaQuery(platform::db::Connection& c, const std::string& sql, bool preparada) {
  auto q = std::make_unique<Query>(c);
  q->SetCachedUpdates(true);
  q->SetAutoPrepare(preparada);
  q->SetSQL(sql);
  return q;
}

std::string MontarChave(const platform::db::Connection& c, const std::string& sql, uint64_t thread) {
  // The connection's serial, not its address: a later connection may be given the
  // address of a closed one, and must not inherit its prepared statements.
  char buf[48];
  char* p = std::to_chars(buf, buf + 20, static_cast<unsigned long long>(c.serial()), 16).ptr;
  *p++ = '|';
  p = std::to_chars(p, p + 20, static_cast<unsigned long long>(thread), 16).ptr;
  *p++ = '|';
  std::string chave;
  chave.reserve(static_cast<size_t>(p - buf) + sql.size());
  chave.append(buf, p);
  chave += sql;
  return chave;
}

using TDescartes = std::vector<std::unique_ptr<TEntrada>>;

// Entries taken out under the lock are destroyed after it is released: freeing
// a prepared statement talks to the server, which must not happen under the lock.
void Aparar(TPool& p, uint64_t thread, TDescartes& fora) {
  // Idle entries of ended threads go.
  for (size_t i = p.lista.size(); i-- > 0;) {
    TEntrada& e = *p.lista[i];
    if (e.EmUso) continue;
    // Entries on closed connections go whatever thread made them.
    if (e.ConnViva.expired() || (e.Thread != thread && !*e.Viva)) {
      fora.push_back(std::move(p.lista[i]));
      p.lista.erase(p.lista.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  size_t n = 0;
  for (const auto& e : p.lista)
    if (e->Thread == thread) ++n;
  while (static_cast<int64_t>(n) > p.capacidade) {
    std::ptrdiff_t alvo = -1;
    for (size_t i = 0; i < p.lista.size(); ++i) {
      const TEntrada& e = *p.lista[i];
      if (e.Thread != thread || e.EmUso) continue;
      if (alvo < 0 || e.Uso < p.lista[static_cast<size_t>(alvo)]->Uso) alvo = static_cast<std::ptrdiff_t>(i);
    }
    if (alvo < 0) break;
    fora.push_back(std::move(p.lista[static_cast<size_t>(alvo)]));
    p.lista.erase(p.lista.begin() + alvo);
    --n;
  }
}

}  // namespace

Query* TvxPoolQuery::Adquirir(platform::db::Connection& c, const std::string& sql, bool SemPool) {
  TPool& p = Pool();
  TThreadInfo& t = ThreadAtual();
  {
    std::lock_guard g(p.lock);
    if (SemPool || p.capacidade <= 0) SemPool = true;
  }
  if (SemPool) return NovaQuery(c, sql, false).release();
  const std::string chave = MontarChave(c, sql, t.id);
  TDescartes fora;
  std::unique_lock g(p.lock);
  for (auto& e : p.lista) {
    if (e->EmUso || e->Chave != chave) continue;
    e->EmUso = true;
    e->Uso = ++p.contador;
    return e->Query_.get();
  }
  auto e = std::make_unique<TEntrada>();
  e->Query_ = NovaQuery(c, sql, true);
  e->Chave = chave;
  e->Conn = &c;
  e->ConnSerial = c.serial();
  e->ConnViva = c.LifeToken();
  e->EmUso = true;
  e->Uso = ++p.contador;
  e->Thread = t.id;
  e->Viva = t.viva;
  Query* q = e->Query_.get();
  p.lista.push_back(std::move(e));
  Aparar(p, t.id, fora);
  g.unlock();
  fora.clear();
  return q;
}

void TvxPoolQuery::Devolver(Query* q) noexcept {
  if (q == nullptr) return;
  bool quebrada = false;
  try {
    if (q->Active()) {
      if (q->CachedUpdates() && q->UpdatesPending()) q->CancelUpdates();
      q->Close();
    }
    q->Params().Clear();
    // A statement on a dropped connection cannot serve again.
    if (!q->connection().IsOpen()) quebrada = true;
  } catch (...) {
    quebrada = true;
  }
  TPool& p = Pool();
  std::unique_ptr<TEntrada> fora;  // destroyed after the lock is released
  bool pooled = false;
  {
    std::lock_guard g(p.lock);
    auto it = std::find_if(p.lista.begin(), p.lista.end(), [&](const auto& e) { return e->Query_.get() == q; });
    if (it != p.lista.end()) {
      pooled = true;
      if (quebrada) {
        fora = std::move(*it);
        p.lista.erase(it);
      } else {
        (*it)->EmUso = false;
      }
    }
  }
  if (!pooled) delete q;  // standalone, or detached from its entry by DescartarConexao
}

void TvxPoolQuery::DescartarConexao(platform::db::Connection& c) noexcept {
  TPool& p = Pool();
  TDescartes fora;
  {
    std::lock_guard g(p.lock);
    for (size_t i = p.lista.size(); i-- > 0;) {
      TEntrada& e = *p.lista[i];
      if (e.ConnSerial != c.serial()) continue;
      if (e.EmUso) (void)e.Query_.release();  // stays with its user; Devolver frees it as standalone
      fora.push_back(std::move(p.lista[i]));
      p.lista.erase(p.lista.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

void TvxPoolQuery::DefineCapacidade(int aCapacidade) {
  std::lock_guard g(Pool().lock);
  Pool().capacidade = aCapacidade;
}

int TvxPoolQuery::Capacidade() {
  std::lock_guard g(Pool().lock);
  return Pool().capacidade;
}

size_t TvxPoolQuery::QtdEntradas() {
  std::lock_guard g(Pool().lock);
  return Pool().lista.size();
}

size_t TvxPoolQuery::QtdEntradasDaThread() {
  const uint64_t id = ThreadAtual().id;
  std::lock_guard g(Pool().lock);
  return static_cast<size_t>(std::count_if(Pool().lista.begin(), Pool().lista.end(),
                                           [&](const auto& e) { return e->Thread == id; }));
}

}  // namespace vx
