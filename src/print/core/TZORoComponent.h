#pragma once
// Base of the program's components that point at one another (the CT-e component and
// its printer): each side asks to be told when the other is destroyed, so no pointer
// outlives the object it points at.
#include <vector>

namespace print {

class TZORoComponent {
 public:
  TZORoComponent() = default;
  TZORoComponent(const TZORoComponent&) = delete;
  TZORoComponent& operator=(const TZORoComponent&) = delete;
  virtual ~TZORoComponent();

  // 'outro' is told (Notification) when this component is destroyed, and the other
  // way round; asking twice keeps one entry.
  void FreeNotification(TZORoComponent* outro);
  void RemoveFreeNotification(TZORoComponent* outro);

 protected:
  // 'removido' is being destroyed; its own destructor has already run its derived parts,
  // so only its address may be used.
  virtual void Notification(TZORoComponent* removido) { (void)removido; }

 private:
  void Acrescentar(TZORoComponent* c);
  void Retirar(TZORoComponent* c);
  std::vector<TZORoComponent*> avisar_;
};

}  // namespace print
