#pragma once
// Stored CT-es turned into signed documents: the registers of a carrier (its
// parties, vehicles, a CT-e configuration in homologation in SP), the test
// company certificate in a store of the test's own with its serial in
// configcte.ini, and the checks every built document passes: the official
// document and modal schemas and the signature.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "AcessoServico.h"
#include "BancoCTe.h"
#include "HttpsPeer.h"
#include "TransmissaoFixture.h"
#include "app/shell/TRelogio.h"
#include "cte/management/core/TArquivoConfigCTe.h"
#include "cte/model/TCTe.h"
#include "cte/transmission/TConhecimentos.h"
#include "dfe/core/ChaveAcesso.h"
#include "platform/crypto/CertStore.h"

namespace ctetest {

namespace fs = std::filesystem;
using cte::teste::ErrosAssinatura;
using cte::teste::ErrosSchema;

// The modal group alone, in the CT-e namespace, as its own schema expects it.
inline std::string GrupoModal(const std::string& xml, const std::string& tag) {
  const size_t a = xml.find("<" + tag + ">");
  const size_t b = xml.find("</" + tag + ">");
  if (a == std::string::npos || b == std::string::npos) return "";
  std::string grupo = xml.substr(a, b + tag.size() + 3 - a);
  grupo.insert(tag.size() + 1, " xmlns=\"http://www.portalfiscal.inf.br/cte\"");
  return grupo;
}

// The test company's certificate (CNPJ 11222333000181, the issuer's) in a
// store of the test's own folder, found by the serial configcte.ini names for
// the issuer; its password given when the service asks.
inline void InstalarCertificadoTeste(const fs::path& loja) {
  fs::create_directories(loja / "My");
  fs::copy_file(fxtest::TestCert("client.p12"), loja / "My" / "client.p12", fs::copy_options::overwrite_existing);
  platform::crypto::CertStore::SetRoot(platform::crypto::StoreLocation::CurrentUser, loja);
  const auto store = platform::crypto::CertStore::OpenFolder(loja / "My", {platform::crypto::SecretText("1234")});
  ASSERT_EQ(store.Entries().size(), 1u);
  cte::gestao::TArquivoConfigCTe::GravarNumeroSerie("11222333000181", store.Entries()[0].serial);
  cte::gestao::TvxCTe::DefinirSenhaCertificado(
      [] { return std::optional<platform::crypto::SecretText>(platform::crypto::SecretText("1234")); });
}

// The service that built the CT-e, with its document.
struct Construido {
  std::unique_ptr<cte::gestao::TvxCTe> servico;
  std::unique_ptr<cte::gestao::TvxCTeAcesso> acesso;
  cte::TCTe* doc = nullptr;
  cte::TCTe& operator*() const { return *doc; }
  cte::TCTe* operator->() const { return doc; }
};

// Builds the stored CT-e as a transmission does: configures the component for
// its model, fills the tree.
inline Construido Construir(int codcte) {
  Construido r;
  r.servico = std::make_unique<cte::gestao::TvxCTe>(0, false);
  r.acesso = std::make_unique<cte::gestao::TvxCTeAcesso>(*r.servico);
  auto cte = r.acesso->CarregarCTe(codcte);
  r.acesso->ConfigurarZORo(r.acesso->ModeloDoCTe(cte.get()));
  EXPECT_TRUE(r.acesso->Gerar(*cte));
  r.doc = &r.acesso->Componente().Conhecimentos().Items(0).CTe();
  return r;
}

// Signs the built document through its collection and checks it against the
// document and modal schemas and the signature; returns the signed text.
inline std::string AssinarEValidar(Construido& c, const fs::path& pasta, const std::string& nome) {
  auto& zoro = c.acesso->Componente();
  zoro.Configuracoes().Arquivos().SetIniServicos(std::string(FX_PROGRAM_DIR) + "/Recursos/ZORoCTeServicos.ini");
  zoro.CarregarTabelaServicos(false);
  zoro.Conhecimentos().Assinar();
  cte::Conhecimento& doc = zoro.Conhecimentos().Items(0);
  EXPECT_EQ(doc.Alertas(), "") << nome;
  const std::string xml = doc.XMLAssinado();
  const fs::path arquivo = pasta / (nome + ".xml");
  std::ofstream(arquivo, std::ios::binary) << xml;
  const bool os = c.doc->ide.modelo == 67;
  EXPECT_EQ(ErrosSchema(arquivo.string(), os ? "cteOS_v4.00.xsd" : "cte_v4.00.xsd"), "") << nome;
  EXPECT_EQ(ErrosAssinatura(arquivo.string()), "") << nome;
  if (c.doc->ide.tpCTe != cte::tcComplemento) {
    const std::string modal = GrupoModal(xml, os ? "rodoOS" : "rodo");
    EXPECT_FALSE(modal.empty()) << nome;
    const fs::path arqModal = pasta / (nome + "-modal.xml");
    std::ofstream(arqModal, std::ios::binary) << modal;
    EXPECT_EQ(ErrosSchema(arqModal.string(), os ? "cteModalRodoviarioOS_v4.00.xsd" : "cteModalRodoviario_v4.00.xsd"),
              "")
        << nome;
  }
  return xml;
}

class DocumentoBase : public BancoCTe {
 protected:
  void SetUp() override {
    BancoCTe::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    app::TRelogio::Fixar(vx::TDateTime::Encode(2026, 3, 10, 9, 30, 0));
    pastaXml = programa.pasta() / "xml";
    conn().ExecuteRaw("update configuracaocte set caminhoxml = '" + pastaXml.string() +
                      "', ufambiente = 'SP', tipoambiente = 'Homologação', tipodanfe = 'Retrato', "
                      "formaemissao = 'Normal'");
    InstalarCertificadoTeste(programa.pasta() / "certs");

    codRem = Participante("33.000.167/0001-01", "ISENTO", "INDUSTRIA REMETENTE SA", codSP);
    codDest = Participante("111.444.777-35", "", "JOSE DA SILVA", codRJ);
    codExped = Participante("07.658.708/0001-83", "110.042.490.114", "EXPEDIDORA LTDA", codSP);
    codReceb = Participante("60.000.000/0001-13", "123456789", "RECEBEDORA LTDA", codRJ);
    codOutro = Participante("45.997.418/0001-53", "110042490114", "TOMADOR TERCEIRO LTDA", codSP);
  }

