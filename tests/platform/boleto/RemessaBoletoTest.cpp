// Remittance files of each bank with a layout, read back by a python3 reader written
// from the banks' published field positions (leitor_cnab.py beside this file); their
// names and sequence numbers; and what is refused before any file is written.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QDir>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "CenariosBoleto.h"
#include "DiscoExFat.h"
#include "FerramentasPdf.h"
#include "ReferenciaBoleto.h"
#include "platform/boleto/EBoletoException.h"
#include "platform/boleto/TArquivoRemessa.h"
#include "platform/boleto/TRemessaPendente.h"

namespace pb = platform::boleto;
namespace fs = std::filesystem;
using namespace fxtest::boleto;

namespace {

// Result of one run of the reader: exit code, error text and the key=value pairs it printed.
// codigo starts at -1, so a default Leitura does not look like a good run, which is 0.
struct Leitura {
  int codigo = -1;
  std::string erros;
  std::map<std::string, std::string> campos;
  // Const lookup that does not insert, unlike std::map's own operator[]. A key the reader did not
  // print gives "<ausente>" instead of "", so a check that a field is blank (mensagem4, for one)
  // fails when the field was not reported at all.
  const std::string& operator[](const std::string& k) const {
    static const std::string ausente = "<ausente>";
    auto it = campos.find(k);
    return it == campos.end() ? ausente : it->second;
  }
};

// Runs the python reader on the file and turns its standard output into the map. Lines without '='
// are dropped. Blanks are kept as printed, since the agreement and account fields are compared
// with their padding.
Leitura Ler(const fs::path& arquivo) {
  const auto s = fxtest::Executar(
      "/usr/bin/python3",
      {QString(FX_SOURCE_ROOT) + "/tests/platform/boleto/leitor_cnab.py", QString::fromStdString(arquivo.string())});
  Leitura l;
  l.codigo = s.codigo;
  l.erros = s.erros;
  std::istringstream in(s.texto);
  std::string linha;
  while (std::getline(in, linha)) {
    // The split is at the first '=', so a value may itself hold one.
    const auto i = linha.find('=');
    if (i != std::string::npos) l.campos[linha.substr(0, i)] = linha.substr(i + 1);
  }
  return l;
}

// Today as ddmmyyyy for 4 and ddmmyy for 2: 4 March 2025 gives "04032025" or "040325". Callers
// take it before and after generating the file and accept either, so a run that crosses midnight
// still passes.
std::string Hoje(int digitosAno) {
  const auto p = vx::TDate(vx::TDayCount::Now()).Parts();
  char b[16];
  // The '*' takes its width from digitosAno, which keeps a year such as 2005 as "05" in the short
  // form.
  std::snprintf(b, sizeof b, "%02d%02d%0*d", p.day, p.month, digitosAno, digitosAno == 4 ? p.year : p.year % 100);
  return b;
}

// Whole content in binary mode, so the CR LF endings are compared as well. A file that cannot be
// opened reads as an empty string.
std::string Bytes(const fs::path& arquivo) {
  std::ifstream f(arquivo, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), {});
}

// Names in the folder, hidden ones included, which is how a leftover temporary file is noticed.
// The order of directory_iterator is unspecified, so callers compare only with lists of no name or
// one.
std::vector<std::string> Arquivos(const fs::path& pasta) {
  std::vector<std::string> r;
  for (const auto& e : fs::directory_iterator(pasta)) r.push_back(e.path().filename().string());
  return r;
}

// Component of the bank with two titles, the full one first and the simple one second. The order
// matters: titulo.1 and titulo.2 in the reader's output, and ListaDeBoletos[0] and [1] in the
// tests, rely on it.
pb::TZORoBoleto ComDoisTitulos(int banco, const std::string& pasta) {
  pb::TZORoBoleto b = Componente(banco);
  b.ListaDeBoletos = {TituloCompleto(banco), TituloSimples(banco)};
  b.DirArqRemessa = pasta;
  return b;
}


}  // namespace

