#pragma once
// HTTP header lines ("Name: value"). Setting a header that is present replaces
// its line (names compared without regard to case); values read back trimmed.
#include <string>
#include <vector>

namespace dfe {

class THttpHeader {
 public:
  void AddHeader(const std::string& nome, const std::string& valor);
  [[nodiscard]] std::string GetHeaderValue(const std::string& nome) const;
  // Adds raw lines (CR LF or LF separated), ignoring empty ones.
  void AddText(const std::string& texto);
  [[nodiscard]] std::string Text() const;  // lines joined by CR LF
  [[nodiscard]] const std::vector<std::string>& Lines() const { return FLinhas; }
  [[nodiscard]] int Count() const { return static_cast<int>(FLinhas.size()); }
  void Clear() { FLinhas.clear(); }

 private:
  std::vector<std::string> FLinhas;
};

}  // namespace dfe
