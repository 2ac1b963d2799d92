// Renders DACTE PDFs and prints the milliseconds per page. Without files it renders its
// own documents: a road CT-e with two and one with 250 carried NF-e, a CT-e OS and an
// air CT-e. Each document is rendered N times; --out keeps the PDFs in that folder
// (otherwise they go to a temporary folder that is removed at the end). A file that
// cannot be read or rendered (an event, a document the reader refuses) is named in an
// "ERRO <file>: <reason>" line and the run goes on with the others.
//
//   dacte [-n N] [--out DIR] [FILE...]
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "cte/model/TCTe.h"
#include "cte/model/TCTeXmlReader.h"
#include "dfe/core/ChaveAcesso.h"
#include "print/TZORoCTeDACTeRL.h"
#include "print/TfrmDACTeRLRetrato.h"

namespace fs = std::filesystem;

namespace {

// Move-only, because it owns its document through a unique_ptr; nome becomes the stem of the PDF's
// file name.
struct Documento {
  std::string nome;
  std::unique_ptr<cte::TCTe> cte;
  std::string arquivo;  // the file it was read from; empty for the built-in documents
};

// Fills the fields that the built-in documents share. modelo and numero go into both ide and the
// access key, so the two agree; callers then add what their kind of document needs.
std::unique_ptr<cte::TCTe> Base(int modelo, int numero) {
  auto c = std::make_unique<cte::TCTe>();
  c->infCTe.versao = 4.00;
  auto& ide = c->ide;
  ide.cUF = 42;
  ide.CFOP = 5353;
  ide.natOp = "PRESTACAO DE SERVICO DE TRANSPORTE";
  ide.modelo = modelo;
  ide.serie = 1;
  ide.nCT = numero;
  ide.dhEmi = vx::TDateTime::Encode(2026, 12, 10, 14, 35, 20);
  ide.tpAmb = dfe::taHomologacao;
  ide.xMunIni = "FLORIANOPOLIS";
  ide.UFIni = "SC";
  ide.cMunIni = 4205407;
  ide.xMunFim = "CURITIBA";
  ide.UFFim = "PR";
  ide.cMunFim = 4106902;
  c->emit.CNPJ = "11222333000181";
  c->emit.xNome = "TRANSPORTADORA DE ENSAIO LTDA";
  c->emit.enderEmit.xLgr = "RUA DAS FLORES";
  c->emit.enderEmit.nro = "123";
  c->emit.enderEmit.xMun = "FLORIANOPOLIS";
  c->emit.enderEmit.UF = "SC";
  c->rem.xNome = "REMETENTE DE ENSAIO SA";
  c->rem.CNPJCPF = "11444777000161";
  c->dest.xNome = "DESTINATARIO DE ENSAIO LTDA";
  c->dest.CNPJCPF = "11444777000161";
  auto& comp = c->vPrest.Comp.New();
  comp.xNome = "FRETE VALOR";
  comp.vComp = vx::Currency::FromDouble(1500.5);
  // Total and amount receivable equal the single component above, so the printed sums agree.
  c->vPrest.vTPrest = c->vPrest.vRec = vx::Currency::FromDouble(1500.5);
  c->imp.ICMS.SituTrib = dfe::cst00;
  c->imp.ICMS.ICMS00.vBC = vx::Currency::FromDouble(1500.5);
  c->imp.ICMS.ICMS00.pICMS = vx::Currency::FromDouble(12);
  // Set by hand, not computed: 12% of 1500.50 is 180.06. Change it along with the base or the
  // rate.
  c->imp.ICMS.ICMS00.vICMS = vx::Currency::FromDouble(180.06);
  auto& q = c->infCTeNorm.infCarga.infQ.New();
  q.cUnid = dfe::uKG;
  q.tpMed = "PESO BRUTO";
  q.qCarga = vx::Currency::FromDouble(1250);
  // Reads ide.dhEmi and emit.CNPJ, so it has to come after both are set. The Id and the QR code
  // text below reuse this same key.
  const std::string chave = dfe::MontarChaveAcesso(42, ide.dhEmi, c->emit.CNPJ, 1, numero, 1, 12345678, modelo);
  c->infCTe.Id = "CTe" + chave;
  c->infCTeSupl.qrCodCTe = "https://dfe-portal.svrs.rs.gov.br/cte/qrCode?chCTe=" + chave + "&tpAmb=2";
  c->procCTe.cStat = 100;
  c->procCTe.nProt = "342260000012345";
  return c;
}

std::unique_ptr<cte::TCTe> Rodoviario(int numero, int documentos) {
  auto c = Base(57, numero);
  c->infCTeNorm.rodo.RNTRC = "12345678";
  // The counter serves as the number inside each key, so the 250 keys of the large document all
  // differ; a count of 0 leaves the list empty.
  for (int i = 1; i <= documentos; ++i)
    c->infCTeNorm.infDoc.infNFe.New().chave = dfe::MontarChaveAcesso(
        35, vx::TDateTime::Encode(2026, 11, 3, 8, 0, 0), "11444777000161", 1, i, 1, 12345678, 55);
  return c;
}

std::vector<Documento> Embutidos() {
  std::vector<Documento> r;
  r.push_back({"rodoviario_2", Rodoviario(1, 2), ""});
  r.push_back({"rodoviario_250", Rodoviario(2, 250), ""});
  // Starts from Base rather than Rodoviario, so it carries no RNTRC and no NF-e keys.
  auto os = Base(67, 3);
  os->toma.xNome = "TOMADOR DE ENSAIO";
  os->infCTeNorm.infServico.xDescServ = "FRETAMENTO";
  os->imp.infTribFed.vPIS = vx::Currency::FromDouble(9.75);
  r.push_back({"cte_os", std::move(os), ""});
  // Built as a road document with three NF-e and then switched to air, so the road RNTRC stays
  // filled in.
  auto aereo = Rodoviario(4, 3);
  aereo->ide.modal = dfe::mdAereo;
  aereo->infCTeNorm.aereo.nMinu = 123;
  aereo->compl_.fluxo.xOrig = "FLN";
  aereo->compl_.fluxo.xDest = "MAO";
  r.push_back({"aereo", std::move(aereo), ""});
  return r;
}

int Uso() {
  std::cerr << "uso: dacte [-n N] [--out PASTA] [ARQUIVO...]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Must run before the application object is built, since Qt picks its platform plugin there. A
  // value already in the environment wins.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Qt sees only the program name, so it leaves this program's options alone. It keeps a reference
  // to this variable, which must therefore outlive app.
  int qargc = 1;
  QGuiApplication app(qargc, argv);
  int repeticoes = 1;
  std::string saida;
  std::vector<std::string> arquivos;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // An option given last without its value fails this test and ends in the usage message,
    // because it starts with a dash.
    if (a == "-n" && i + 1 < argc) {
      // atoi yields 0 for text that is not a number, so "-n abc" and "-n 0" both mean one
      // repetition.
      repeticoes = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--out" && i + 1 < argc) {
      saida = argv[++i];
    } else if (!a.empty() && a[0] == '-') {
      return Uso();
    } else {
      arquivos.push_back(a);
    }
  }

