// NF-e files as a carrier receives them, written here: processed and bare
// notes, the older layout, and the files that must be refused (not an NF-e,
// broken, hostile) without anything outside them being read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "dfe/base/EZORoException.h"
#include "dfe/nfe/EZORoNFeException.h"
#include "dfe/nfe/TZORoNFe.h"
#include "NotasXmlTeste.h"

namespace {

namespace fs = std::filesystem;
using nfe::EZORoNFeException;
using nfe::TNFe;
using vx::Currency;
using vx::TDateTime;
using namespace nfetest;

// A folder of the running case: cases run side by side, and one must not
// read a file another is writing.
std::string Pasta() {
  // The names of parameterised tests contain slashes, for example Valores/PesoBruto and
  // FormaDoSchema/caso3. They are turned into underscores, so each case gets one flat folder,
  // Valores_PesoBruto.FormaDoSchema_caso3, instead of nested ones.
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string caso = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : caso)
    if (c == '/') c = '_';
  const std::string p = std::string(FX_TEST_TMP) + "/dfe_nfe/" + caso;
  fs::create_directories(p);
  return p;
}

// Binary mode keeps the bytes as given, which the cases with a byte order mark, a carriage return
// or a Latin-1 character depend on. The full path is returned because the error messages are
// compared with it. An existing file of that name is overwritten.
std::string Gravar(const std::string& nome, const std::string& texto) {
  const std::string arquivo = Pasta() + "/" + nome;
  std::ofstream(arquivo, std::ios::binary | std::ios::trunc) << texto;
  return arquivo;
}

// Each call uses a new component, so the count must be 1 whatever was loaded before. The check is
// an EXPECT because googletest's ASSERT macros cannot be used in a function that returns a value.
// The note is copied out before the component is destroyed.
TNFe Carregar(const std::string& arquivo) {
  nfe::TZORoNFe componente;
  componente.NotasFiscais.Clear();
  componente.NotasFiscais.LoadFromFile(arquivo);
  EXPECT_EQ(componente.NotasFiscais.Count(), 1);
  return componente.NotasFiscais.Items(0);
}

TEST(NotasFiscais, ProcessadaComVolumes) {
  const TNFe n = Carregar(Gravar("processada.xml", Processada(Nota("3500.51", {{"3", "CAIXA", "120.000"}, {"1", "PALETE", "35.5"}}))));
  EXPECT_EQ(n.ide.modelo, 55);
  EXPECT_EQ(n.ide.serie, 1);
  EXPECT_EQ(n.ide.nNF, 1234);
  // The local time is taken as written, 09:15; the offset of -03:00 is not applied to it.
  EXPECT_EQ(n.ide.dEmi, TDateTime::Encode(2025, 3, 10, 9, 15));
  // The raw value counts ten-thousandths: 3500.51 times 10000 is 35005100.
  EXPECT_EQ(n.total.ICMSTot.vNF, Currency::FromRaw(35005100));
  EXPECT_EQ(n.procNFe.chDFe, kChave);
  EXPECT_EQ(n.procNFe.cStat, 100);
  EXPECT_EQ(n.procNFe.xMotivo, "Autorizado o uso da NF-e");
  EXPECT_EQ(n.chNFe, kChave);
  ASSERT_EQ(n.transp.vol.size(), 2u);
  EXPECT_EQ(n.transp.vol[0].qVol, 3);
  EXPECT_EQ(n.transp.vol[0].esp, "CAIXA");
  EXPECT_EQ(n.transp.vol[0].pesoB, 120.0);
  EXPECT_EQ(n.transp.vol[1].qVol, 1);
  EXPECT_EQ(n.transp.vol[1].esp, "PALETE");
  EXPECT_EQ(n.transp.vol[1].pesoB, 35.5);
}

