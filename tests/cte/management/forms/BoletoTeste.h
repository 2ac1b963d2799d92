/*
 * The fixture empties and reseeds the boleto tables before each test, which then builds its rows
 * from the ground up: a bank and participants, a CT-e that refers to them, and Boleto, which
 * passes those keys to the generation. Printing goes through the static TBoletoCTe::imprimir hook,
 * diverted here to PDFs whose paths collect in impressos. Remittance output is located with
 * PastaRemessa, listed with Arquivos and parsed by LerRemessa in an external Python process. The
 * hooks are static and outlive a test, so TearDown has to put them back.
 */
#pragma once
// What the boleto tests share: a company database at the program's schema with
// the payee's settings, banks as the platform's bank fixtures hold them,
// participants, CT-es and boletos stored by the generation; today's date as
// remittance names carry it, the folder's files, and the remittance reader
// written from the banks' published positions.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "FerramentasPdf.h"
#include "HttpsPeer.h"
#include "RegistroTeste.h"
#include "cte/management/boleto/TBoletoCTe.h"
#include "cte/management/core/TEmailBoleto.h"
#include "cte/management/forms/TFuncoesBoletoCTE.h"
#include "cte/management/forms/TFuncoesModuloCTE.h"
#include "platform/boleto/TZORoBoleto.h"
#include "platform/boleto/TZORoBoletoFC.h"

namespace boletotest {

namespace db = platform::db;
namespace fs = std::filesystem;
using cte::gestao::TBoletoCTe;
using cte::gestao::TNovoBoletoCTe;
using cte::gestao::telas::TFuncoesBoletoCTE;
using cte::gestao::telas::TFuncoesModuloCTE;
using namespace registrostest;

// Day comes first here, while Encode takes the year first: Dia(10, 3, 2025) calls Encode(2025, 3,
// 10).
inline vx::TDate Dia(int d, int m, int a) { return vx::TDate::Encode(a, m, d); }

// DDMMYYYY of today.
inline std::string Hoje() {
  const auto p = vx::TDateTime(vx::TDayCount::Now()).Parts();
  char b[32];
  // Zero padding keeps the width at eight digits: 5 March 2025 gives 05032025.
  std::snprintf(b, sizeof b, "%02d%02d%04d", p.day, p.month, p.year);
  return b;
}

// The reader of remittance files: its "key=value" lines, or its complaint.
inline std::map<std::string, std::string> LerRemessa(const fs::path& arquivo, std::string& erros) {
  const auto s = fxtest::Executar(
      "/usr/bin/python3",
      {QString(FX_SOURCE_ROOT) + "/tests/platform/boleto/leitor_cnab.py", QString::fromStdString(arquivo.string())});
  // Overwritten on every call and empty only when the reader exits with 0. Lines printed before a
  // failure are still parsed and returned, so check erros before trusting the map.
  erros = s.codigo == 0 ? "" : s.erros + " (" + std::to_string(s.codigo) + ")";
  std::map<std::string, std::string> campos;
  std::istringstream in(s.texto);
  std::string linha;
  // The split is at the first '=', so "a=b=c" stores "b=c" under "a". Lines without '=' are
  // dropped, and a repeated key keeps its last value.
  while (std::getline(in, linha))
    if (const auto i = linha.find('='); i != std::string::npos) campos[linha.substr(0, i)] = linha.substr(i + 1);
  return campos;
}

inline std::vector<std::string> Arquivos(const fs::path& pasta) {
  std::vector<std::string> r;
  // Iterating a missing folder would throw; the check makes it an empty list instead. The names
  // come in no guaranteed order, and subfolders are listed but not entered.
  if (fs::exists(pasta))
    for (const auto& e : fs::directory_iterator(pasta)) r.push_back(e.path().filename().string());
  return r;
}

class BoletoCTe : public RegistroTeste {
 protected:
  void SetUp() override {
    RegistroTeste::SetUp();
    // Restarting the identities makes generated codes begin again in every test; cascade also
    // empties tables whose foreign keys point at these.
    conn().ExecuteRaw(
        "truncate boleto, contasareceber, vinculocrboleto, cliente, banco, participante, cte restart identity cascade");
    cidade = conn().ExecuteRaw("select codcidade from cidade where codigomunicipio = 4106902").field(0, 0).AsInt32();
    // The insert runs only when emitente is empty, so the update below always has a row to work
    // on.
    if (conn().ExecuteRaw("select count(*) from emitente").field(0, 0).AsInt64() == 0)
      conn().ExecuteRaw("insert into emitente (razaosocial) values ('Transportes Fretix Ltda')");
    conn().ExecuteRaw("update emitente set nomefantasia = 'Fretix', telefone = '4133334444', numero = '100'");
    // An update without a where clause: it changes nothing unless configuracao already has a row.
    // Charges and day counts start at zero, so a test sets only the ones it is about.
    conn().ExecuteRaw(
        "update configuracao set boleto_cedentenome = 'Transportes Fretix Ltda', boleto_cedentecnpjcpf = "
        "'12.345.678/0001-95', boleto_cedentelogradouro = 'Rua das Acácias', boleto_cedentebairro = 'Centro', "
        "boleto_cedentecidade = 'Curitiba', boleto_cedentecep = '80010000', boleto_cedenteuf = 'PR', "
        "boleto_cedentecodigocedente = '4567890', boleto_sequencianumero = 41, boleto_alterarnumeroboleto = false, "
        "boleto_juros = 0, boletoporcjuros = 0, boletoporcmultames = 0, boleto_jurosaposvenc = false, "
        "boleto_multa = 0, boleto_desconto = 0, banco_diasprotetosaposvencimento = 0, "
        "boleto_diasmultaaposvencimento = 0, boleto_mensagem = 'Referente ao frete', boleto_especie = 'DM', "
        "boleto_moeda = 'R$', boleto_localpagto = 'Pagável em qualquer banco', boleto_instrucao1 = '6', "
        "boleto_instrucao2 = ''");
    // Static values that would otherwise carry over from the previous test.
    TFuncoesBoletoCTE::emissao.reset();
    TFuncoesBoletoCTE::vencimento.reset();
    impressos.clear();
    // The lambda captures this fixture, so it must not stay installed after the test ends.
    TBoletoCTe::imprimir = [this](platform::boleto::TZORoBoleto& b, platform::boleto::TZORoBoletoFC& fc) {
      // Numbered from the PDFs already recorded: the first is impresso-1.pdf, the next
      // impresso-2.pdf.
      const fs::path pdf = programa.pasta() / ("impresso-" + std::to_string(impressos.size() + 1) + ".pdf");
      fc.GerarPDF(b, pdf.string());
      impressos.push_back(pdf);
    };
    TFuncoesModuloCTE::aoCriarJanela = Condutor();
    cte::gestao::TEmailBoleto::CaAdicional = fxtest::TestCert("ca.pem");
  }
  void TearDown() override {
    TFuncoesModuloCTE::aoCriarJanela = nullptr;
    // Back to real printing rather than to null, so the hook stays callable.
    TBoletoCTe::imprimir = [](platform::boleto::TZORoBoleto& b, platform::boleto::TZORoBoletoFC& fc) {
      fc.Imprimir(b);
    };
    cte::gestao::TEmailBoleto::CaAdicional.clear();
    RegistroTeste::TearDown();
  }

