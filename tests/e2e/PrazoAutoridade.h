#pragma once
// The CT-e service the list and the correction letters make, with a limit far
// above what the local authority needs on a busy machine (it checks schemas
// and signatures before it answers): the day never races a short time-out.
#include <memory>

namespace cte::gestao {
class TvxCTe;
}

namespace e2e {

[[nodiscard]] std::unique_ptr<cte::gestao::TvxCTe> ServicoComPrazoLongo();

}  // namespace e2e
