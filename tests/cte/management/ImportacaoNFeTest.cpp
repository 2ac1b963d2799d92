// NF-e XML files into a CT-e: the sum of the notes, one document row per key,
// weights and volumes added up by species, and the files left out reported
// one by one. Every file is read before anything is written, and the rows are
// replaced in one transaction, so a bad selection or a database failure
// keeps what the CT-e had.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BancoCTe.h"
#include "HttpsPeer.h"
#include "NotasXmlTeste.h"
#include "cte/management/core/TImportacaoNFe.h"
#include "dfe/security/TDFeSSL.h"
#include "platform/db/DbError.h"

namespace {

namespace fs = std::filesystem;
using cte::gestao::TImportacaoNFe;
using nfetest::ComDigito;
using nfetest::Nota;
using nfetest::Processada;
using nfetest::Vol;
using vx::Currency;

// The n-th key of the test issuer (n its numeric code), for a note of that
// number and "YYMM".
std::string Chave(int n, int nNF = 1234, const std::string& anoMes = "2503") { return nfetest::ChaveDe(nNF, n, anoMes); }

class ImportacaoNFe : public ctetest::BancoCTe {
 protected:
  void SetUp() override {
    BancoCTe::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // A folder of the case: cases run side by side with files of the same names.
    pasta = fs::path(FX_TEST_TMP) / "importacao_nfe" / testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(pasta);
    codcte = Id("insert into cte (codmodeloserie, numerocte, valordacarga) values (" + std::to_string(codSerie57) +
                ", 0, 777) returning codcte");
  }
  std::string Gravar(const std::string& nome, const std::string& texto) {
    const auto arquivo = (pasta / nome).string();
    std::ofstream(arquivo, std::ios::binary | std::ios::trunc) << texto;
    return arquivo;
  }
  // "modelo|serie|numero|data|valor|chave" of the CT-e's document rows, by key.
  std::vector<std::string> Documentos() {
    return Linhas("select coalesce(modelo,'') || '|' || coalesce(serie,'') || '|' || coalesce(numero,0) || '|' || "
                  "coalesce(dataemissao::text,'') || '|' || coalesce(valortotal,0) || '|' || coalesce(chaveacesso,'') "
                  "from ctenf where codcte = " + std::to_string(codcte) + " order by codctenf");
  }
  // "unidade|tipomedida|quantidade" of the CT-e's cargo rows, by key.
  std::vector<std::string> Quantidades() {
    return Linhas("select unidade || '|' || tipomedida || '|' || quantidade from qtdcargacet where codcte = " +
                  std::to_string(codcte) + " order by codqtdcargacet");
  }
  std::vector<std::string> Linhas(const std::string& sql) {
    std::vector<std::string> r;
    const auto res = conn().ExecuteRaw(sql);
    for (int i = 0; i < res.rowCount(); ++i) r.push_back(res.field(i, 0).AsText());
    return r;
  }
  // A paper note and a quantity the CT-e had before the import.
  void LinhasAnteriores() {
    conn().ExecuteRaw("insert into ctenf (codcte, modelo, numero) values (" + std::to_string(codcte) + ", '01', 55)");
    conn().ExecuteRaw("insert into qtdcargacet (codcte, unidade, tipomedida, quantidade) values (" +
                      std::to_string(codcte) + ", 'KG', 'PESO BRUTO', 9)");
  }
  fs::path pasta;
  int codcte = 0;
};

TEST_F(ImportacaoNFe, TresNotasSomamValoresExatos) {
  LinhasAnteriores();
  const auto r = TImportacaoNFe::ImportarArquivos(
      codcte, {Gravar("a.xml", Processada(Nota("1000.00", {}, "<dhEmi>2025-03-10T23:59:00-03:00</dhEmi>", "1"), Chave(1, 1))),
               Gravar("b.xml", Processada(Nota("2500.50", {}, "<dEmi>2019-07-01</dEmi>", "2"), Chave(2, 2, "1907"))),
               Gravar("c.xml", Processada(Nota("0.01", {}, "<dhEmi>2025-03-11T00:00:00-03:00</dhEmi>", "3"), Chave(3, 3)))});
  EXPECT_EQ(r.total, Currency::Parse("3500.51"));
  EXPECT_EQ(r.importadas, 3);
  EXPECT_EQ(r.relatorio, "");
  // The paper note and the old quantity are replaced by what the notes carry.
  EXPECT_EQ(Documentos(), (std::vector<std::string>{"55|1|1|2025-03-10|1000|" + Chave(1, 1),
                                                    "55|1|2|2019-07-01|2500.5|" + Chave(2, 2, "1907"),
                                                    "55|1|3|2025-03-11|0.01|" + Chave(3, 3)}));
  EXPECT_TRUE(Quantidades().empty());
}

// Every volume group of a note counts: weights into one "KG" row, volumes
// into one row per species, over all the notes.
TEST_F(ImportacaoNFe, PesosEVolumesSomadosPorEspecie) {
  const auto r = TImportacaoNFe::ImportarArquivos(
      codcte, {Gravar("a.xml", Processada(Nota("1.00", {{"3", "CAIXA", "120"}}), Chave(1))),
               Gravar("b.xml", Processada(Nota("1.00", {{"2", "CAIXA", "80"}, {"7", "PALETE", "900"}}), Chave(2))),
               Gravar("c.xml", Processada(Nota("1.00", {{"4", "PALETE", ""}}), Chave(3))),
               // No species: the volumes are not counted; no weight: nothing in "KG".
               Gravar("d.xml", Processada(Nota("1.00", {{"6", "  ", ""}}), Chave(4))),
               Gravar("e.xml", Processada(Nota("1.00", {}), Chave(5)))});
  EXPECT_EQ(r.importadas, 5);
  EXPECT_EQ(r.relatorio, "");
  EXPECT_EQ(Quantidades(), (std::vector<std::string>{"KG|KG|1100", "UNIDADE|CAIXA|5", "UNIDADE|PALETE|11"}));
  EXPECT_EQ(Documentos().size(), 5u);
}

TEST_F(ImportacaoNFe, DoisGruposDeVolumeNaMesmaNota) {
  const auto r = TImportacaoNFe::ImportarArquivos(
      codcte, {Gravar("a.xml", Processada(Nota("500.00", {{"10", "CAIXA", "120.000"}, {"1", "PALETE", "40.000"}})))});
  EXPECT_EQ(r.importadas, 1);
  EXPECT_EQ(Quantidades(), (std::vector<std::string>{"KG|KG|160", "UNIDADE|CAIXA|10", "UNIDADE|PALETE|1"}));
}

// A species longer than the 20 characters the cargo row (and the CT-e) holds
// keeps its first 20, cut between whole characters, and still adds up.
TEST_F(ImportacaoNFe, EspecieLongaFicaComVinteCaracteres) {
  const std::string longa = "CAIXA DE PAPELÃO ONDULADO REFORÇADO";  // 35 characters, as the schema allows up to 60
  const auto r = TImportacaoNFe::ImportarArquivos(
      codcte, {Gravar("a.xml", Processada(Nota("1.00", {{"2", longa, ""}, {"3", "CAIXA DE PAPELÃO OND", ""}}), Chave(1)))});
  EXPECT_EQ(r.importadas, 1) << r.relatorio;
  EXPECT_EQ(Quantidades(), (std::vector<std::string>{"UNIDADE|CAIXA DE PAPELÃO OND|5"}));
}

// A note the CT-e cannot carry is refused with its reason and nothing of it
// is written: a consumer note, a note whose protocol does not authorise it
// (denied, rejected, no answer, another note's protocol) and a note without
// a protocol at all, which no one can tell was ever authorised.
TEST_F(ImportacaoNFe, NotasQueOCTeNaoLeva) {
  LinhasAnteriores();
  std::string nfce = Nota("9.00", {{"1", "SACO", "5"}});
  nfce.replace(nfce.find("<mod>55</mod>"), 13, "<mod>65</mod>");
  std::string outroModelo = Nota("9.00", {});
  outroModelo.replace(outroModelo.find("<mod>55</mod>"), 13, "<mod>01</mod>");
  std::string semCStat = Processada(Nota("9.00", {}), Chave(7));
  semCStat.erase(semCStat.find("<cStat>"), std::string("<cStat>100</cStat>").size());
  std::string outraChave = Processada(Nota("9.00", {}), Chave(8));
  outraChave.replace(outraChave.find("<chNFe>") + 7, 44, Chave(9));
  // A note that does not name itself, or names no key, with a protocol of some other note.
  std::string semId = Processada(Nota("9.00", {}), Chave(10));
  semId.erase(semId.find(" Id=\"NFe"), std::string(" Id=\"NFe\"").size() + 44);
  std::string idVazio = Processada(Nota("9.00", {}), Chave(11));
  idVazio.erase(idVazio.find("Id=\"NFe") + 7, 44);
  std::string idCurto = Processada(Nota("9.00", {}), Chave(12));
  idCurto.erase(idCurto.find("Id=\"NFe") + 7, 1);
  struct Caso {
    std::string nome, texto, erro;
  };
  const std::vector<Caso> casos = {
      {"nfce.xml", Processada(nfce, Chave(1)), "NFC-e (modelo 65) não pode ser documento de CT-e"},
      {"modelo01.xml", Processada(outroModelo, Chave(2)), "Documento de modelo 1 não é uma NF-e (modelo 55)"},
      {"denegada.xml", Processada(Nota("9.00", {{"1", "CAIXA", "5"}}), Chave(3), "302", "Uso Denegado: Irregularidade fiscal do destinatário"),
       "NF-e não autorizada (cStat 302: Uso Denegado: Irregularidade fiscal do destinatário)"},
      {"denegada110.xml", Processada(Nota("9.00", {}), Chave(4), "110", "Uso Denegado"), "NF-e não autorizada (cStat 110: Uso Denegado)"},
      {"rejeitada.xml", Processada(Nota("9.00", {}), Chave(5), "539", ""), "NF-e não autorizada (cStat 539)"},
      {"sem_cstat.xml", semCStat, "NF-e não autorizada (cStat ausente: Autorizado o uso da NF-e)"},
      {"outra_chave.xml", outraChave, "Protocolo de autorização de outra NF-e (chave " + Chave(9) + ")"},
      {"sem_id.xml", semId, "NF-e sem chave de acesso própria (Id de infNFe)"},
      {"id_vazio.xml", idVazio, "NF-e sem chave de acesso própria (Id de infNFe)"},
      {"id_curto.xml", idCurto, "NF-e sem chave de acesso própria (Id de infNFe)"},
      {"sem_protocolo.xml", "<?xml version=\"1.0\"?>" + Nota("9.00", {{"1", "CAIXA", "5"}}), "NFe sem Protocolo de Autorização"},
      {"vazio.xml", "", "O arquivo está vazio: "},
  };
  std::vector<std::string> arquivos;
  for (const auto& c : casos) arquivos.push_back(Gravar(c.nome, c.texto));
  arquivos.push_back(Gravar("fora_de_prazo.xml", Processada(Nota("20.00", {{"2", "CAIXA", "7"}}), Chave(6), "150",
                                                            "Autorizado o uso da NF-e, autorização fora de prazo")));
  const auto r = TImportacaoNFe::ImportarArquivos(codcte, arquivos);
  std::string esperado;
  for (std::size_t i = 0; i < casos.size(); ++i) {
    const std::string erro = casos[i].erro.back() == ' ' ? casos[i].erro + arquivos[i] : casos[i].erro;
    esperado += "Arquivo: " + arquivos[i] + "\r\nErro   : " + erro + "\r\n";
  }
  EXPECT_EQ(r.relatorio, esperado);
  EXPECT_EQ(r.importadas, 1);
  EXPECT_EQ(r.total, Currency::Parse("20"));
  EXPECT_EQ(Documentos(), (std::vector<std::string>{"55|1|1234|2025-03-10|20|" + Chave(6)}));
  EXPECT_EQ(Quantidades(), (std::vector<std::string>{"KG|KG|7", "UNIDADE|CAIXA|2"}));
}

// A note signed with the test certificate, as its issuer sends it (the NFe
// element without a declaration, ready for the protocol's envelope).
std::string Assinada(const std::string& nota) {
  dfe::TDFeSSL ssl;
  ssl.SetSSLCryptLib(dfe::cryWinCrypt);
  ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
  ssl.SetArquivoPFX(fxtest::TestCert("client.p12"));
  ssl.SetSenha("1234");
  std::string r = ssl.Assinar(nota, "NFe", "infNFe");
  if (r.rfind("<?xml", 0) == 0) r.erase(0, r.find("?>") + 2);
  return r;
}

// A note whose key is not its own would put another document's key in the
// CT-e with this file's value, weights and volumes; a signed note changed
// after signing is not the note its issuer signed. Each is refused naming
// the field, and nothing of it is written; the genuine signed note and an
// unsigned one whose key is its own are imported.
TEST_F(ImportacaoNFe, ChaveDeOutraNotaOuAssinaturaQueNaoConfereRecusadas) {
  LinhasAnteriores();
  const std::string corpo = nfetest::kChave.substr(0, 43);
  std::string digitoErrado = nfetest::kChave;
  digitoErrado[43] = digitoErrado[43] == '9' ? '0' : '9';
  std::string modelo65 = corpo;
  modelo65.replace(20, 2, "65");
  std::string outraSerieNumero = corpo;
  outraSerieNumero.replace(22, 12, "002000005678");
  std::string outroCnpj = corpo;
  outroCnpj.replace(6, 14, "11222333000181");
  const std::string zeros(44, '0');

  const std::string nota = Nota("77.00", {{"3", "CAIXA", "12.5"}});
  const std::string assinada = Assinada(nota);
  ASSERT_NE(assinada.find("<SignatureValue>"), std::string::npos);
  // One value of the signed note changed: its digest no longer agrees.
  std::string alterada = assinada;
  alterada.replace(alterada.find("<vNF>77.00</vNF>"), 16, "<vNF>97.00</vNF>");
  // The genuine signature of that note carried by another one.
  const std::string assinatura = assinada.substr(assinada.find("<Signature"), assinada.rfind("</NFe>") - assinada.find("<Signature"));
  std::string transplantada = Processada(Nota("77.00", {{"3", "CAIXA", "12.5"}}), Chave(3));
  transplantada.replace(transplantada.find("</NFe>"), 0, assinatura);
  // A signature group that signs nothing.
  std::string vazia = nota;
  vazia.replace(vazia.rfind("</NFe>"), 6,
                "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo/></Signature></NFe>");

  struct Caso {
    std::string nome, texto, erro;
  };
  const std::vector<Caso> casos = {
      {"digito.xml", Processada(nota, digitoErrado),
       std::string("Dígito verificador da chave de acesso inválido (") + digitoErrado[43] + "; o correto é 9)"},
      {"modelo65.xml", Processada(nota, ComDigito(modelo65)), "Modelo da chave de acesso (65) difere da NF-e (mod 55)"},
      {"serie_numero.xml", Processada(nota, ComDigito(outraSerieNumero)),
       "Série da chave de acesso (002) difere da NF-e (serie 001)"},
      {"cnpj.xml", Processada(nota, ComDigito(outroCnpj)),
       "CNPJ/CPF do emitente da chave de acesso (11222333000181) difere da NF-e (CNPJ 12345678000195)"},
      {"zeros.xml", Processada(nota, zeros), "Chave de acesso da NF-e com todos os dígitos zero"},
      {"alterada.xml", Processada(alterada),
       "Assinatura da NF-e inválida: DigestValue não confere. Conteúdo de \"infNFe\" foi alterado"},
      {"transplantada.xml", transplantada,
       "Assinatura da NF-e inválida: Erro: Nenhum elemento do documento tem o Id \"NFe" + nfetest::kChave +
           "\" da assinatura"},
      {"assinatura_vazia.xml", Processada(vazia),
       "Assinatura da NF-e inválida: Erro: A assinatura deve ter SignedInfo como primeiro elemento, com uma única "
       "Reference"},
  };
  std::vector<std::string> arquivos;
  for (const auto& c : casos) arquivos.push_back(Gravar(c.nome, c.texto));
  // Refused alone, each of them leaves the CT-e as it was.
  for (std::size_t i = 0; i < casos.size(); ++i) {
    SCOPED_TRACE(casos[i].nome);
    const auto r = TImportacaoNFe::ImportarArquivos(codcte, {arquivos[i]});
    EXPECT_EQ(r.importadas, 0);
    EXPECT_EQ(r.relatorio, "Arquivo: " + arquivos[i] + "\r\nErro   : " + casos[i].erro + "\r\n");
    EXPECT_EQ(Quantidades(), (std::vector<std::string>{"KG|PESO BRUTO|9"}));
  }
  // The genuine note's signature holds for an outside checker too, the changed one's does not.
  const auto xmlsec = [](const std::string& arquivo) {
    return std::system(("xmlsec1 --verify --trusted-pem '" + fxtest::TestCert("ca.pem") + "' --id-attr:Id infNFe '" +
                        arquivo + "' >/dev/null 2>&1")
                           .c_str());
  };
  arquivos.push_back(Gravar("assinada.xml", Processada(assinada)));
  EXPECT_EQ(xmlsec(arquivos.back()), 0);
  EXPECT_NE(xmlsec(arquivos[5]), 0);
  arquivos.push_back(Gravar("sem_assinatura.xml", Processada(Nota("3.00", {}), Chave(2))));
  const auto r = TImportacaoNFe::ImportarArquivos(codcte, arquivos);
  EXPECT_EQ(r.importadas, 2) << r.relatorio;
  EXPECT_EQ(r.total, Currency::Parse("80"));
  EXPECT_EQ(Documentos(), (std::vector<std::string>{"55|1|1234|2025-03-10|77|" + nfetest::kChave,
                                                    "55|1|1234|2025-03-10|3|" + Chave(2)}));
  EXPECT_EQ(Quantidades(), (std::vector<std::string>{"KG|KG|12.5", "UNIDADE|CAIXA|3"}));
}

// A weight that is no finite number in the schema's form never reaches a
// cargo row: the file is refused naming the field.
TEST_F(ImportacaoNFe, PesoInfinitoOuNaoNumeroRecusado) {
  LinhasAnteriores();
  for (const char* peso : {"inf", "infinity", "nan", "1e5"}) {
    SCOPED_TRACE(peso);
    const std::string arquivo = Gravar("peso.xml", Processada(Nota("1.00", {{"1", "CAIXA", peso}})));
    const auto r = TImportacaoNFe::ImportarArquivos(codcte, {arquivo});
    EXPECT_EQ(r.importadas, 0);
    EXPECT_EQ(r.relatorio, "Arquivo: " + arquivo + "\r\nErro   : Valor inválido em pesoB (" + peso + ") no arquivo " +
                               arquivo + "\r\n");
    EXPECT_EQ(Quantidades(), (std::vector<std::string>{"KG|PESO BRUTO|9"}));
  }
}

// The same note chosen twice (the same file, or a copy of it): one document
// row, its value and weight counted once, the later file named in the report.
TEST_F(ImportacaoNFe, MesmaNotaDuasVezesContadaUmaVez) {
  const std::string texto = Processada(Nota("150.25", {{"2", "CAIXA", "10.5"}}), Chave(1));
  const std::string nota = Gravar("a.xml", texto), copia = Gravar("copia.xml", texto);
  const std::string outra = Gravar("b.xml", Processada(Nota("9.75", {{"1", "CAIXA", "1.5"}}), Chave(2)));
  const auto r = TImportacaoNFe::ImportarArquivos(codcte, {nota, outra, nota, copia});
  EXPECT_EQ(r.importadas, 2);
  EXPECT_EQ(r.total, Currency::Parse("160.00"));
  EXPECT_EQ(Documentos().size(), 2u);
  EXPECT_EQ(Quantidades(), (std::vector<std::string>{"KG|KG|12", "UNIDADE|CAIXA|3"}));
  const std::string repetida = "\r\nErro   : NF-e " + Chave(1) + " já importada pelo arquivo " + nota + "\r\n";
  EXPECT_EQ(r.relatorio, "Arquivo: " + nota + repetida + "Arquivo: " + copia + repetida);
}

// Each file left out is two report lines, whatever made it fail; nothing
// outside a hostile file is read, and the good file is still imported.
TEST_F(ImportacaoNFe, ArquivosRecusadosNoRelatorio) {
  const std::string segredo = Gravar("segredo.txt", "SEGREDO-DO-SERVIDOR");
  std::string entidade = Processada(Nota("5.00", {{"1", "&x;", "1"}}), Chave(9));
  entidade.replace(entidade.find("<nfeProc"), 0, "<!DOCTYPE nfeProc [<!ENTITY x SYSTEM \"file://" + segredo + "\">]>");
  struct Caso {
    std::string nome, texto, erro;
  };
  const std::vector<Caso> casos = {
      {"sem_protocolo.xml", "<?xml version=\"1.0\"?>" + Nota("10.00", {{"1", "CAIXA", "1"}}),
       "NFe sem Protocolo de Autorização"},
      {"cte.xml", "<cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><CTe/></cteProc>",
       "não é uma NF-e"},
      {"quebrado.xml", Processada(Nota("1.00", {})).substr(0, 300), "XML inválido"},
      {"entidade.xml", entidade, "DTD"},
      {"profundo.xml", nfetest::Profundo(), "XML inválido"},
  };
  std::vector<std::string> arquivos;
  for (const auto& c : casos) arquivos.push_back(Gravar(c.nome, c.texto));
  arquivos.push_back(Gravar("boa.xml", Processada(Nota("42.00", {}), Chave(1))));
  const auto r = TImportacaoNFe::ImportarArquivos(codcte, arquivos);
  EXPECT_EQ(r.importadas, 1);
  EXPECT_EQ(r.total, Currency::Parse("42"));
  std::string::size_type pos = 0;
  for (std::size_t i = 0; i < casos.size(); ++i) {
    const std::string cabeca = "Arquivo: " + arquivos[i] + "\r\nErro   : ";
    ASSERT_EQ(r.relatorio.compare(pos, cabeca.size(), cabeca), 0) << r.relatorio;
    const auto fim = r.relatorio.find("\r\n", pos + cabeca.size());
    const std::string erro = r.relatorio.substr(pos + cabeca.size(), fim - pos - cabeca.size());
    EXPECT_NE(erro.find(casos[i].erro), std::string::npos) << casos[i].nome << ": " << erro;
    pos = fim + 2;
  }
  EXPECT_EQ(pos, r.relatorio.size());
  EXPECT_EQ(r.relatorio.find("SEGREDO"), std::string::npos);
  EXPECT_EQ(Documentos(), (std::vector<std::string>{"55|1|1234|2025-03-10|42|" + Chave(1)}));
}

TEST_F(ImportacaoNFe, NenhumArquivoImportadoNadaApagado) {
  LinhasAnteriores();
  const auto antes = Documentos();
  const auto r = TImportacaoNFe::ImportarArquivos(
      codcte, {Gravar("sem_protocolo.xml", Nota("10.00", {})), Gravar("vazio.xml", ""), (pasta / "nao_existe.xml").string()});
  EXPECT_EQ(r.importadas, 0);
  EXPECT_EQ(r.total, Currency());
  EXPECT_EQ(Documentos(), antes);
  EXPECT_EQ(Quantidades(), (std::vector<std::string>{"KG|PESO BRUTO|9"}));
  EXPECT_NE(r.relatorio.find("Arquivo: " + (pasta / "nao_existe.xml").string()), std::string::npos);
}

TEST_F(ImportacaoNFe, FalhaDoBancoNoMeioMantemAsLinhasAntigas) {
  LinhasAnteriores();
  const auto antes = Documentos();
  conn().ExecuteRaw(
      "create function pg_temp.recusa() returns trigger language plpgsql as $$ begin "
      "if new.chaveacesso = '" + Chave(2) + "' then raise exception 'disco cheio'; end if; return new; end $$");
  conn().ExecuteRaw("create trigger recusa before insert on ctenf for each row execute function pg_temp.recusa()");
  EXPECT_THROW((void)TImportacaoNFe::ImportarArquivos(
                   codcte, {Gravar("a.xml", Processada(Nota("1.00", {{"1", "CAIXA", "5"}}), Chave(1))),
                            Gravar("b.xml", Processada(Nota("2.00", {}), Chave(2)))}),
               platform::db::DbError);
  conn().ExecuteRaw("drop trigger recusa on ctenf");
  EXPECT_EQ(Documentos(), antes);
  EXPECT_EQ(Quantidades(), (std::vector<std::string>{"KG|PESO BRUTO|9"}));
}

}  // namespace
