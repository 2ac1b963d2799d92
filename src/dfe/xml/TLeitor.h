#pragma once
// Text XML reader of the older messages: finds groups and fields by searching
// the text for their tags, without parsing the document.
#include <iosfwd>
#include <string>
#include <vector>

#include "dfe/codes/Enumeracoes.h"
#include "dfe/xml/TValorCampo.h"

namespace dfe {

class TLeitor {
 public:
  // The whole text.
  std::string Arquivo;
  // The group found last; fields are read from it.
  std::string Grupo;
  // Decimal fields carry implied decimals.
  bool FloatIsIntString = false;
  // Numbers that were not well formed, one line each, read as 0.
  std::vector<std::string> ListaDeAlertas;

  // Throws EZORoXmlException when the file cannot be read.
  bool CarregarArquivo(const std::string& CaminhoArquivo);
  bool CarregarArquivo(std::istream& Stream);
  // The item-th group from TagInicio to TagFim (TagInicio when empty) in the
  // text of level nivel - 1 (level 0 is Arquivo), tags included; it becomes
  // Grupo and the text of level nivel. "" when there is none.
  std::string rExtrai(int nivel, const std::string& TagInicio, const std::string& TagFim = "", int item = 1);
  // The typed content of field TAG of Grupo (tags matched without regard to
  // case). With TAGparada, a field that only appears after that tag reads as
  // empty.
  TValorCampo rCampo(TZORoTipoCampo Tipo, const std::string& TAG, const std::string& TAGparada = "");
  std::string rCampoCNPJCPF(const std::string& TAGparada = "");
  // The value of the first attribute of that name in Grupo (after Tag when
  // given), decoded.
  std::string rAtributo(const std::string& Atributo, const std::string& Tag = "");
  // 1-based position of the last occurrence, 0 when none.
  static int PosLast(const std::string& SubStr, const std::string& S);
  void GroupStore() { pilha_.push_back(Grupo); }
  void GroupRestore(bool ARemoveLast = true);

 private:
  std::string niveis_[11];
  std::vector<std::string> pilha_;
};

}  // namespace dfe
