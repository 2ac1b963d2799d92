#pragma once
// A user-kept kind of operation a fiscal document is issued for (table
// tipooperacao): the one document model it may be chosen for, the reform tax
// classification it brings along (empty: none) and the operation with a
// governmental body. The entity declares no key marker and leaves the pick
// lists' position out: the CT-e reads rows by id and never writes them.
#include "framework/Declaracao.h"

namespace tax::rt {

class TTipoOperacao : public vx::TvxEntidade {
  VX_ENTIDADE
 public:
  int32_t Id = 0;
  std::string Descricao;
  std::string Cclasstrib;
  bool Indnfe = false;
  bool Indnfse = false;
  bool Indcte = false;
  bool Indnfcom = false;
  std::string Rt_tpoper;
};

}  // namespace tax::rt
