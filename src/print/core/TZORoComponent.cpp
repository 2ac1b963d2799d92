/*
 * Keeps each pair of components in one another's lists, so that whichever is destroyed first tells
 * the other.
 */
#include "print/core/TZORoComponent.h"

#include <algorithm>

namespace print {

TZORoComponent::~TZORoComponent() {
  // Moved out first: a Notification that calls RemoveFreeNotification on this object then edits
  // the empty member, not the list being walked.
  auto lista = std::move(avisar_);
  avisar_.clear();
  for (TZORoComponent* c : lista) {
    c->Retirar(this);
    c->Notification(this);
  }
}

void TZORoComponent::Acrescentar(TZORoComponent* c) {
  if (std::find(avisar_.begin(), avisar_.end(), c) == avisar_.end()) avisar_.push_back(c);
}

void TZORoComponent::Retirar(TZORoComponent* c) { avisar_.erase(std::remove(avisar_.begin(), avisar_.end(), c), avisar_.end()); }

void TZORoComponent::FreeNotification(TZORoComponent* outro) {
  if (!outro || outro == this) return;
  Acrescentar(outro);
  outro->Acrescentar(this);
}

void TZORoComponent::RemoveFreeNotification(TZORoComponent* outro) {
  if (!outro) return;
  Retirar(outro);
  outro->Retirar(this);
}

}  // namespace print
