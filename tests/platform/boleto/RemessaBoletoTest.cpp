// Remittance files of each bank with a layout, read back by a python3 reader written
// from the banks' published field positions (leitor_cnab.py beside this file); their
// names and sequence numbers; and what is refused before any file is written.
#include <gtest/gtest.h>

#include <QDir>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <sstream>

#include "CenariosBoleto.h"
#include "FerramentasPdf.h"
#include "ReferenciaBoleto.h"
#include "platform/boleto/EBoletoException.h"
#include "platform/boleto/TArquivoRemessa.h"

namespace pb = platform::boleto;
namespace fs = std::filesystem;
using namespace fxtest::boleto;

namespace {

struct Leitura {
  int codigo = -1;
  std::string erros;
  std::map<std::string, std::string> campos;
  const std::string& operator[](const std::string& k) const {
    static const std::string ausente = "<ausente>";
    auto it = campos.find(k);
    return it == campos.end() ? ausente : it->second;
  }
};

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
    const auto i = linha.find('=');
    if (i != std::string::npos) l.campos[linha.substr(0, i)] = linha.substr(i + 1);
  }
  return l;
}

std::string Hoje(int digitosAno) {
  const auto p = vx::TDate(vx::TDayCount::Now()).Parts();
  char b[16];
  std::snprintf(b, sizeof b, "%02d%02d%0*d", p.day, p.month, digitosAno, digitosAno == 4 ? p.year : p.year % 100);
  return b;
}

std::vector<std::string> Arquivos(const fs::path& pasta) {
  std::vector<std::string> r;
  for (const auto& e : fs::directory_iterator(pasta)) r.push_back(e.path().filename().string());
  return r;
}

pb::TZORoBoleto ComDoisTitulos(int banco, const std::string& pasta) {
  pb::TZORoBoleto b = Componente(banco);
  b.ListaDeBoletos = {TituloCompleto(banco), TituloSimples(banco)};
  b.DirArqRemessa = pasta;
  return b;
}


}  // namespace

TEST(RemessaBoleto, Cnab240DeCadaBancoLidoPelasPosicoesPublicadas) {
  const std::string sicoobDV = std::to_string(RefDigitoSicoob("4321", Zeros("123456", 10), "0000042"));
  struct Caso {
    int banco;
    std::string convenioArquivo, convenioLote, conta, nossoNumero, carteira, emissao, versoes, nomeBanco;
  };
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
    ASSERT_EQ(l.codigo, 0) << l.erros;
    EXPECT_EQ(l["leiaute"], "240");
    EXPECT_EQ(l["registros"], "10");
    EXPECT_EQ(l["arquivo.banco"], Zeros(std::to_string(c.banco), 3));
    EXPECT_EQ(l["arquivo.remessa"], "6");
    EXPECT_TRUE(l["arquivo.data"] == antes || l["arquivo.data"] == depois) << l["arquivo.data"];
    EXPECT_EQ(l["lote.data"], l["arquivo.data"]);
    EXPECT_EQ(l["arquivo.versao"] + l["lote.versao"], c.versoes);
    EXPECT_EQ(l["arquivo.tipoinscricao"], "2");
    EXPECT_EQ(l["arquivo.inscricao"], "12345678000195");
    EXPECT_EQ(l["lote.inscricao"], "012345678000195");
    EXPECT_EQ(l["arquivo.convenio"], c.convenioArquivo);
    EXPECT_EQ(l["lote.convenio"], c.convenioLote);
    EXPECT_EQ(l["arquivo.conta"], c.conta);
    EXPECT_EQ(l["arquivo.nome"], "TRANSPORTES FRETIX LTDA");
    EXPECT_EQ(l["lote.nome"], "TRANSPORTES FRETIX LTDA");
    EXPECT_EQ(l["arquivo.nomebanco"], c.nomeBanco);
    EXPECT_EQ(l["titulos"], "2");
    EXPECT_EQ(l["total"], "133446");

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
  const std::map<std::string, std::string> t2{
      {"nossonumero", "00000000043"}, {"vencimento", "210225"}, {"valor", "9990"}, {"multa.codigo", "0"},
      {"juros.valor", "0"}, {"desconto.data", "000000"}, {"instrucao1", "00"}, {"pagador.tipo", "01"},
      {"pagador.inscricao", "00012345678909"}, {"pagador.nome", "MARIA SOUZA"},
  };
  for (const auto& [k, v] : t2) EXPECT_EQ(l["titulo.2." + k], v) << k;
}

TEST(RemessaBoleto, InstrucaoDoTituloViraOCodigoDoLeiaute) {
  using O = pb::TTipoOcorrencia;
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
      b.NomeArqRemessa = "oc" + std::to_string(++n) + ".txt";
      const Leitura l = Ler(b.GerarRemessa(1));
      ASSERT_EQ(l.codigo, 0) << l.erros;
      EXPECT_EQ(banco == 237 ? l["titulo.1.ocorrencia"] : l["titulo.1.movimento"], banco == 237 ? c400 : c240);
    }
  }
}

