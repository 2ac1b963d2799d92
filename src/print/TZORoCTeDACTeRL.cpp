#include "print/TZORoCTeDACTeRL.h"

#include <vector>

#include "cte/model/TCTe.h"
#include "dfe/core/ChaveAcesso.h"
#include "dfe/util/Arquivos.h"
#include "print/TfrmDACTeRLRetrato.h"
#include "cte/transmission/EZORoCTeException.h"
#include "print/core/IComponenteCTe.h"

namespace print {

std::string TZORoCTeDACTeRL::NomeArquivoPDF(const cte::TCTe& documento) {
  return dfe::MontarNomeArquivo(PathPDF(), dfe::ChaveAcessoSemPrefixo(documento.infCTe.Id) + "-cte.pdf",
                                NomeDocumento(), ".pdf");
}

void TZORoCTeDACTeRL::ImprimirDACTe(cte::TCTe* documento) {
  std::vector<cte::TCTe*> lista;
  if (documento) {
    lista.push_back(documento);
  } else if (IComponenteCTe* c = ComponenteCTe()) {
    for (int i = 0; i < c->QuantidadeConhecimentos(); ++i) lista.push_back(&c->ConhecimentoCTe(i));
  }
  TfrmDACTeRLRetrato::Imprimir(*this, lista);
}

void TZORoCTeDACTeRL::ImprimirDACTePDF(cte::TCTe* documento) {
  LimparArquivoPDF();
  if (documento) {
    const std::string arquivo = NomeArquivoPDF(*documento);
    TfrmDACTeRLRetrato::SalvarPDF(*this, *documento, arquivo);
    DefinirArquivoPDF(arquivo);
    return;
  }
  IComponenteCTe* c = ComponenteCTe();
  if (!c) return;
  for (int i = 0; i < c->QuantidadeConhecimentos(); ++i) {
    cte::TCTe& doc = c->ConhecimentoCTe(i);
    const std::string arquivo = NomeArquivoPDF(doc);
    TfrmDACTeRLRetrato::SalvarPDF(*this, doc, arquivo);
    DefinirArquivoPDF(arquivo);
    c->DefinirNomeArqPDF(i, arquivo);
  }
}

void TZORoCTeDACTeRL::ImprimirDACTePDF(std::string* fluxo, cte::TCTe* documento) {
  if (!fluxo) throw cte::EZORoCTeException("AStream precisa estar definido");
  if (documento) {
    fluxo->clear();
    TfrmDACTeRLRetrato::SalvarPDF(*this, *documento, *fluxo);
    return;
  }
  IComponenteCTe* c = ComponenteCTe();
  if (!c) return;
  for (int i = 0; i < c->QuantidadeConhecimentos(); ++i) {
    fluxo->clear();
    TfrmDACTeRLRetrato::SalvarPDF(*this, c->ConhecimentoCTe(i), *fluxo);
  }
}

}  // namespace print