  void TearDown() override {
    cte::gestao::TvxCTe::DefinirSenhaCertificado(nullptr);
    app::TRelogio::Liberar();
    BancoCTe::TearDown();
  }

  int Participante(const std::string& cnpj, const std::string& ie, const std::string& nome, int cidade) {
    return Id("insert into participante (codcidade, razaossocialnome, nomefantasia, cep, logradouro, numero, "
              "complemento, bairro, telefone1, cnpjcpf, inscricaoestadualrg, email) values (" +
              std::to_string(cidade) + ", '" + nome + "', 'FANTASIA " + nome.substr(0, 10) +
              "', '04571-000', 'AV INDUSTRIAL', '100', 'SALA 1', 'CENTRO', '(11) 2222-1111', '" + cnpj + "', '" +
              ie + "', 'fiscal@parte.example') returning codparticipante");
  }

  // A road CT-e of model 57 with the given columns over a plain base (values as
  // SQL literals).
  int NovoCTe(std::map<std::string, std::string> colunas) {
    std::map<std::string, std::string> c = {
        {"codcfop", std::to_string(codCfop)},
        {"codmodeloserie", std::to_string(codSerie57)},
        {"numerocte", "1234"},
        {"codcidadeinicioprestacao", std::to_string(codSP)},
        {"codcidadefimprestacao", std::to_string(codRJ)},
        {"codremetente", std::to_string(codRem)},
        {"coddestinatario", std::to_string(codDest)},
        {"valorcte", "1500"},
        {"valortotal", "1500"},
        {"valorreceber", "1500"},
        {"valordacarga", "25000.5"},
        {"produtopredominante", "'PECAS AUTOMOTIVAS'"},
        {"cst", "'00 - Tributação Normal ICMS'"},
        {"baseicms", "1500"},
        {"aliquotaicms", "12"},
        {"valoricms", "180"},
        {"rntrc", "'012345678'"},
        {"indicadordepagamento", "'A Pagar'"},
        {"tipodocumentos", "'NF-e'"}};
    for (auto& [k, v] : colunas) c[k] = v;
    std::string nomes, valores;
    for (const auto& [k, v] : c) {
      nomes += (nomes.empty() ? "" : ", ") + k;
      valores += (valores.empty() ? "" : ", ") + v;
    }
    return Id("insert into cte (" + nomes + ") values (" + valores + ") returning codcte");
  }

  void Inserir(const std::string& tabela, int codcte, const std::string& colunas, const std::string& valores) {
    conn().ExecuteRaw("insert into " + tabela + " (codcte, " + colunas + ") values (" + std::to_string(codcte) + ", " +
                      valores + ")");
  }

  // The one cargo quantity a road CT-e needs at least.
  void Quantidade(int codcte) { Inserir("qtdcargacet", codcte, "unidade, tipomedida, quantidade", "'KG', 'PESO BRUTO', 500"); }

  // A valid access key of another CT-e of the issuer.
  static std::string Chave(int numero, int modelo = 57) {
    return dfe::MontarChaveAcesso(35, vx::TDateTime::Encode(2026, 2, 1), "11222333000181", 1, numero, 1,
                                  10000000 + numero, modelo);
  }

  Construido Construir(int codcte) { return ctetest::Construir(codcte); }
  std::string AssinarEValidar(Construido& c, const std::string& nome) {
    return ctetest::AssinarEValidar(c, programa.pasta(), nome);
  }

  fs::path pastaXml;
  int codRem = 0, codDest = 0, codExped = 0, codReceb = 0, codOutro = 0;
};

}  // namespace ctetest
