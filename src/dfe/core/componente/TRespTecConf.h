#pragma once
// Identifier and code of the technical responsible (the CSRT hash uses CSRT).
#include <string>

namespace dfe {

class TConfiguracoes;

class TRespTecConf {
 public:
  explicit TRespTecConf(TConfiguracoes&) {}
  virtual ~TRespTecConf() = default;
  int IdCSRT = 0;
  std::string CSRT;
  virtual void Assign(const TRespTecConf& o) {
    IdCSRT = o.IdCSRT;
    CSRT = o.CSRT;
  }
};

}  // namespace dfe
