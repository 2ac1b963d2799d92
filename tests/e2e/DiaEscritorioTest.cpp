// An office's first day with the program, from an empty company database to
// an authorised, printed and billed CT-e, through the program's own windows;
// then the same day with the authority failing once after it authorised the
// first CT-e.
#include "Escritorio.h"
#include "PassosFinanceiro.h"

namespace e2e {

void Escritorio::Dia(Autoridade autoridade) {
  autoridade_ = autoridade;
  AbrirPrograma();
  ASSERT_FALSE(HasFatalFailure());
  EntrarPeloLogin();
  ASSERT_FALSE(HasFatalFailure());
  ConfigurarCTe();
  ASSERT_FALSE(HasFatalFailure());
  AtualizarTabelasDaReforma();
  ASSERT_FALSE(HasFatalFailure());
  CadastrarParticipantes();
  ASSERT_FALSE(HasFatalFailure());
  CadastrarPlanoDeContas();
  ASSERT_FALSE(HasFatalFailure());
  CadastrarCFOP();
  ASSERT_FALSE(HasFatalFailure());
  CadastrarModeloSerie();
  ASSERT_FALSE(HasFatalFailure());
  DigitarPrimeiroCTe();
  ASSERT_FALSE(HasFatalFailure());
  TransmitirPrimeiroCTe();
  ASSERT_FALSE(HasFatalFailure());
  // The authority answers normally again for the rest of the day.
  if (autoridade == Autoridade::FalhaDepoisDeAutorizar) Recuperar();
  ImprimirDACTE();
  ASSERT_FALSE(HasFatalFailure());
  EnviarCartaCorrecao();
  ASSERT_FALSE(HasFatalFailure());
  DigitarECancelarSegundoCTe();
  ASSERT_FALSE(HasFatalFailure());
  // The day's end, the financial half: boleto of the first CT-e, remittance
  // file, e-mail to the taker, participant export, backup and exit, with the
  // same clerk at the windows.
  SegundaMetadeDoDia(dia_);
}

namespace {

class PrimeiroDia : public Escritorio {};
class PrimeiroDiaAutoridadeFalha : public Escritorio {};

TEST_F(PrimeiroDia, DoBancoVazioAoCTeAutorizadoImpressoECobrado) { Dia(Autoridade::Normal); }

TEST_F(PrimeiroDiaAutoridadeFalha, RespostaPerdidaDepoisDeAutorizarResolvidaPelaConsulta) {
  Dia(Autoridade::FalhaDepoisDeAutorizar);
}

}  // namespace
}  // namespace e2e