TEST(RemessaBoleto, Cnab240DeCadaBancoLidoPelasPosicoesPublicadas) {
  // The sum for 4321 0000123456 0000042 is 40 + 60 + 21 + 34 = 155; 155 % 11 is 1, so the digit
  // expected here is "0".
  const std::string sicoobDV = std::to_string(RefDigitoSicoob("4321", Zeros("123456", 10), "0000042"));
  // What differs from bank to bank; everything else is checked with the same values for the three.
  // versoes is the file version followed by the batch version, so "083042" means 083 and 042.
  struct Caso {
    int banco;
    std::string convenioArquivo, convenioLote, conta, nossoNumero, carteira, emissao, versoes, nomeBanco;
  };
  // Fields are written at their full width, with the zeros or blanks that fill them. Literals
  // split in pieces are joined by the compiler: "01234" "0" "654321" "00000000" is one account
  // field of 5 + 1 + 6 + 8 = 20 positions.
  const Caso casos[] = {
      {1, "001234567001417019  ", "001234567001417019  ", "016063000006809350X ", "12345670000000042   ", "7",
       "1122", "083042", "BANCO DO BRASIL S.A."},
      {104, std::string(20, '0'), "654321" + std::string(14, '0'), "01234" "0" "654321" "00000000",
       "000" "14" + Zeros("42", 15), "1", "1220", "101060", "CAIXA ECONOMICA FEDERAL"},
      {756, std::string(20, ' '), std::string(20, ' '), "043219000000012345" "7 ",
       "000000042" + sicoobDV + "01" "01" "4" "     ", "1", "1222", "081040", "SICOOB"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.banco);
    const std::string pasta = fxtest::PastaTeste("remessa240_" + std::to_string(c.banco));
    pb::TZORoBoleto b = ComDoisTitulos(c.banco, pasta);
    b.NomeArqRemessa = "REM-teste_6.txt";
    const std::string antes = Hoje(4);
    const fs::path arquivo = b.GerarRemessa(6);
    const std::string depois = Hoje(4);
    EXPECT_EQ(arquivo, fs::path(pasta) / "REM-teste_6.txt");
    EXPECT_EQ(Arquivos(pasta), std::vector<std::string>{"REM-teste_6.txt"});  // no temporary file left

    const Leitura l = Ler(arquivo);
    // An ASSERT, since the fields of a refused file would only add noise. It leaves the whole
    // test, so the banks after this one are not tried.
    ASSERT_EQ(l.codigo, 0) << l.erros;
    EXPECT_EQ(l["leiaute"], "240");
    // File header, batch header, three records for each of the two titles, batch trailer and file
    // trailer: 2 + 6 + 2 = 10.
    EXPECT_EQ(l["registros"], "10");
    EXPECT_EQ(l["arquivo.banco"], Zeros(std::to_string(c.banco), 3));
    EXPECT_EQ(l["arquivo.remessa"], "6");
    EXPECT_TRUE(l["arquivo.data"] == antes || l["arquivo.data"] == depois) << l["arquivo.data"];
    EXPECT_EQ(l["lote.data"], l["arquivo.data"]);
    EXPECT_EQ(l["arquivo.versao"] + l["lote.versao"], c.versoes);
    EXPECT_EQ(l["arquivo.tipoinscricao"], "2");
    EXPECT_EQ(l["arquivo.inscricao"], "12345678000195");
    // The batch header has 15 positions for the same number that takes 14 in the file header,
    // hence the extra zero on the left.
    EXPECT_EQ(l["lote.inscricao"], "012345678000195");
    EXPECT_EQ(l["arquivo.convenio"], c.convenioArquivo);
    EXPECT_EQ(l["lote.convenio"], c.convenioLote);
    EXPECT_EQ(l["arquivo.conta"], c.conta);
    EXPECT_EQ(l["arquivo.nome"], "TRANSPORTES FRETIX LTDA");
    EXPECT_EQ(l["lote.nome"], "TRANSPORTES FRETIX LTDA");
    EXPECT_EQ(l["arquivo.nomebanco"], c.nomeBanco);
    EXPECT_EQ(l["titulos"], "2");
    // Sum of the two titles in cents: 123456 + 9990 = 133446.
    EXPECT_EQ(l["total"], "133446");

    // The full title, with every charge filled in. Interest and fine start on 11/03/2025, the day
    // after the due date, and the discount date, 05/03/2025, comes before it. Amounts have two
    // implied decimals, so 123456 is 1234.56.
    const std::map<std::string, std::string> t1{
        {"movimento", "01"}, {"conta", c.conta}, {"nossonumero", c.nossoNumero}, {"carteira", c.carteira},
        {"emissao", c.emissao}, {"documento", "0000000042"}, {"vencimento", "10032025"}, {"valor", "123456"},
        {"especie", "02"}, {"aceite", "N"}, {"dataemissao", "20022025"}, {"juros.codigo", "1"},
        {"juros.data", "11032025"}, {"juros.valor", "123"}, {"desconto.codigo", "1"}, {"desconto.data", "05032025"},
        {"desconto.valor", "1000"}, {"abatimento", "0"}, {"usoempresa", "0000000042"}, {"protesto.codigo", "1"},
        {"protesto.prazo", "05"}, {"baixa.codigo", "2"}, {"baixa.prazo", "000"}, {"moeda", "09"},
        {"pagador.tipo", "2"}, {"pagador.inscricao", "098765432000110"}, {"pagador.nome", "JOSE DA CONCEICAO LTDA"},
        {"pagador.endereco", "AVENIDA SAO JOAO, 1500 SALA 3"}, {"pagador.bairro", "CENTRO"},
        {"pagador.cep", "01035000"}, {"pagador.cidade", "SAO PAULO"}, {"pagador.uf", "SP"}, {"multa.codigo", "2"},
        {"multa.data", "11032025"}, {"multa.valor", "200"}, {"mensagem3", "REFERENTE AO CT-E 42"}, {"mensagem4", ""},
    };
    for (const auto& [k, v] : t1) EXPECT_EQ(l["titulo.1." + k], v) << k;
    // The simple title, to show that absent charges go out as their "none" codes with zeroed dates
    // and amounts. That code is 3 for interest and protest but 0 for discount and fine. The payer
    // is a person, so the 11 digits of the CPF are filled to 15 with zeros.
    const std::map<std::string, std::string> t2{
        {"vencimento", "21022025"}, {"valor", "9990"}, {"juros.codigo", "3"}, {"juros.data", "00000000"},
        {"juros.valor", "0"}, {"desconto.codigo", "0"}, {"desconto.valor", "0"}, {"protesto.codigo", "3"},
        {"protesto.prazo", "00"}, {"multa.codigo", "0"}, {"multa.valor", "0"}, {"pagador.tipo", "1"},
        {"pagador.inscricao", "000012345678909"}, {"pagador.nome", "MARIA SOUZA"}, {"pagador.endereco", "RUA UM"},
        {"mensagem3", ""},
    };
    for (const auto& [k, v] : t2) EXPECT_EQ(l["titulo.2." + k], v) << k;
  }
}