  // A bank as the platform's bank fixtures hold it.
  int Banco(int numero, const std::string& nome, const std::string& seqremessa = "", int nossonumero = -1) {
    // These values serve every bank number without a line of its own below.
    std::string agencia = "3390", digag = "1", conta = "12345", digconta = "6", convenio = "", carteira = "09",
                modalidade = "";
    // The commas keep all the assignments in one statement under the if; a semicolon in between
    // would apply the rest to every bank.
    if (numero == 1) agencia = "1606", digag = "3", conta = "6809350", digconta = "X", convenio = "1234567",
                     carteira = "17", modalidade = "019";
    if (numero == 104) agencia = "1234", digag = "0", conta = "5678", digconta = "1", convenio = "654321", carteira = "1";
    if (numero == 756) agencia = "4321", digag = "9", conta = "12345", digconta = "7", carteira = "1";
    // An empty seqremessa and a negative nossonumero are stored as null, while a nossonumero of 0
    // is stored as 0.
    return conn()
        .Execute("insert into banco (nomebanco, numbanco, digbanco, agencia, digagencia, numconta, digconta, "
                 "cedenteconvenio, carteira, variacaomodalidade, seqremessa, nossonumero) values (:nome, :num, '0', "
                 ":ag, :dag, :conta, :dconta, :conv, :cart, :mod, :seq, :nosso) returning codbanco",
                 {{"nome", nome}, {"num", std::to_string(numero)}, {"ag", agencia}, {"dag", digag}, {"conta", conta},
                  {"dconta", digconta}, {"conv", convenio}, {"cart", carteira}, {"mod", modalidade},
                  {"seq", seqremessa.empty() ? db::Value() : db::Value(seqremessa)},
                  {"nosso", nossonumero < 0 ? db::Value() : db::Value(nossonumero)}})
        .field(0, 0)
        .AsInt32();
  }
  int Participante(const std::string& nome, const std::string& cnpjcpf) {
    // All participants share this address and the city found in SetUp; an empty cnpjcpf becomes
    // null.
    return conn()
        .Execute("insert into participante (razaossocialnome, cnpjcpf, codcidade, logradouro, numero, bairro, cep, "
                 "email, telefone1, telefone2, inscricaomuunicipal) values (:n, :d, :c, 'Avenida São João', '1500', "
                 "'Centro', '01035-000', 'financeiro@cliente.test', '1133334444', '11999998888', '123') "
                 "returning codparticipante",
                 {{"n", nome}, {"d", cnpjcpf.empty() ? db::Value() : db::Value(cnpjcpf)}, {"c", db::Value(cidade)}})
        .field(0, 0)
        .AsInt32();
  }
  int Cte(double valor, int tomador, int remetente = 0) {
    // Every CT-e gets number 1, so tell them apart by the returned codcte. A remetente of 0 means
    // none and is stored as null.
    return conn()
        .Execute("insert into cte (numerocte, valortotal, codtomador, codremetente) values (1, :v, :t, :r) "
                 "returning codcte",
                 {{"v", db::Value(valor)}, {"t", db::Value(tomador)}, {"r", remetente ? db::Value(remetente) : db::Value()}})
        .field(0, 0)
        .AsInt32();
  }
  int Cliente(const std::string& nome, const std::string& cnpjcpf) {
    return conn()
        .Execute("insert into cliente (razaosocialnome, cnpjcpf) values (:n, :d) returning codcliente",
                 {{"n", nome}, {"d", cnpjcpf.empty() ? db::Value() : db::Value(cnpjcpf)}})
        .field(0, 0)
        .AsInt32();
  }
  // A boleto stored by the generation, due 10/03/2025, of CT-e codcte.
  int Boleto(int codbanco, int codcte, double valor = 1234.56) {
    TNovoBoletoCTe n;
    n.codbanco = codbanco;
    n.codcte = codcte;
    // Each call inserts another participant with this name and CNPJ, and ClientePagador turns its
    // code into the client code. The payer is therefore not taken from the CT-e's tomador.
    n.codcliente = TBoletoCTe::ClientePagador(conn(), Participante("José da Conceição Ltda", "98.765.432/0001-10"));
    n.valor = valor;
    n.emissao = Dia(20, 2, 2025);
    n.vencimento = Dia(10, 3, 2025);
    return TBoletoCTe::GerarBoleto(conn(), n);
  }
  std::string Coluna(const std::string& sql) {
    const auto r = conn().ExecuteRaw(sql);
    // No row and a null column both read "<nulo>"; an empty text stays empty. Only the first
    // column of the first row is looked at.
    return r.rowCount() == 0 || r.field(0, 0).IsNull() ? std::string("<nulo>") : r.field(0, 0).AsText();
  }
  // The folder of the account registered under that name: the company
  // database's, the bank's, then the account's own.
  fs::path PastaRemessa(const std::string& banco, db::Connection* outra = nullptr) {
    // With outra, both the database name and the account come from that connection. If several
    // accounts share the name, the lowest codbanco wins.
    const auto r = (outra ? *outra : conn())
                       .Execute("select current_database(), 'Agência ' || agencia || '-' || digagencia || ' Conta ' "
                                "|| numconta || '-' || digconta from banco where nomebanco = :n order by codbanco "
                                "limit 1",
                                {{"n", banco}});
    // A placeholder path, for which Arquivos returns an empty list as long as no such folder
    // exists.
    if (r.rowCount() == 0) return programa.pasta() / "Boleto" / "Remessa" / "<sem conta>";
    // Bank 1 from Banco ends in "Agência 1606-3 Conta 6809350-X", below the folder with the bank's
    // name.
    return programa.pasta() / "Boleto" / "Remessa" / r.field(0, 0).AsText() / banco / r.field(0, 1).AsText();
  }

  int cidade = 0;
  std::vector<fs::path> impressos;
};

}  // namespace boletotest
