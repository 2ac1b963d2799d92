#pragma once
// Keys by which the CT-e component and its web services name what they do:
// service keys of the services table, request schemas, layout versions as text
// and number, document models as code and name, the versaoModal attribute and
// CT-e event codes. None of these raises: a text or number outside its table
// gives ok=false and the first member.
#include <string>
#include <string_view>

#include "cte/model/EnumeracoesCTe.h"
#include "dfe/codes/Enumeracoes.h"
#include "dfe/codes/TCodigo.h"

namespace cte {

// Service key ("CTeStatusServico"); empty for LayCTeURLQRCode and LayURLConsultaCTe.
std::string LayOutCTeParaServico(TLayOutCTe v);
// Letter case does not count; an unknown key gives ok=false and LayCTeRecepcao.
TLayOutCTe ServicoParaLayOutCTe(bool& ok, std::string_view s);
// Schema of the kind's request; schErro for the address-only kinds.
TSchemaCTe LayOutCTeParaSchemaCTe(TLayOutCTe v);
// Member name without "sch" ("consReciCTe", "Erro"): the schema file-name stem.
std::string SchemaCTeParaTexto(TSchemaCTe v);

TVersaoCTe TextoParaVersaoCTe(bool& ok, std::string_view s);
std::string VersaoCTeParaTexto(TVersaoCTe v);
// Only exactly 2, 3 or 4 are versions.
TVersaoCTe NumeroParaVersaoCTe(bool& ok, double numero);
// 2.0, 3.0 or 4.0; 0.0 for a value that is no member.
double VersaoCTeParaNumero(TVersaoCTe v);

// "57", "64", "67", "57".
std::string ModeloCTeParaTexto(TModeloCTe v);
// "57" reads as moCTe: the code alone never tells a CT-e Simplificado.
TModeloCTe TextoParaModeloCTe(bool& ok, std::string_view s);
// Model name in the services table and the folders: "CTe", "GTVe", "CTeOS", "CTeSimp".
std::string ModeloCTeParaNome(TModeloCTe v);

// versaoModal of infModal: the layout version of the document, for every modal.
std::string VersaoModalParaTexto(TVersaoCTe versao, dfe::TModal modal);

// CT-e event code ("110111") to the shared event type; an unknown code gives
// ok=false and teNaoMapeado.
dfe::TZORoTipoEvento TextoParaTipoEventoCTe(bool& ok, std::string_view s);
// The same for a code read from a document: six digits outside the table
// (which the schema accepts) give teNaoMapeado with the text kept. ok is false
// for those and for any other unknown text (teNaoMapeado without text).
dfe::TCodigo<dfe::TZORoTipoEvento> TextoParaCodigoTipoEventoCTe(bool& ok, std::string_view s);

}  // namespace cte