// Same two titles in the 400 layout: dates have a two-digit year, there is no batch level, and
// each title takes one record, so header + 2 + trailer gives the 4 records expected.
TEST(RemessaBoleto, Cnab400DoBradescoLidoPelasPosicoesPublicadas) {
  const std::string pasta = fxtest::PastaTeste("remessa400");
  pb::TZORoBoleto b = ComDoisTitulos(237, pasta);
  b.NomeArqRemessa = "REM-teste_8.txt";
  const std::string antes = Hoje(2);
  const fs::path arquivo = b.GerarRemessa(8);
  const std::string depois = Hoje(2);
  const Leitura l = Ler(arquivo);
  ASSERT_EQ(l.codigo, 0) << l.erros;
  EXPECT_EQ(l["leiaute"], "400");
  EXPECT_EQ(l["registros"], "4");
  EXPECT_EQ(l["arquivo.remessa"], "8");
  EXPECT_EQ(l["arquivo.empresa"], "00000000000004567890");
  EXPECT_EQ(l["arquivo.nome"], "TRANSPORTES FRETIX LTDA");
  EXPECT_TRUE(l["arquivo.data"] == antes || l["arquivo.data"] == depois) << l["arquivo.data"];
  EXPECT_EQ(l["titulos"], "2");
  EXPECT_EQ(l["total"], "133446");
  // The digit for wallet 09 and number 42 comes from 2*2 + 4*3 + 9*7 = 79; 79 % 11 is 2, and 11 -
  // 2 gives "9". Street and district share one field in this layout, unlike in the 240 one.
  const std::map<std::string, std::string> t1{
      {"empresa", "00090339000123456"}, {"controle", "0000000042"}, {"multa.codigo", "2"}, {"multa.valor", "200"},
      {"nossonumero", "00000000042"}, {"digito", RefDigitoBradesco("09", "00000000042")}, {"emissaopapeleta", "2"},
      {"ocorrencia", "01"}, {"documento", "0000000042"}, {"vencimento", "100325"}, {"valor", "123456"},
      {"especie", "01"}, {"aceite", "N"}, {"dataemissao", "200225"}, {"instrucao1", "06"}, {"instrucao2", "00"},
      {"juros.valor", "123"}, {"desconto.data", "050325"}, {"desconto.valor", "1000"}, {"abatimento", "0"},
      {"pagador.tipo", "02"}, {"pagador.inscricao", "98765432000110"}, {"pagador.nome", "JOSE DA CONCEICAO LTDA"},
      {"pagador.endereco", "AVENIDA SAO JOAO, 1500 SALA 3 CENTRO"}, {"pagador.cep", "01035000"},
      {"mensagem", "REFERENTE AO CT-E 42"},
  };
  for (const auto& [k, v] : t1) EXPECT_EQ(l["titulo.1." + k], v) << k;
  // Without a discount the date is six zeros, not blanks.
  const std::map<std::string, std::string> t2{
      {"nossonumero", "00000000043"}, {"vencimento", "210225"}, {"valor", "9990"}, {"multa.codigo", "0"},
      {"juros.valor", "0"}, {"desconto.data", "000000"}, {"instrucao1", "00"}, {"pagador.tipo", "01"},
      {"pagador.inscricao", "00012345678909"}, {"pagador.nome", "MARIA SOUZA"},
  };
  for (const auto& [k, v] : t2) EXPECT_EQ(l["titulo.2." + k], v) << k;
}