  std::vector<Documento> documentos;
  if (arquivos.empty()) {
    documentos = Embutidos();
  } else {
    for (const auto& a : arquivos) {
      auto c = std::make_unique<cte::TCTe>();
      cte::TCTeXmlReader leitor(c.get());
      // A false return is turned into an exception so that it shares one error line with whatever
      // the reader throws; the half-filled document is dropped.
      try {
        if (!leitor.CarregarArquivo(a)) throw std::runtime_error("arquivo não pôde ser aberto");
        if (!leitor.LerXml()) throw std::runtime_error("não é um CT-e");
      } catch (const std::exception& e) {
        std::cerr << "ERRO " << a << ": " << e.what() << "\n";
        continue;
      }
      documentos.push_back({fs::path(a).stem().string(), std::move(c), a});
    }
  }

  QTemporaryDir temporaria;
  // The temporary folder is deleted when temporaria goes out of scope, so that object has to live
  // until main ends.
  const fs::path pasta = saida.empty() ? fs::path(temporaria.path().toStdString()) : fs::path(saida);
  fs::create_directories(pasta);

  print::TZORoCTeDACTeRL dacte;
  dacte.MostraStatus = false;
  double totalMs = 0;
  long totalPaginas = 0;
  for (auto& d : documentos) {
    try {
      // Pages of the document, counted once outside the timing.
      auto form = print::TfrmDACTeRLRetrato::Novo();
      // The form gets plain pointers: the document stays owned by documentos, and dacte is shared
      // by all renderings.
      form->fpCTe = d.cte.get();
      form->fpDACTe = &dacte;
      form->Montar();
      const auto paginas = static_cast<long>(form->RLCTe.Preparar().size());
      // Frees the counting form before the clock starts, so its teardown is not timed.
      form.reset();

      const auto inicio = std::chrono::steady_clock::now();
      for (int i = 0; i < repeticoes; ++i) {
        // With -n 3, "aereo" gives aereo_1.pdf to aereo_3.pdf; a single run gives aereo.pdf.
        const std::string nome = d.nome + (repeticoes > 1 ? "_" + std::to_string(i + 1) : "") + ".pdf";
        print::TfrmDACTeRLRetrato::SalvarPDF(dacte, *d.cte, (pasta / nome).string());
      }
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
      // Pages rendered over all repetitions: 2 pages x 5 runs are 10, so 300 ms would print as 30
      // ms per page.
      const long n = paginas * repeticoes;
      std::cout << d.nome << ": " << paginas << " página(s) x " << repeticoes << ", " << ms / static_cast<double>(n)
                << " ms/página\n";
      // Reached only when every repetition succeeded, so a failed document adds neither time nor
      // pages to the total.
      totalMs += ms;
      totalPaginas += n;
    } catch (const std::exception& e) {
      std::cerr << "ERRO " << (d.arquivo.empty() ? d.nome : d.arquivo) << ": " << e.what() << "\n";
    }
  }
  // Skips the division when nothing was rendered. The average is weighted by pages, so long
  // documents count for more than short ones.
  if (totalPaginas > 0)
    std::cout << "total: " << totalPaginas << " páginas, " << totalMs / static_cast<double>(totalPaginas)
              << " ms/página\n";
  if (!saida.empty()) std::cout << "PDFs em " << pasta.string() << "\n";
  return 0;
}
