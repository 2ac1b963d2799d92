#pragma once
// Owning, ordered list of the document tree's repeated groups. Items are
// created by New (or handed over with Add), reached by position in constant
// time and freed with the list, by Clear or when replaced through SetItem.
// A list is tied to its owner for life: it can be neither copied nor moved, so
// a reference to it or to one of its items stays valid while the owner lives.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cte/model/EArgumentOutOfRangeException.h"

namespace cte {

namespace detail {
// "List index out of bounds (5).  TLacreCollection range is 0..2"
[[noreturn]] void RaiseListIndexError(int32_t index, std::string_view className, int64_t count);
// SetItem and Add(object) refuse a null object: the readers of the tree
// dereference every item without checking.
[[noreturn]] void RaiseNullListItem(std::string_view className);
}  // namespace detail

template <class TItem>
class TZORoObjectList {
 public:
  explicit TZORoObjectList(std::string_view className) : className_(className) {}
  TZORoObjectList(const TZORoObjectList&) = delete;
  TZORoObjectList& operator=(const TZORoObjectList&) = delete;
  TZORoObjectList(TZORoObjectList&&) = delete;
  TZORoObjectList& operator=(TZORoObjectList&&) = delete;
  ~TZORoObjectList() = default;

  // Creates one item (with the sub-groups its constructor makes), appends it
  // and returns it; the list keeps ownership. If the item's constructor throws,
  // the list is unchanged.
  TItem& New() {
    auto item = std::make_unique<TItem>();
    TItem& ref = *item;
    items_.push_back(std::move(item));
    return ref;
  }

  // Appends an existing object and takes ownership; returns its position.
  int64_t Add(std::unique_ptr<TItem> item) {
    if (!item) detail::RaiseNullListItem(className_);
    items_.push_back(std::move(item));
    return static_cast<int64_t>(items_.size()) - 1;
  }

  [[nodiscard]] TItem& GetItem(int32_t index) const {
    CheckIndex(index);
    return *items_[static_cast<size_t>(index)];
  }

  // Stores value at index, freeing the item that stood there.
  void SetItem(int32_t index, std::unique_ptr<TItem> value) {
    CheckIndex(index);
    if (!value) detail::RaiseNullListItem(className_);
    items_[static_cast<size_t>(index)] = std::move(value);
  }

  [[nodiscard]] TItem& Items(int32_t index) const { return GetItem(index); }
  [[nodiscard]] TItem& operator[](int32_t index) const { return GetItem(index); }

  [[nodiscard]] int64_t Count() const { return static_cast<int64_t>(items_.size()); }
  void Clear() { items_.clear(); }

  [[nodiscard]] std::string_view ClassName() const { return className_; }

 private:
  void CheckIndex(int32_t index) const {
    // Widened with its sign and compared unsigned, so a negative index fails
    // the same single test as one at or past Count.
    if (static_cast<uint64_t>(static_cast<int64_t>(index)) >= static_cast<uint64_t>(items_.size()))
      detail::RaiseListIndexError(index, className_, Count());
  }

  std::string_view className_;
  std::vector<std::unique_ptr<TItem>> items_;
};

}  // namespace cte