// The same instruction has to come out as the code of the layout in use, which can differ:
// stopping a protest is 10 in the 240 layout and 18 in the 400 one. Bank 756 exercises the first
// and bank 237 the second.
TEST(RemessaBoleto, InstrucaoDoTituloViraOCodigoDoLeiaute) {
  using O = pb::TTipoOcorrencia;
  // Order in each tuple: instruction, 240 code, 400 code.
  const std::tuple<O, std::string, std::string> casos[] = {
      {O::toRemessaBaixar, "02", "02"},          {O::toRemessaProtestar, "09", "09"},
      {O::toRemessaSustarProtesto, "10", "18"},  {O::toRemessaAlterarSeuNumero, "21", "08"},
      {O::toRemessaAlterarVencimento, "06", "06"}, {O::toRemessaOutrasAlteracoes, "31", "31"},
  };
  const std::string pasta = fxtest::PastaTeste("remessa_ocorrencia");
  int n = 0;
  for (const auto& [ocorrencia, c240, c400] : casos) {
    for (int banco : {756, 237}) {
      pb::TZORoBoleto b = ComDoisTitulos(banco, pasta);
      b.ListaDeBoletos.resize(1);
      b.ListaDeBoletos[0].OcorrenciaOriginal = ocorrencia;
      // A new name for each file, because all share one folder and GerarRemessa refuses a name
      // already taken.
      b.NomeArqRemessa = "oc" + std::to_string(++n) + ".txt";
      const Leitura l = Ler(b.GerarRemessa(1));
      ASSERT_EQ(l.codigo, 0) << l.erros;
      // The readers' keys differ too: ocorrencia in the 400 layout, movimento in the 240 one.
      EXPECT_EQ(banco == 237 ? l["titulo.1.ocorrencia"] : l["titulo.1.movimento"], banco == 237 ? c400 : c240);
    }
  }
}

// Escolher gets the last sequence used, as text, and returns the next number and the file name. A
// blank sequence means none is kept: the name is just date and time, the number is 1 and there is
// nothing to advance.
TEST(RemessaBoleto, NomesENumerosDaRemessa) {
  const vx::TDateTime agora = vx::TDateTime::Encode(2025, 3, 4, 15, 6, 7);
  struct Caso { int banco; std::string sequencia; std::string nome; int numero; bool avanca; };
  // Blanks around the number are ignored, so " 0 " leads to 1. With a sequence, bank 237 has only
  // the date before the number, while the others also carry the time.
  const Caso casos[] = {
      {237, "7", "REM-04032025_8.txt", 8, true},
      {1, "7", "REM-04032025150607_8.txt", 8, true},
      {104, "41", "REM-04032025150607_42.txt", 42, true},
      {756, " 0 ", "REM-04032025150607_1.txt", 1, true},
      {1, "", "04032025150607.TXT", 1, false},
      {237, "  ", "04032025150607.TXT", 1, false},
  };
  for (const auto& c : casos) {
    const pb::TNomeRemessa n = pb::TArquivoRemessa::Escolher(c.banco, c.sequencia, agora);
    EXPECT_EQ(n.nome, c.nome) << c.banco << " [" << c.sequencia << "]";
    EXPECT_EQ(n.numero, c.numero);
    EXPECT_EQ(n.avancaSequencia, c.avanca);
  }
  // Letters, a trailing letter, a sign and ten digits are all refused. 1234567890 would still fit
  // a 32-bit int, so the limit on length is stricter than overflow alone would require.
  for (const char* ruim : {"abc", "7a", "-1", "1234567890"})
    EXPECT_NE(MensagemDe([&] { (void)pb::TArquivoRemessa::Escolher(1, ruim, agora); }), "") << ruim;
}

