// Every reader of outside XML refuses a start tag of 130,000 attributes, and
// a text at its own size cap made of one tag's attributes, by the bound read
// before libxml2's work: libxml2 alone took over a minute on the first and
// twenty on the second. The limit below is processor time and generous (the
// bound refuses in milliseconds); a reader that reached libxml2 with these
// would pass it many times over.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

#include "cte/transmission/TConhecimentos.h"
#include "cte/transmission/TRetConsSitCTe.h"
#include "cte/transmission/TRetDistDFeInt.h"
#include "cte/transmission/TRetEventoCTe.h"
#include "cte/transmission/TZORoCTe.h"
#include "cte/transmission/XmlCTe.h"
#include "dfe/nfe/TNFeXmlReader.h"
#include "dfe/nfe/TNotasFiscais.h"
#include "dfe/xml/TZORoXmlDocument.h"

namespace {

namespace fs = std::filesystem;

// A document whose <dest> carries attributes up to `tamanho` bytes in all.
std::string ComAtributos(const std::string& antes, const std::string& depois, std::size_t tamanho) {
  std::string xml = antes + "<dest";
  xml.reserve(tamanho + 64);
  for (std::size_t i = 0; xml.size() + depois.size() + 16 < tamanho; ++i) xml += " a" + std::to_string(i) + "=\"\"";
  return xml + "/>" + depois;
}

std::string CentoETrintaMil(const std::string& antes, const std::string& depois) {
  std::string xml = antes + "<dest";
  for (int i = 0; i < 130000; ++i) xml += " a" + std::to_string(i) + "=\"\"";
  return xml + "/>" + depois;
}

fs::path Gravar(const std::string& nome, const std::string& texto) {
  const fs::path p = fs::temp_directory_path() / ("leitores-" + std::to_string(::getpid()) + "-" + nome);
  std::ofstream(p, std::ios::binary) << texto;
  return p;
}

// Whether the reader refused the text (false or an exception); the
// exception's message when there was one.
struct Leitura {
  bool aceito = false;
  std::string mensagem;
  double segundos = 0;
};

Leitura Ler(const std::function<bool()>& leitor) {
  Leitura l;
  const std::clock_t antes = std::clock();
  try {
    l.aceito = leitor();
  } catch (const std::exception& e) {
    l.mensagem = e.what();
  }
  l.segundos = static_cast<double>(std::clock() - antes) / CLOCKS_PER_SEC;
  return l;
}

constexpr double kLimite = 10.0;  // seconds of processor time

TEST(LeitoresXmlLimites, EveryReaderRefusesAHugeTagByTheBound) {
  const std::string nfeAntes = "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe><infNFe Id=\"NFe1\">";
  const std::string nfeDepois = "</infNFe></NFe></nfeProc>";
  const std::string cteAntes = "<cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><CTe><infCte>";
  const std::string cteDepois = "</infCte></CTe></cteProc>";
  struct Leitor {
    const char* nome;
    std::size_t cap;  // the reader's own size cap
    std::string antes, depois;
    std::function<bool(const std::string&)> ler;
  };
  const Leitor leitores[] = {
      {"NF-e import", nfe::TNFeXmlReader::kTamanhoMaximo, nfeAntes, nfeDepois,
       [](const std::string& xml) {
         const fs::path arquivo = Gravar("nfe.xml", xml);
         nfe::TNotasFiscais notas;
         try {
           notas.LoadFromFile(arquivo.string());
         } catch (...) {
           fs::remove(arquivo);
           throw;
         }
         fs::remove(arquivo);
         return true;
       }},
      {"previous CT-e import", 16 * cte::xmlcte::kTamanhoMaximo, cteAntes, cteDepois,
       [](const std::string& xml) {
         const fs::path arquivo = Gravar("cte.xml", xml);
         auto componente = dfe::TZORoDFe::Criar<cte::TZORoCTe>();
         bool ok = false;
         try {
           ok = componente->Conhecimentos().LoadFromFile(arquivo.string()) && componente->Conhecimentos().Count() > 0;
         } catch (...) {
           fs::remove(arquivo);
           throw;
         }
         fs::remove(arquivo);
         return ok;
       }},
      {"the authority's reply", cte::xmlcte::kTamanhoMaximo, "<retConsSitCTe versao=\"4.00\">", "</retConsSitCTe>",
       [](const std::string& xml) {
         cte::TRetConsSitCTe r("4.00");
         r.XmlRetorno = xml;
         return r.LerXml();
       }},
      {"an event's reply", cte::TRetEventoCTe::kTamanhoMaximo, "<retEventoCTe versao=\"4.00\"><infEvento>",
       "</infEvento></retEventoCTe>",
       [](const std::string& xml) {
         cte::TRetEventoCTe r;
         r.XmlRetorno = xml;
         return r.LerXml();
       }},
      {"the distribution's reply", cte::xmlcte::kTamanhoMaximo, "<retDistDFeInt versao=\"1.00\">", "</retDistDFeInt>",
       [](const std::string& xml) {
         cte::TRetDistDFeInt r;
         r.XmlRetorno = xml;
         return r.LerXml();
       }},
      {"an XML document", cte::xmlcte::kTamanhoMaximo, "<r>", "</r>",
       [](const std::string& xml) {
         dfe::TZORoXmlDocument d;
         d.LoadFromXml(xml);
         return true;
       }},
  };
  for (const Leitor& leitor : leitores) {
    for (const bool noLimite : {false, true}) {
      SCOPED_TRACE(std::string(leitor.nome) + (noLimite ? ", at its size cap" : ", 130,000 attributes"));
      const std::string xml = noLimite ? ComAtributos(leitor.antes, leitor.depois, leitor.cap)
                                       : CentoETrintaMil(leitor.antes, leitor.depois);
      const Leitura l = Ler([&] { return leitor.ler(xml); });
      EXPECT_FALSE(l.aceito);
      EXPECT_LT(l.segundos, kLimite);
      // Under every cap, the refusal is the bound's.
      if (!noLimite && !l.mensagem.empty()) {
        EXPECT_NE(l.mensagem.find("atributos"), std::string::npos) << l.mensagem;
      }
    }
  }
}

}  // namespace
