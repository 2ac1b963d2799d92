#pragma once
// Forward walk over one of a node's lists. The index starts before the first
// item; MoveNext past the last item returns false and starts over, so the next
// walk begins again at the first item.
namespace dfe {

template <class TList, class TItem>
class TZORoXmlListEnumerator {
 public:
  explicit TZORoXmlListEnumerator(const TList* list) : list_(list) {}
  bool MoveNext() {
    if (list_ != nullptr && index_ + 1 < list_->Count()) {
      ++index_;
      return true;
    }
    index_ = -1;
    return false;
  }
  [[nodiscard]] TItem* Current() const {
    return (list_ != nullptr && index_ >= 0 && index_ < list_->Count()) ? list_->ItemAt(index_) : nullptr;
  }

 private:
  const TList* list_;
  int index_ = -1;
};

}  // namespace dfe