// Each case takes a remittance that would be accepted and spoils one thing. Both the message and
// the empty folder are checked, since a refusal that left a file behind could have it sent to the
// bank.
TEST(RemessaBoleto, NadaEGravadoQuandoARemessaERecusada) {
  const std::string pasta = fxtest::PastaTeste("remessa_recusada");
  struct Caso { std::string nome; int banco; std::function<void(pb::TZORoBoleto&)> mudar; std::string mensagem; };
  // The first two cases change nothing because the bank itself is the reason. The payer case
  // spoils only the second title, showing that one bad title refuses the whole file; the protest
  // case uses the due date itself, so equal dates are refused too.
  const Caso casos[] = {
      {"sem leiaute", 341, [](auto&) {}, "Banco 341 sem leiaute de boleto/remessa disponível."},
      {"banco desconhecido", 2, [](auto&) {}, "Banco 2 sem leiaute de boleto/remessa disponível."},
      {"leiaute trocado", 237, [](auto& b) { b.LayoutRemessa = pb::TLayoutRemessa::c240; },
       "Banco 237 sem leiaute de boleto/remessa disponível."},
      {"sem títulos", 1, [](auto& b) { b.ListaDeBoletos.clear(); }, "Remessa sem títulos"},
      {"pagador sem documento", 104, [](auto& b) { b.ListaDeBoletos[1].Sacado.CNPJCPF = ""; },
       "Pagador Maria Souza sem CNPJ/CPF válido"},
      {"protesto antes do vencimento", 756,
       [](auto& b) { b.ListaDeBoletos[0].DataProtesto = b.ListaDeBoletos[0].Vencimento; },
       "Data de protesto deve ser posterior ao vencimento"},
      {"nome com pasta", 1, [](auto& b) { b.NomeArqRemessa = "../fora.txt"; }, "Nome do arquivo de remessa inválido"},
  };
  for (const auto& c : casos) {
    pb::TZORoBoleto b = ComDoisTitulos(c.banco, pasta);
    b.NomeArqRemessa = "REM.txt";
    // Runs after the default name is set, so that the case with a folder in the name can replace
    // it.
    c.mudar(b);
    EXPECT_NE(MensagemDe([&] { (void)b.GerarRemessa(1); }).find(c.mensagem), std::string::npos) << c.nome;
    EXPECT_TRUE(Arquivos(pasta).empty()) << c.nome;
  }
  // "../fora.txt" would land in the parent folder, where the check on pasta could not see it.
  EXPECT_FALSE(fs::exists(fs::path(pasta).parent_path() / "fora.txt"));
}

