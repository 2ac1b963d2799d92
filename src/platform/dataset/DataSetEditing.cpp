// DataSet's editing: the edit buffer, posting and deleting rows, and the
// cached updates written together; the rest of the class is in DataSet.cpp.
#include "platform/dataset/DataSet.h"

#include <algorithm>

#include "platform/dataset/DataSetError.h"

namespace platform::dataset {

void DataSet::Edit() {
  CheckActive("edit");
  if (Editing()) return;
  if (cursor_ >= view_.size()) throw DataSetError("edit without a current row", source_);
  if (events.beforeEdit) events.beforeEdit(*this);
  (void)ValuesOf(rows_[view_[cursor_]]);  // the row edited has values of its own
  buffer_ = rows_[view_[cursor_]];
  buffer_.assigned.assign(buffer_.values.size(), false);
  // Old values while editing a row as read are the values it was read with.
  if (buffer_.state == RowState::Unchanged) buffer_.original = buffer_.values;
  SetState(State::Edit);
  if (events.afterEdit) events.afterEdit(*this);
}

void DataSet::Append() {
  CheckActive("append");
  if (Editing()) Post();
  if (events.beforeInsert) events.beforeInsert(*this);
  Row row;
  row.id = nextRowId_++;
  row.values.resize(columns_.size());
  row.assigned.assign(columns_.size(), false);
  row.state = RowState::Inserted;
  DrawDefaults(row.values, row.assigned);
  buffer_ = std::move(row);
  insertAt_ = view_.size();
  SetState(State::Insert);
  if (events.onNewRecord) events.onNewRecord(*this);
  Changed();
  if (events.afterInsert) events.afterInsert(*this);
}

void DataSet::Post() {
  if (!Editing()) return;
  if (events.beforePost) events.beforePost(*this);
  CommitPost();
  if (events.afterPost) events.afterPost(*this);
}

void DataSet::CommitPost() {
  const bool inserting = state_ == State::Insert;
  Row row = buffer_;
  if (!inserting) {
    const Row& stored = rows_[view_[cursor_]];
    if (stored.state == RowState::Unchanged) {
      if (row.values == stored.values) {
        SetState(State::Browse);  // nothing changed: nothing to write
        return;
      }
      row.original = stored.values;
      row.state = RowState::Modified;
    }
  }
  row.source = -1;  // its values are now its own, no longer those read
  if (!cachedUpdates_) {
    // Written at once; on failure the dataset stays in its edit state with the
    // typed values, so nothing the user entered is lost.
    Write({Change{&row, row.state}});
    row.state = RowState::Unchanged;
    row.original.clear();
    row.assigned.assign(row.values.size(), false);
  }
  const std::uint64_t id = row.id;
  if (inserting) {
    rows_.push_back(std::move(row));
  } else {
    rows_[view_[cursor_]] = std::move(row);
  }
  SetState(State::Browse);
  RebuildView(id);
  Changed();
}

void DataSet::Cancel() {
  if (!Editing()) return;
  if (events.beforeCancel) events.beforeCancel(*this);
  // A key drawn from a sequence for the abandoned row is not given back: keys are
  // never reused, so audit entries can never point at another row.
  const bool inserting = state_ == State::Insert;
  buffer_ = Row();
  SetState(State::Browse);
  if (inserting) Changed();
  if (events.afterCancel) events.afterCancel(*this);
}

void DataSet::Delete() {
  CheckActive("delete");
  if (state_ == State::Insert) {
    Cancel();
    return;
  }
  if (state_ == State::Edit) Cancel();
  if (cursor_ >= view_.size()) throw DataSetError("delete without a current row", source_);
  if (events.beforeDelete) events.beforeDelete(*this);
  const std::size_t index = view_[cursor_];
  (void)ValuesOf(rows_[index]);  // the key of the row deleted is among its values
  Row row = rows_[index];
  if (!cachedUpdates_) {
    if (row.state != RowState::Inserted) {
      Row stored = row;
      if (stored.state == RowState::Modified) stored.values = stored.original;
      Write({Change{&stored, RowState::Deleted}});
    }
  } else if (row.state != RowState::Inserted) {
    if (row.state == RowState::Modified) row.values = row.original;
    row.state = RowState::Deleted;
    deleted_.push_back(std::move(row));
  }
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
  const std::size_t keep = cursor_;
  RebuildView(std::nullopt);
  cursor_ = view_.empty() ? 0 : std::min(keep, view_.size() - 1);
  bof_ = cursor_ == 0;
  Changed();
  if (events.afterDelete) events.afterDelete(*this);
  Scrolled();
}

bool DataSet::UpdatesPending() const {
  if (Editing()) return true;
  if (!deleted_.empty()) return true;
  return std::any_of(rows_.begin(), rows_.end(), [](const Row& r) { return r.state != RowState::Unchanged; });
}

void DataSet::ApplyUpdates() {
  // When the edit is posted here and the write then fails, the dataset goes
  // back to editing the typed row, so the form can be corrected and saved again.
  struct Antes {
    std::vector<Row> rows;
    std::vector<std::size_t> view;
    std::size_t cursor;
    Row buffer;
    State state;
  };
  std::optional<Antes> antes;
  if (Editing()) {
    antes = Antes{rows_, view_, cursor_, buffer_, state_};
    const bool cached = cachedUpdates_;
    cachedUpdates_ = true;  // Post must not write on its own here
    try {
      Post();
    } catch (...) {
      cachedUpdates_ = cached;
      throw;
    }
    cachedUpdates_ = cached;
  }
  if (!UpdatesPending()) return;
  std::vector<Change> changes;
  for (const Row& r : deleted_) changes.push_back({&r, RowState::Deleted});
  for (const Row& r : rows_)
    if (r.state != RowState::Unchanged) changes.push_back({&r, r.state});
  try {
    Write(changes);
  } catch (...) {
    if (antes) {
      rows_ = std::move(antes->rows);
      view_ = std::move(antes->view);
      cursor_ = antes->cursor;
      buffer_ = std::move(antes->buffer);
      SetState(antes->state);
      Changed();
    }
    throw;
  }
  deleted_.clear();
  for (Row& r : rows_) {
    r.state = RowState::Unchanged;
    r.original.clear();
    r.assigned.assign(columns_.size(), false);
  }
}

void DataSet::CancelUpdates() {
  if (Editing()) Cancel();
  std::vector<Row> kept;
  for (Row& r : rows_) {
    if (r.state == RowState::Inserted) continue;
    if (r.state == RowState::Modified) r.values = r.original;
    r.state = RowState::Unchanged;
    r.original.clear();
    kept.push_back(std::move(r));
  }
  for (Row& r : deleted_) {
    r.state = RowState::Unchanged;
    kept.push_back(std::move(r));
  }
  deleted_.clear();
  rows_ = std::move(kept);
  if (!Active()) return;
  const std::size_t keep = cursor_;
  RebuildView(std::nullopt);
  cursor_ = std::min(keep, view_.size());
  Changed();
}

void DataSet::Write(const std::vector<Change>&) {}

void DataSet::DrawDefaults(std::vector<db::Value>&, std::vector<bool>&) {}

}  // namespace platform::dataset