TEST(RemessaBoleto, NomesENumerosDaRemessa) {
  const vx::TDateTime agora = vx::TDateTime::Encode(2025, 3, 4, 15, 6, 7);
  struct Caso { int banco; std::string sequencia; std::string nome; int numero; bool avanca; };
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
  for (const char* ruim : {"abc", "7a", "-1", "1234567890"})
    EXPECT_NE(MensagemDe([&] { (void)pb::TArquivoRemessa::Escolher(1, ruim, agora); }), "") << ruim;
}

TEST(RemessaBoleto, NadaEGravadoQuandoARemessaERecusada) {
  const std::string pasta = fxtest::PastaTeste("remessa_recusada");
  struct Caso { std::string nome; int banco; std::function<void(pb::TZORoBoleto&)> mudar; std::string mensagem; };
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
    c.mudar(b);
    EXPECT_NE(MensagemDe([&] { (void)b.GerarRemessa(1); }).find(c.mensagem), std::string::npos) << c.nome;
    EXPECT_TRUE(Arquivos(pasta).empty()) << c.nome;
  }
  EXPECT_FALSE(fs::exists(fs::path(pasta).parent_path() / "fora.txt"));
}

TEST(RemessaBoleto, ArquivoSoApareceAoConfirmarENuncaSobrescreve) {
  const std::string pasta = fxtest::PastaTeste("remessa_pendente");
  pb::TZORoBoleto b = ComDoisTitulos(1, pasta);
  b.NomeArqRemessa = "REM-1.txt";
  {
    pb::TRemessaPendente p = b.PrepararRemessa(1);
    EXPECT_FALSE(fs::exists(p.Destino()));
    EXPECT_TRUE(p.NomeLivre());
    // Nothing with a name in the folder, not even a hidden one, while it waits
    // (where the file system keeps no unnamed file, only the hidden stand-in).
    if (p.Temporario().empty()) {
      EXPECT_TRUE(Arquivos(pasta).empty());
    } else {
      EXPECT_EQ(p.Temporario().parent_path(), fs::path(pasta));
    }
  }
  EXPECT_TRUE(Arquivos(pasta).empty());  // not confirmed: the temporary file went with it

  const fs::path primeiro = b.GerarRemessa(1);
  std::ifstream f(primeiro, std::ios::binary);
  const std::string conteudo((std::istreambuf_iterator<char>(f)), {});
  b.ListaDeBoletos.pop_back();
  EXPECT_NE(MensagemDe([&] { (void)b.GerarRemessa(2); }).find("Arquivo de remessa já existe"), std::string::npos);
  std::ifstream g(primeiro, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(g)), {}), conteudo);
  EXPECT_EQ(Arquivos(pasta).size(), 1u);

  b.DirArqRemessa = pasta + "/nao-existe";
  EXPECT_NE(MensagemDe([&] { (void)b.GerarRemessa(3); }).find("Não foi possível criar o arquivo de remessa"),
            std::string::npos);
}

TEST(RemessaBoleto, TextoViraAsciiMaiusculoSemPerderAPosicao) {
  const std::string pasta = fxtest::PastaTeste("remessa_texto");
  pb::TZORoBoleto b = ComDoisTitulos(756, pasta);
  b.ListaDeBoletos.resize(1);
  auto& s = b.ListaDeBoletos[0].Sacado;
  s.NomeSacado = "Ação & Cia. — Müller\tÑandú ªº 😀 fim";
  s.Cidade = "Itaúna\r\n";
  b.NomeArqRemessa = "texto.txt";
  const Leitura l = Ler(b.GerarRemessa(1));
  ASSERT_EQ(l.codigo, 0) << l.erros;
  EXPECT_EQ(l["titulo.1.pagador.nome"], "ACAO & CIA.   MULLER NANDU AO   FIM");
  EXPECT_EQ(l["titulo.1.pagador.cidade"], "ITAUNA");
  EXPECT_EQ(l["titulo.1.pagador.uf"], "SP");
}

TEST(RemessaBoleto, OLeitorAcusaArquivoFora) {
  const std::string pasta = fxtest::PastaTeste("remessa_leitor");
  pb::TZORoBoleto b = ComDoisTitulos(104, pasta);
  const std::string bom = b.ConteudoRemessa(3, vx::TDateTime::Encode(2025, 3, 4, 10, 0, 0));
  auto linha = [&](int i) { return static_cast<std::size_t>(i) * 242; };
  struct Caso { std::string nome; std::function<void(std::string&)> estragar; };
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
    std::ofstream f(pasta + "/bom.txt", std::ios::binary);
    f << bom;
  }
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