// Follows a prepared file through its possible ends: confirmed, dropped, or kept and named later.
// Then it checks that a taken name, a bad mark or a missing folder is refused with the existing
// file intact.
TEST(RemessaBoleto, ArquivoSoApareceAoConfirmarENuncaSobrescreve) {
  const std::string pasta = fxtest::PastaTeste("remessa_pendente");
  pb::TZORoBoleto b = ComDoisTitulos(1, pasta);
  b.NomeArqRemessa = "REM-1.txt";
  {
    pb::TRemessaPendente p = b.PrepararRemessa(1, "7-42-3");
    EXPECT_FALSE(fs::exists(p.Destino()));
    EXPECT_TRUE(p.NomeLivre());
    // Whole, synced, under a hidden name that carries the mark, in the file's own folder.
    EXPECT_EQ(Arquivos(pasta), std::vector<std::string>{".REM-1.txt.7-42-3.pendente"});
    EXPECT_EQ(Ler(p.Temporario()).codigo, 0) << Ler(p.Temporario()).erros;
    // Read before Confirmar, because afterwards the temporary name is gone; the comparison below
    // shows that confirming changes the name and not the content.
    const std::string bytes = Bytes(p.Temporario());
    p.Confirmar();
    EXPECT_EQ(Arquivos(pasta), std::vector<std::string>{"REM-1.txt"});
    EXPECT_EQ(Bytes(p.Destino()), bytes);
  }
  // Frees the name, so the next two steps start from an empty folder.
  fs::remove(fs::path(pasta) / "REM-1.txt");
  {
    pb::TRemessaPendente p = b.PrepararRemessa(1, "7-42-4");
  }
  EXPECT_TRUE(Arquivos(pasta).empty());  // not confirmed: the temporary file went with it
  {
    // Kept (its records committed): it stays for a later run to name.
    pb::TRemessaPendente p = b.PrepararRemessa(1, "7-42-5");
    // After Manter the destructor leaves the temporary file in place, unlike in the block before,
    // where leaving the scope removed it.
    p.Manter();
  }
  // No object from the earlier step is left, so destination and mark are recovered from the folder
  // alone, as a later run would have to do.
  const auto pendentes = pb::TRemessaPendente::Pendentes(pasta);
  ASSERT_EQ(pendentes.size(), 1u);
  EXPECT_EQ(pendentes[0].destino, fs::path(pasta) / "REM-1.txt");
  EXPECT_EQ(pendentes[0].marca, "7-42-5");
  pb::TRemessaPendente::Nomear(pendentes[0].temporario, pendentes[0].destino, pendentes[0].marca);
  EXPECT_EQ(Arquivos(pasta), std::vector<std::string>{"REM-1.txt"});

  const std::string primeiro = Bytes(fs::path(pasta) / "REM-1.txt");
  // One title fewer makes the new content differ from the file on disk; otherwise an overwrite
  // could go unnoticed in the byte comparison.
  b.ListaDeBoletos.pop_back();
  EXPECT_NE(MensagemDe([&] { (void)b.GerarRemessa(2); }).find("Arquivo de remessa já existe"), std::string::npos);
  EXPECT_EQ(Bytes(fs::path(pasta) / "REM-1.txt"), primeiro);
  EXPECT_EQ(Arquivos(pasta), std::vector<std::string>{"REM-1.txt"});

  // The mark becomes part of a file name and is cut out again at the last dot before ".pendente".
  // With "a.b" the name would be read back as destination "REM-1.txt.a" and mark "b"; a slash
  // would point to another folder.
  for (const char* marca : {"", "../x", "a.b", "a b", "1-2-3/4"})
    EXPECT_NE(MensagemDe([&] { (void)b.PrepararRemessa(3, marca); }).find("Marca do arquivo de remessa inválida"),
              std::string::npos)
        << marca;
  EXPECT_EQ(Arquivos(pasta), std::vector<std::string>{"REM-1.txt"});
  // The folder is expected to exist: it is not created on demand, and the failure is reported as a
  // message.
  b.DirArqRemessa = pasta + "/nao-existe";
  EXPECT_NE(MensagemDe([&] { (void)b.GerarRemessa(3); }).find("Não foi possível criar o arquivo de remessa"),
            std::string::npos);
}

