/*
 * Answers the printer's questions from public members that a test fills in beforehand, and logs
 * each folder request so the test can inspect its arguments afterwards. Documents and PDF names
 * are parallel lists that grow together, one name slot per document. The printer link is kept on
 * both sides: SetDACTE and the printer's SetZORoCTE update each other, and free notifications
 * clear the pointer when the printer goes away first.
 */
#pragma once
// A minimal CT-e component for the printer's tests: loaded documents, file settings and
// the two-way printer link, nothing else.
#include <memory>
#include <string>
#include <vector>

#include "cte/model/TCTe.h"
#include "cte/transmission/TInfEventoCollection.h"
#include "print/core/IComponenteCTe.h"
#include "print/core/TZORoCTeDACTEClass.h"
#include "print/core/TZORoComponent.h"

namespace fxtest {

class TCTeSubstituto : public print::TZORoComponent, public print::IComponenteCTe {
 public:
  std::vector<std::unique_ptr<cte::TCTe>> documentos;
  cte::TInfEventoCollection eventos;
  std::vector<std::string> nomesPdf;
  std::string quebra = "|";
  bool adicionarLiteral = false;
  bool emissaoPath = false;
  std::string nomeModelo = "CTe";
  std::string chaveContingencia;
  struct Chamada {
    std::string pasta, literal, cnpj, ie;
    vx::TDateTime data;
  };
  std::vector<Chamada> chamadasGetPath;

  // The document must not be null, since it is dereferenced on return. The reference outlives
  // later additions because the vector moves only the owning pointers.
  cte::TCTe& Adicionar(std::unique_ptr<cte::TCTe> doc) {
    documentos.push_back(std::move(doc));
    nomesPdf.emplace_back();
    return *documentos.back();
  }
  cte::TCTe& Novo() {
    documentos.push_back(std::make_unique<cte::TCTe>());
    nomesPdf.emplace_back();
    return *documentos.back();
  }

  int QuantidadeConhecimentos() const override { return static_cast<int>(documentos.size()); }
  cte::TCTe& ConhecimentoCTe(int i) override { return *documentos.at(static_cast<std::size_t>(i)); }
  void DefinirNomeArqPDF(int i, const std::string& a) override { nomesPdf.at(static_cast<std::size_t>(i)) = a; }
  std::string QuebradeLinha() override { return quebra; }
  bool ArquivosAdicionarLiteral() override { return adicionarLiteral; }
  bool ArquivosEmissaoPathCTe() override { return emissaoPath; }
  std::string ArquivosGetPath(const std::string& pasta, const std::string& literal, const std::string& cnpj,
                              const std::string& ie, vx::TDateTime data) override {
    chamadasGetPath.push_back({pasta, literal, cnpj, ie, data});
    // No separator goes between folder and CNPJ, so the folder must bring its own: "/srv/pdf/"
    // with literal "CTe" gives "/srv/pdf/11222333000181/CTe".
    return pasta + cnpj + (literal.empty() ? "" : "/" + literal);
  }
  cte::TInfEventoCollection* EventosCTe() override { return &eventos; }
  std::string GetNomeModeloDFe() override { return nomeModelo; }
  std::string GerarChaveContingencia(const cte::TCTe&) override { return chaveContingencia; }

  print::TZORoCTeDACTEClass* GetDACTE() const override { return dacte_; }
  void SetDACTE(print::TZORoCTeDACTEClass* v) override {
    // Ends the mutual calls: dacte_ is stored before the printer is told, so a call back with the
    // same printer stops here.
    if (v == dacte_) return;
    print::TZORoCTeDACTEClass* anterior = dacte_;
    if (anterior) RemoveFreeNotification(anterior);
    dacte_ = v;
    // The old printer is released only if it still points here; it may already have moved to
    // another component.
    if (anterior && anterior->ZORoCTE() == this) anterior->SetZORoCTE(nullptr);
    if (v) {
      FreeNotification(v);
      v->SetZORoCTE(this);
    }
  }

 protected:
  void Notification(print::TZORoComponent* removido) override {
    if (removido == dacte_) dacte_ = nullptr;
  }

 private:
  print::TZORoCTeDACTEClass* dacte_ = nullptr;
};

}  // namespace fxtest