// Two different keys are kept: procNFe.chDFe comes from the protocol and stays empty without one,
// while chNFe comes from the Id of infNFe and is there even in a bare note.
TEST(NotasFiscais, SemProtocoloAChaveFicaVazia) {
  const TNFe bare = Carregar(Gravar("sem_protocolo.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + Nota("1000.00", {})));
  EXPECT_EQ(bare.procNFe.chDFe, "");
  EXPECT_EQ(bare.procNFe.cStat, 0);
  EXPECT_EQ(bare.chNFe, kChave);
  EXPECT_EQ(bare.total.ICMSTot.vNF, Currency::FromInt(1000));
  EXPECT_TRUE(bare.transp.vol.empty());

  // Here the wrapper is present but holds no protNFe, which must load just like the bare note. The
  // value is the smallest one vNF can write above zero: 0.01 is 100 in raw units.
  const std::string semProt = "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">" + Nota("0.01", {}) + "</nfeProc>";
  const TNFe proc = Carregar(Gravar("proc_sem_protocolo.xml", semProt));
  EXPECT_EQ(proc.procNFe.chDFe, "");
  EXPECT_EQ(proc.total.ICMSTot.vNF, Currency::FromRaw(100));
}

// A volume with missing fields is still kept, so the list has three entries and positions match
// the file. A missing quantity or weight reads as 0 and a missing kind as empty text; the spaces
// around the second kind are trimmed.
TEST(NotasFiscais, DuasEspeciesEVolumeIncompleto) {
  const TNFe n = Carregar(Gravar("duas_especies.xml",
                                 Processada(Nota("2500.50", {{"2", "CAIXA", "80"}, {"5", " CAIXA DE PAPELÃO ", ""}, {"", "", ""}}))));
  ASSERT_EQ(n.transp.vol.size(), 3u);
  EXPECT_EQ(n.transp.vol[0].esp, "CAIXA");
  EXPECT_EQ(n.transp.vol[0].pesoB, 80.0);
  EXPECT_EQ(n.transp.vol[1].qVol, 5);
  EXPECT_EQ(n.transp.vol[1].esp, "CAIXA DE PAPELÃO");
  EXPECT_EQ(n.transp.vol[1].pesoB, 0.0);
  EXPECT_EQ(n.transp.vol[2].qVol, 0);
  EXPECT_EQ(n.transp.vol[2].esp, "");
}

TEST(NotasFiscais, LeiauteAntigoComDEmi) {
  std::string nota = Nota("150.00", {{"1", "VOLUME", "2.5"}}, "<dEmi>2009-05-20</dEmi><dSaiEnt>2009-05-21</dSaiEnt>", "77");
  // The first match is the version of infNFe, 13 characters long with its quotes; Processada adds
  // its own versao attributes only afterwards. The key still says March 2025 and number 1234 while
  // the note says May 2009 and 77: loading does not compare them, TConferenciaNFe does.
  nota.replace(nota.find("versao=\"4.00\""), 13, "versao=\"2.00\"");
  const TNFe n = Carregar(Gravar("leiaute_antigo.xml", Processada(nota)));
  // dEmi has a date and no time, so the result is midnight of that day.
  EXPECT_EQ(n.ide.dEmi, TDateTime::Encode(2009, 5, 20));
  EXPECT_EQ(n.ide.nNF, 77);
  EXPECT_EQ(n.total.ICMSTot.vNF, Currency::FromInt(150));
}

TEST(NotasFiscais, MarcaDeOrdemDeBytesEIndentacao) {
  std::string texto = Processada(Nota("10.00", {{"1", "UN", "1"}}));
  // Puts a line break and spaces before some elements, so blank text nodes stand between them. A
  // reader that took the first child node for the first element would fail here.
  for (const char* tag : {"<ide>", "<mod>", "<total>", "<vNF>", "<chNFe>"}) {
    const auto p = texto.find(tag);
    texto.insert(p, "\n    ");
  }
  const TNFe n = Carregar(Gravar("bom.xml", "\xEF\xBB\xBF" + texto));
  EXPECT_EQ(n.ide.modelo, 55);
  EXPECT_EQ(n.total.ICMSTot.vNF, Currency::FromInt(10));
  EXPECT_EQ(n.procNFe.chDFe, kChave);
}

// The namespace decides, not the prefix the issuer's system chose.
TEST(NotasFiscais, ElementosComPrefixo) {
  // This note has no Id and its protocol only a key, so the case also shows that neither the Id
  // nor cStat is needed for loading.
  const TNFe n = Carregar(Gravar(
      "prefixo.xml",
      "<n:nfeProc xmlns:n=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><n:NFe><n:infNFe versao=\"4.00\">"
      "<n:ide><n:mod>65</n:mod><n:serie>2</n:serie><n:nNF>9</n:nNF><n:dhEmi>2025-03-10T23:59:59-03:00</n:dhEmi></n:ide>"
      "<n:total><n:ICMSTot><n:vNF>5.00</n:vNF></n:ICMSTot></n:total>"
      "<n:transp><n:vol><n:qVol>4</n:qVol><n:esp>SACO</n:esp><n:pesoB>12.345</n:pesoB></n:vol></n:transp>"
      "</n:infNFe></n:NFe><n:protNFe><n:infProt><n:chNFe>" +
          kChave + "</n:chNFe></n:infProt></n:protNFe></n:nfeProc>"));
  EXPECT_EQ(n.ide.modelo, 65);
  EXPECT_EQ(n.ide.serie, 2);
  EXPECT_EQ(n.ide.dEmi, TDateTime::Encode(2025, 3, 10, 23, 59, 59));
  EXPECT_EQ(n.total.ICMSTot.vNF, Currency::FromInt(5));
  ASSERT_EQ(n.transp.vol.size(), 1u);
  // Exact equality is intended: 12.345 has no exact binary form, so the text must be converted to
  // the same nearest double that the literal gives.
  EXPECT_EQ(n.transp.vol[0].pesoB, 12.345);
  EXPECT_EQ(n.procNFe.chDFe, kChave);
}

// Loading appends in the order of the calls, and a failed load leaves the earlier notes as they
// were. An index outside the collection, negative or past the end, throws instead of returning an
// empty note.
TEST(NotasFiscais, ColecaoAcumulaEUmaFalhaNaoAcrescenta) {
  nfe::TZORoNFe c;
  // Both notes carry the same key, kChave, so the count of 2 also shows that loading does not drop
  // a repeated key.
  c.NotasFiscais.LoadFromFile(Gravar("a.xml", Processada(Nota("1.00", {}, "<dhEmi>2025-01-02T03:04:05-03:00</dhEmi>", "1"))));
  c.NotasFiscais.LoadFromFile(Gravar("b.xml", Processada(Nota("2.00", {}, "<dhEmi>2025-01-02T03:04:05-03:00</dhEmi>", "2"))));
  EXPECT_THROW(c.NotasFiscais.LoadFromFile(Gravar("c.xml", "<nfeProc/>")), EZORoNFeException);
  ASSERT_EQ(c.NotasFiscais.Count(), 2);
  EXPECT_EQ(c.NotasFiscais.Items(0).ide.nNF, 1);
  EXPECT_EQ(c.NotasFiscais.Items(1).ide.nNF, 2);
  EXPECT_THROW((void)c.NotasFiscais.Items(2), EZORoNFeException);
  EXPECT_THROW((void)c.NotasFiscais.Items(-1), EZORoNFeException);
  c.NotasFiscais.Clear();
  EXPECT_EQ(c.NotasFiscais.Count(), 0);
  EXPECT_THROW((void)c.NotasFiscais.Items(0), EZORoNFeException);
}

// The authority's answer is read as written, whatever it is: judging it is
// the import's business, and a denied note is still a note the schema takes.
TEST(NotasFiscais, ProtocoloNegadoELidoComoVeio) {
  const TNFe n = Carregar(
      Gravar("denegada.xml", Processada(Nota("10.00", {}), kChave, "302", "Uso Denegado: Irregularidade fiscal do destinatário")));
  EXPECT_EQ(n.procNFe.cStat, 302);
  EXPECT_EQ(n.procNFe.xMotivo, "Uso Denegado: Irregularidade fiscal do destinatário");
  EXPECT_EQ(n.procNFe.chDFe, kChave);
}

// Decimals in the forms the schema's TDec types allow (digits, an optional
// point and up to the type's decimals) are read; nothing else is, so no
// infinity or NaN can reach a cargo quantity and nothing is read as another
// number than the one written.
struct Peso {
  const char* texto;
  double valor;  // < 0: refused
};

class PesoBruto : public testing::TestWithParam<Peso> {};

// A negative valor marks a text that must be refused. Zero is a legitimate weight, hence the
// comparison with >= 0 below.
TEST_P(PesoBruto, FormaDoSchema) {
  const Peso& p = GetParam();
  const std::string arquivo = Gravar("peso.xml", Processada(Nota("1.00", {{"1", "CAIXA", p.texto}})));
  nfe::TZORoNFe c;
  if (p.valor >= 0) {
    c.NotasFiscais.LoadFromFile(arquivo);
    ASSERT_EQ(c.NotasFiscais.Count(), 1);
    EXPECT_EQ(c.NotasFiscais.Items(0).transp.vol.at(0).pesoB, p.valor);
    return;
  }
  try {
    c.NotasFiscais.LoadFromFile(arquivo);
    // FAIL does not throw, it records the failure and returns from the test body, so the catch
    // below is reached only by a real refusal.
    FAIL() << "aceito";
  } catch (const EZORoNFeException& e) {
    // The whole message is compared, so it must quote the text as the file has it, and not a
    // number made from it.
    EXPECT_EQ(e.Message(), "Valor inválido em pesoB (" + std::string(p.texto) + ") no arquivo " + arquivo);
  }
  EXPECT_EQ(c.NotasFiscais.Count(), 0);
}

// The limits are 12 digits before the point and 3 after: 999999999999.999 passes, 1000000000000
// and 1.2345 do not. Leading zeros are fine, 007.250 being 7.25. The cases are named by index
// because googletest allows only letters, digits and underscores in a name; a value put in the
// middle therefore renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Valores, PesoBruto,
    testing::Values(Peso{"0", 0}, Peso{"0.000", 0}, Peso{"120", 120}, Peso{"120.000", 120}, Peso{"35.5", 35.5},
                    Peso{"0.001", 0.001}, Peso{"999999999999.999", 999999999999.999}, Peso{"007.250", 7.25},
                    Peso{"inf", -1}, Peso{"INF", -1}, Peso{"infinity", -1}, Peso{"nan", -1}, Peso{"NaN", -1},
                    Peso{"1e5", -1}, Peso{"1E5", -1}, Peso{"1.5e2", -1}, Peso{"-1.000", -1}, Peso{"+1.000", -1},
                    Peso{"1,500", -1}, Peso{"12.", -1}, Peso{".5", -1}, Peso{"0x10", -1}, Peso{"1.2345", -1},
                    Peso{"1000000000000", -1}, Peso{"1 000", -1}),
    [](const testing::TestParamInfo<Peso>& i) { return "caso" + std::to_string(i.index); });

// The other numbers follow their types too: no sign, exponent or word.
TEST(NotasFiscais, ValorEVolumesNaFormaDoSchema) {
  // campo is the part of the message that changes: the element and its text as written. Among the
  // refused are a third decimal in vNF (10.001) and a sixteenth digit in qVol.
  const struct {
    std::string nota, campo;
  } casos[] = {
      {Nota("inf", {}), "vNF (inf)"},
      {Nota("nan", {}), "vNF (nan)"},
      {Nota("-10.00", {}), "vNF (-10.00)"},
      {Nota("1e3", {}), "vNF (1e3)"},
      {Nota("10.001", {}), "vNF (10.001)"},
      {Nota("1.00", {{"-2", "CAIXA", "1"}}), "qVol (-2)"},
      {Nota("1.00", {{"1e3", "CAIXA", "1"}}), "qVol (1e3)"},
      {Nota("1.00", {{"1234567890123456", "CAIXA", "1"}}), "qVol (1234567890123456)"},
      {Nota("1.00", {}, "<dhEmi>2025-03-10T09:15:00-03:00</dhEmi>", "-5"), "nNF (-5)"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.campo);
    const std::string arquivo = Gravar("numero.xml", Processada(c.nota));
    nfe::TZORoNFe comp;
    try {
      comp.NotasFiscais.LoadFromFile(arquivo);
      // ADD_FAILURE and not FAIL: it lets the loop go on, so one value wrongly accepted does not
      // hide the result of the others.
      ADD_FAILURE() << "aceito";
    } catch (const EZORoNFeException& e) {
      EXPECT_EQ(e.Message(), "Valor inválido em " + c.campo + " no arquivo " + arquivo);
    }
  }
  // The largest values that fit. In raw units this vNF is 99999999999999900, which a double cannot
  // hold exactly, so a reading by way of floating point could come out different. The 15 digits of
  // qVol need more than 32 bits.
  const TNFe n = Carregar(Gravar("maximos.xml", Processada(Nota("9999999999999.99", {{"999999999999999", "CAIXA", "1"}}))));
  EXPECT_EQ(n.total.ICMSTot.vNF, Currency::Parse("9999999999999.99"));
  EXPECT_EQ(n.transp.vol.at(0).qVol, 999999999999999);
}

// What the parser finds wrong reaches the clerk in Portuguese, with the line,
// never as the parser's own English text.
TEST(NotasFiscais, FalhasDeLeituraEmPortugues) {
  const std::string boa = Processada(Nota("1.00", {}));
  const struct {
    const char* nome;
    // motivo also chooses the form of the message: one that ends in a space is a complete message
    // awaiting the path, the others are the part after the path.
    std::string texto, motivo;
  } casos[] = {
      {"so_brancos", " \r\n\t ", "O arquivo está vazio: "},
      {"so_marca", "\xEF\xBB\xBF\n", "O arquivo está vazio: "},
      {"texto", "isto não é XML", "o texto não tem um elemento XML (linha 1)"},
      {"so_declaracao", "<?xml version=\"1.0\"?>\n", "o texto não tem um elemento XML (linha 2)"},
      {"cortado", boa.substr(0, 300), "marcação incompleta ou elemento fechado fora de ordem (linha 2)"},
      {"fechamento_trocado", "<NFe>\n<infNFe></ide></NFe>", "marcação incompleta ou elemento fechado fora de ordem (linha 2)"},
      {"dois_documentos", Nota("1.00", {}) + "\n" + Nota("1.00", {}), "há conteúdo depois do fim do documento (linha 2)"},
      {"entidade_sem_declaracao", "<NFe>&x;</NFe>", "referência de entidade inválida (linha 1)"},
      {"latin1", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe>Jos\xE9</NFe>",
       "caractere inválido ou codificação diferente da declarada (linha 1)"},
      {"atributo", "<NFe a=1/>", "atributo malformado (linha 1)"},
      {"profundo", Profundo(), "o documento passa dos limites de leitura (aninhamento ou tamanho) (linha 1)"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::string arquivo = Gravar(std::string(c.nome) + ".xml", c.texto);
    nfe::TZORoNFe comp;
    try {
      comp.NotasFiscais.LoadFromFile(arquivo);
      ADD_FAILURE() << "aceito";
    } catch (const EZORoNFeException& e) {
      // For example "O arquivo está vazio: " is followed directly by the path, while "atributo
      // malformado (linha 1)" is expected after "XML inválido no arquivo", the path and a colon.
      const std::string esperado = c.motivo.back() == ' ' ? c.motivo + arquivo
                                                          : "XML inválido no arquivo " + arquivo + ": " + c.motivo;
      EXPECT_EQ(e.Message(), esperado);
    }
  }
}

// Files that must be refused: the error names the file (the import lists
// failures file by file) and says why.
struct Recusado {
  // Used both as the file name and as the name of the test case, so it must be unique and hold
  // only letters, digits and underscores.
  const char* nome;
  std::string texto;
  // A fragment the message must contain, not the whole message.
  std::string motivo;
};

// googletest finds this by the type of its argument, so it has to stay in the namespace of
// Recusado. Without it a failure would not be labelled by the short name.
void PrintTo(const Recusado& r, std::ostream* os) { *os << r.nome; }

// Entities that grow tenfold at each step: a0 is 10 characters, a1 is ten times a0, and so on up
// to a9, which would expand to 10 to the power of 10 characters. The test can finish only if the
// file is refused before the expansion.
std::string Expansao() {
  std::string s = "<?xml version=\"1.0\"?><!DOCTYPE NFe [<!ENTITY a0 \"xxxxxxxxxx\">";
  for (int i = 1; i < 10; ++i) {
    s += "<!ENTITY a" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) s += "&a" + std::to_string(i - 1) + ";";
    s += "\">";
  }
  // Nota does not escape its arguments, so "&a9;" lands in esp as a live entity reference.
  const std::string nota = Processada(Nota("1.00", {{"1", "&a9;", "1"}}));
  // The note's own XML declaration is cut off, since one already opens the text, and the DOCTYPE
  // has to stand before the root element.
  return s + "]>" + nota.substr(nota.find("<nfeProc"));
}

class NotaRecusada : public testing::TestWithParam<Recusado> {};

// Catches the base class and looks for the path and the reason separately, so this table does not
// depend on the rest of the wording. The refused file must also leave the collection empty.
TEST_P(NotaRecusada, ErroNomeiaOArquivo) {
  const Recusado& r = GetParam();
  const std::string arquivo = Gravar(std::string(r.nome) + ".xml", r.texto);
  nfe::TZORoNFe c;
  try {
    c.NotasFiscais.LoadFromFile(arquivo);
    FAIL() << "aceito";
  } catch (const dfe::EZORoException& e) {
    EXPECT_NE(e.Message().find(arquivo), std::string::npos) << e.Message();
    EXPECT_NE(e.Message().find(r.motivo), std::string::npos) << e.Message();
  }
  EXPECT_EQ(c.NotasFiscais.Count(), 0);
}

// Expected where the XML is well formed but the root, its namespace or a required part such as ide
// is not that of an NF-e; kInvalido is for text the parser itself rejects.
const std::string kNaoENFe = "não é uma NF-e";
const std::string kInvalido = "XML inválido";

INSTANTIATE_TEST_SUITE_P(
    Arquivos, NotaRecusada,
    testing::Values(
        Recusado{"cte", "<cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><CTe/></cteProc>", kNaoENFe},
        Recusado{"outro_namespace", "<NFe xmlns=\"urn:outro\"><infNFe><ide/><total><ICMSTot/></total></infNFe></NFe>", kNaoENFe},
        Recusado{"sem_namespace", "<nfeProc><NFe><infNFe><ide/><total><ICMSTot/></total></infNFe></NFe></nfeProc>", kNaoENFe},
        Recusado{"sem_ide", "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe><total><ICMSTot/></total></infNFe></NFe>", kNaoENFe},
        Recusado{"proc_sem_nota", "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\"><protNFe/></nfeProc>", kNaoENFe},
        Recusado{"malformado", Processada(Nota("1.00", {})).substr(0, 300), kInvalido},
        Recusado{"texto", "isto não é XML", kInvalido},
        Recusado{"vazio", "", "está vazio"},
        Recusado{"profundo", Profundo(), kInvalido},
        Recusado{"expansao_de_entidades", Expansao(), "DTD"},
        Recusado{"valor_com_virgula", Processada(Nota("3500,51", {})), "vNF (3500,51)"},
        Recusado{"volume_nao_numerico", Processada(Nota("1.00", {{"três", "CAIXA", "1"}})), "qVol (três)"},
        Recusado{"peso_nao_numerico", Processada(Nota("1.00", {{"1", "CAIXA", "1e3"}})), "pesoB (1e3)"},
        Recusado{"data_impossivel", Processada(Nota("1.00", {}, "<dhEmi>2025-02-30T10:00:00-03:00</dhEmi>")),
                 "dhEmi (2025-02-30T10:00:00-03:00)"}),
    [](const testing::TestParamInfo<Recusado>& i) { return std::string(i.param.nome); });

// A missing path has its own message, which repeats the path with its space and accent. For a
// folder only the type of the exception is fixed.
TEST(NotasFiscais, ArquivoAusenteOuPasta) {
  nfe::TZORoNFe c;
  const std::string ausente = Pasta() + "/não existe.xml";
  try {
    c.NotasFiscais.LoadFromFile(ausente);
    FAIL();
  } catch (const EZORoNFeException& e) {
    EXPECT_EQ(e.Message(), "Arquivo não encontrado: " + ausente);
  }
  EXPECT_THROW(c.NotasFiscais.LoadFromFile(Pasta()), EZORoNFeException);
}

TEST(NotasFiscais, ArquivoGrandeDemaisNaoVaiAoAnalisador) {
  std::string texto = Processada(Nota("1.00", {}));
  // 17 MiB of spaces between the note and its protocol leave the XML well formed, so size is the
  // only reason left to refuse it. The message must speak of size and not of invalid XML, which
  // shows where the refusal happened.
  texto.insert(texto.find("<protNFe"), 17u * 1024u * 1024u, ' ');
  const std::string arquivo = Gravar("grande.xml", texto);
  nfe::TZORoNFe c;
  try {
    c.NotasFiscais.LoadFromFile(arquivo);
    FAIL();
  } catch (const EZORoNFeException& e) {
    EXPECT_EQ(e.Message(), "Arquivo grande demais para uma NF-e: " + arquivo);
  }
  fs::remove(arquivo);
}

// A DOCTYPE whose external entity names a file: the file must never be
// opened. The entity points at a named pipe; opening it for reading would
// block until a writer comes, and a writer can open it (without blocking)
// only while a reader has it open, so a watcher sees any attempt for sure.
TEST(NotasFiscais, EntidadeExternaNaoEhLida) {
  const std::string pipe = Pasta() + "/segredo.fifo";
  // A pipe left by an interrupted run would make mkfifo fail, as it does not replace an existing
  // name.
  fs::remove(pipe);
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string segredo = Gravar("segredo.txt", "SEGREDO-DO-SERVIDOR");
  std::string nota = Processada(Nota("1.00", {{"1", "&x;", "1"}}, "<dhEmi>2025-03-10T09:15:00-03:00</dhEmi>"));
  // A replacement of length 0 is an insertion: the DOCTYPE goes after the XML declaration and
  // before the root. Entity x is used in esp; y is only declared, and the content of its file must
  // not turn up in the message.
  nota.replace(nota.find("<nfeProc"), 0,
               "<!DOCTYPE nfeProc [<!ENTITY x SYSTEM \"file://" + pipe + "\"><!ENTITY y SYSTEM \"file://" + segredo + "\">]>");
  const std::string arquivo = Gravar("entidade_externa.xml", nota);

  std::atomic<bool> fim{false}, aberto{false};
  std::thread vigia([&] {
    while (!fim) {
      // With O_NONBLOCK, opening a pipe for writing fails at once while nobody has it open for
      // reading. A valid descriptor therefore proves that the parser opened it.
      const int fd = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) {
        aberto = true;
        close(fd);  // lets the reader go on
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  std::string mensagem;
  nfe::TZORoNFe c;
  try {
    c.NotasFiscais.LoadFromFile(arquivo);
  } catch (const EZORoNFeException& e) {
    mensagem = e.Message();
  }
  // The watcher is stopped and joined before any check is made. A std::thread destroyed while
  // still joinable ends the whole program, and aberto is final only after the join.
  fim = true;
  vigia.join();
  EXPECT_FALSE(aberto) << "o analisador abriu o arquivo da entidade";
  EXPECT_NE(mensagem.find("DTD"), std::string::npos) << mensagem;
  EXPECT_NE(mensagem.find(arquivo), std::string::npos) << mensagem;
  EXPECT_EQ(mensagem.find("SEGREDO"), std::string::npos) << mensagem;
  EXPECT_EQ(c.NotasFiscais.Count(), 0);
  fs::remove(pipe);
}

}  // namespace