// The temporary files a later run settles are told by their names alone:
// hidden, ".pendente", a mark of letters, digits and '-'; anything else in
// the folder (files of earlier versions, the clerk's own) is not one of them.
TEST(RemessaBoleto, PendentesReconhecidosPeloNome) {
  const fs::path pasta = fxtest::PastaTeste("remessa_pendentes");
  struct Caso {
    std::string nome, destino, marca;  // destino empty: not a temporary file
  };
  // The first name splits at its last dot before ".pendente" into REM-04032025_8.txt and
  // 16384-900-7. Near misses follow: no leading dot, a blank in the mark, an empty mark, and
  // destinations that would come out as "" or ".".
  const Caso casos[] = {
      {".REM-04032025_8.txt.16384-900-7.pendente", "REM-04032025_8.txt", "16384-900-7"},
      {".04032025150607.TXT.1-2-3.pendente", "04032025150607.TXT", "1-2-3"},
      {".REM-04032025_9.txt.AbC123", "", ""},  // an earlier version's
      {"REM-04032025_9.txt.1-2-3.pendente", "", ""},
      {".REM-x.txt.a b.pendente", "", ""},
      {".REM-y.txt..pendente", "", ""},
      {"..1-2-3.pendente", "", ""},
      {"...1-2-3.pendente", "", ""},
      {".pendente", "", ""},
      {"REM-04032025_8.txt", "", ""},
  };
  for (const auto& c : casos) std::ofstream(pasta / c.nome) << "x";
  // A folder and a symbolic link whose names fit the pattern. They are not in casos, so it is the
  // final count of 2 that shows they were left out.
  fs::create_directory(pasta / ".pasta.txt.1-2-3.pendente");
  fs::create_symlink(pasta / "REM-04032025_8.txt", pasta / ".link.txt.1-2-3.pendente");
  // Keyed by temporary name, since the order in which Pendentes lists them is not part of the
  // test.
  std::map<std::string, std::pair<std::string, std::string>> achados;
  for (const auto& p : pb::TRemessaPendente::Pendentes(pasta)) {
    EXPECT_EQ(p.destino.parent_path(), pasta);
    achados[p.temporario.filename().string()] = {p.destino.filename().string(), p.marca};
  }
  for (const auto& c : casos) {
    if (c.destino.empty()) {
      // count, not [], which would insert the missing name and spoil the size checked at the end.
      EXPECT_EQ(achados.count(c.nome), 0u) << c.nome;
    } else {
      EXPECT_EQ(achados[c.nome], std::make_pair(c.destino, c.marca)) << c.nome;
    }
  }
  EXPECT_EQ(achados.size(), 2u);
  // A folder that does not exist gives an empty list, not an exception.
  EXPECT_TRUE(pb::TRemessaPendente::Pendentes(pasta / "nao-existe").empty());
}

// Naming never replaces a file, on a folder that refuses a taken name by
// itself and on one that cannot (an exFAT disk: no hard links, no exclusive
// rename), where the name is first reserved holding the mark.
TEST(RemessaBoleto, NomearNuncaSubstituiNemEmDiscoSemLinks) {
  const fs::path local = fxtest::PastaTeste("remessa_nomear");
  std::unique_ptr<fxtest::DiscoExFat> disco;
  const std::string impedimento = fxtest::DiscoExFat::Impedimento();
  // The process number in the folder name keeps test runs at the same time from sharing a disk.
  if (impedimento.empty())
    disco = std::make_unique<fxtest::DiscoExFat>(fs::path(FX_TEST_TMP) /
                                                 ("remessa_nomear_exfat-" + std::to_string(::getpid())));
  struct Caso {
    std::string nome;
    bool temporario;    // the temporary file is there
    std::string antes;  // what the name holds before ("" none)
    std::string erro;   // "" named
    std::string depois;
  };
  const std::string marca = "5-77-9", arquivo = "REMESSA INTEIRA\r\n";
  // With the temporary file present, a destination holding other content is refused, but one
  // holding just this mark is an unfinished reservation and is completed. With the temporary file
  // gone, an existing destination counts as already named; with neither file there, it is an
  // error.
  const Caso casos[] = {
      {"nome livre", true, "", "", arquivo},
      {"nome de outro arquivo", true, "remessa de antes", "Arquivo de remessa já existe", "remessa de antes"},
      {"reservado por uma estação morta", true, marca, "", arquivo},
      {"nomeado por outra estação", false, arquivo, "", arquivo},
      {"temporário sumido", false, "", "Não foi possível dar o nome", ""},
  };
  // Without the exFAT disk the second path is empty and is skipped, so the local folder is tested
  // either way.
  for (const fs::path& pasta : {local, disco ? disco->pasta() : fs::path()}) {
    if (pasta.empty()) continue;
    for (const auto& c : casos) {
      SCOPED_TRACE((pasta == local ? "local: " : "exFAT: ") + c.nome);
      const fs::path temporario = pasta / (".REM-1.txt." + marca + ".pendente"), destino = pasta / "REM-1.txt";
      // Both names are cleared first, as each case leaves files behind that would change the next
      // one.
      fs::remove(temporario);
      fs::remove(destino);
      if (c.temporario) std::ofstream(temporario, std::ios::binary) << arquivo;
      if (!c.antes.empty()) std::ofstream(destino, std::ios::binary) << c.antes;
      const std::string erro = MensagemDe([&] { pb::TRemessaPendente::Nomear(temporario, destino, marca); });
      if (c.erro.empty()) {
        EXPECT_EQ(erro, "");
      } else {
        EXPECT_NE(erro.find(c.erro), std::string::npos) << erro;
      }
      // A missing destination is read as "", the same value the table uses for "no file".
      EXPECT_EQ(fs::exists(destino) ? Bytes(destino) : "", c.depois);
      // A refused name leaves the temporary file as it was.
      EXPECT_EQ(fs::exists(temporario), c.temporario && !c.erro.empty());
    }
  }
  // Placed after the loop so that the local checks have already run; the skip only reports that
  // the exFAT half did not.
  if (!disco) GTEST_SKIP() << "só a pasta local: " << impedimento;
}

