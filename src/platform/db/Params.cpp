/*
 * Stores values in the order they were first set and finds them by name through a hash index of
 * positions. Set, Reserve and the constructor size the index before anything is placed in it, and
 * Slot does the probing for both Set and Find. The index holds positions rather than pointers, so
 * it stays right when the value vector reallocates; a pointer returned by Find does not.
 */
#include "platform/db/Params.h"

#include <algorithm>

#include "platform/db/NamedSql.h"

namespace platform::db {
namespace {

// FNV-1a over the name with ASCII letters lower-cased, matching NamedSql::SameName.
std::size_t HashName(std::string_view name) {
  std::uint64_t h = 1469598103934665603ULL;
  for (char c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
  }
  // Slot keeps only the low bits, so the high ones are mixed down into them.
  return static_cast<std::size_t>(h ^ (h >> 29));
}

// An index this large is released on Clear instead of being wiped for reuse.
constexpr std::size_t kSlotsKept = 4096;

}  // namespace

Params::Params(std::initializer_list<std::pair<std::string, Value>> values) {
  for (const auto& [name, value] : values) Set(name, value);
}

// Gives the slot that holds the name, or the free slot where it belongs. It needs a non-empty
// index with a free slot, otherwise the probe would not end.
std::size_t Params::Slot(std::string_view name) const {
  // The size is a power of two, so this mask replaces a modulo and wraps the probe at the end.
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = HashName(name) & mask;; i = (i + 1) & mask) {
    const std::uint32_t s = slots_[i];
    if (s == 0 || NamedSql::SameName(values_[s - 1].first, name)) return i;
  }
}

void Params::Grow(std::size_t capacity) {
  // Doubling from 16 keeps a power of two: a capacity of 9 needs 18 slots and gets 32.
  std::size_t size = 16;
  while (size < capacity * 2) size *= 2;
  if (size <= slots_.size()) return;
  slots_.assign(size, 0);
  // Slots depend on the mask, so a larger index is refilled from values_.
  for (std::size_t k = 0; k < values_.size(); ++k) slots_[Slot(values_[k].first)] = static_cast<std::uint32_t>(k + 1);
}

void Params::Reserve(std::size_t n) {
  values_.reserve(n);
  Grow(n);
}

Params& Params::Set(std::string_view name, Value value) {
  // Must come before Slot, because growing moves the entries and would make the slot found stale.
  Grow(values_.size() + 1);
  const std::size_t i = Slot(name);
  if (slots_[i] != 0) {
    values_[slots_[i] - 1].second = std::move(value);
    return *this;
  }
  values_.emplace_back(std::string(name), std::move(value));
  slots_[i] = static_cast<std::uint32_t>(values_.size());
  return *this;
}

const Value* Params::Find(std::string_view name) const {
  if (slots_.empty()) return nullptr;
  const std::uint32_t s = slots_[Slot(name)];
  return s == 0 ? nullptr : &values_[s - 1].second;
}

void Params::Clear() {
  values_.clear();
  if (slots_.size() > kSlotsKept) slots_ = {};
  else std::fill(slots_.begin(), slots_.end(), 0u);
}

}  // namespace platform::db
