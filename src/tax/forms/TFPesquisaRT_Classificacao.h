#pragma once
// The classification search: the search of the reform table limited, each
// time it is shown, to the classifications of one document and, by the
// indicator Booleans, to those without regular taxation, credit reversal or a
// CST with credit transfer, competence adjustment or presumed IBS credit ZFM
// (false leaves them out; true does not filter), and without one code to
// ignore. Only classifications whose CST is in rt_cst are found.
#include <string>

#include "tax/forms/TFPesquisaRT.h"
#include "tax/rt/TTipoPesquisaCClassTrib.h"

namespace tax::forms {

class TFPesquisaRT_Classificacao : public TFPesquisaRT {
  Q_OBJECT
 public:
  explicit TFPesquisaRT_Classificacao(app::forms::TModuloRegistro& modulo, QWidget* parent = nullptr);

  tax::rt::TTipoPesquisaCClassTrib TipoPesquisa = tax::rt::TTipoPesquisaCClassTrib::tpvTodos;
  std::string CClassTribIgnorar;
  bool indtribregular = true;
  bool indestornocred = true;
  bool indtransfcred = true;
  bool indajustecompet = true;
  bool indcredpresibszfm = true;

  void FormShow() override;
};

}  // namespace tax::forms