// Fields are found by position, so each character must become exactly one, however many UTF-8
// bytes it has; otherwise all that follows in the record would shift.
TEST(RemessaBoleto, TextoViraAsciiMaiusculoSemPerderAPosicao) {
  const std::string pasta = fxtest::PastaTeste("remessa_texto");
  pb::TZORoBoleto b = ComDoisTitulos(756, pasta);
  b.ListaDeBoletos.resize(1);
  auto& s = b.ListaDeBoletos[0].Sacado;
  // The dash (3 bytes) and the emoji (4 bytes) become one blank each, which with the blanks around
  // them gives the runs of three expected below. The tab also becomes one blank, and the ordinals
  // become A and O.
  s.NomeSacado = "Ação & Cia. — Müller\tÑandú ªº 😀 fim";
  // A line break let through here would cut the record in two.
  s.Cidade = "Itaúna\r\n";
  b.NomeArqRemessa = "texto.txt";
  const Leitura l = Ler(b.GerarRemessa(1));
  ASSERT_EQ(l.codigo, 0) << l.erros;
  EXPECT_EQ(l["titulo.1.pagador.nome"], "ACAO & CIA.   MULLER NANDU AO   FIM");
  EXPECT_EQ(l["titulo.1.pagador.cidade"], "ITAUNA");
  EXPECT_EQ(l["titulo.1.pagador.uf"], "SP");
}

// Tests the reader itself: the other tests are worth only as much as its ability to refuse a bad
// file. Each case damages one thing in a good file.
TEST(RemessaBoleto, OLeitorAcusaArquivoFora) {
  const std::string pasta = fxtest::PastaTeste("remessa_leitor");
  pb::TZORoBoleto b = ComDoisTitulos(104, pasta);
  // The content is built in memory with a fixed time, so nothing is written under the component's
  // own rules before the damage is done.
  const std::string bom = b.ConteudoRemessa(3, vx::TDateTime::Encode(2025, 3, 4, 10, 0, 0));
  // Offset of a record counted from 0: 240 characters plus CR LF, so record 2 starts at 484. An
  // added offset is one less than the published position, which counts from 1.
  auto linha = [&](int i) { return static_cast<std::size_t>(i) * 242; };
  struct Caso { std::string nome; std::function<void(std::string&)> estragar; };
  // The first two cases remove a byte; linha(1) - 2 is 240, the CR that ends the first record. The
  // others overwrite one character and keep every length, so only a check of the content can catch
  // them.
  const Caso casos[] = {
      {"registro curto", [&](std::string& t) { t.erase(linha(2) + 100, 1); }},
      {"sem CR", [&](std::string& t) { t.erase(linha(1) - 2, 1); }},
      {"minúscula", [&](std::string& t) { t[linha(0) + 75] = 'r'; }},
      {"total do lote", [&](std::string& t) { t[linha(8) + 45] = '9'; }},
      {"registros do arquivo", [&](std::string& t) { t[linha(9) + 28] = '1'; }},
      {"sequência no lote", [&](std::string& t) { t[linha(3) + 12] = '7'; }},
      {"remessa diferente no lote", [&](std::string& t) { t[linha(1) + 190] = '4'; }},
  };
  {
    // The inner block closes the stream, so the bytes are on disk before the reader opens the
    // file.
    std::ofstream f(pasta + "/bom.txt", std::ios::binary);
    f << bom;
  }
  // The undamaged file has to pass first, or the refusals below would prove nothing.
  ASSERT_EQ(Ler(pasta + "/bom.txt").codigo, 0);
  for (const auto& c : casos) {
    std::string t = bom;
    c.estragar(t);
    {
      std::ofstream f(pasta + "/ruim.txt", std::ios::binary);
      f << t;
    }
    EXPECT_EQ(Ler(pasta + "/ruim.txt").codigo, 1) << c.nome;
  }
}
