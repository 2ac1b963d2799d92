#pragma once
// What one CT-e service owns: its own CT-e component, the mail component the
// component sends with and the DACTE printer linked to it, with the settings the
// service starts from (the service then configures the component for each use).
// The printer draws on the layout layer, which this plain module does not link:
// the program's start names the printer class (DefinirFabricaDACTE); without one
// the component has no printer and printing raises the component's message.
#include <functional>
#include <memory>

#include "cte/transmission/TZORoCTe.h"
#include "platform/mail/SmtpMail.h"
#include "print/core/TZORoCTeDACTEClass.h"

namespace cte::gestao {

class TDMvxCte {
 public:
  using TFabricaDACTE = std::function<std::unique_ptr<print::TZORoCTeDACTEClass>()>;
  static void DefinirFabricaDACTE(TFabricaDACTE fabrica);

  TDMvxCte();
  ~TDMvxCte();
  TDMvxCte(const TDMvxCte&) = delete;
  TDMvxCte& operator=(const TDMvxCte&) = delete;

  [[nodiscard]] cte::TZORoCTe& ZORoCTe1() { return *FZORoCTe1; }
  [[nodiscard]] platform::mail::SmtpMail& ZORoMail1() { return *FZORoMail1; }
  // Null when the program named no printer class.
  [[nodiscard]] print::TZORoCTeDACTEClass* DACTERL() { return FDACTERL.get(); }

 private:
  std::shared_ptr<platform::mail::SmtpMail> FZORoMail1;
  std::unique_ptr<cte::TZORoCTe> FZORoCTe1;
  std::unique_ptr<print::TZORoCTeDACTEClass> FDACTERL;
};

}  // namespace cte::gestao
