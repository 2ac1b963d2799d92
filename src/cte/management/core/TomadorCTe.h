#pragma once
// The participant who pays for a CT-e (its taker): the party its tipotomador
// names, or codtomador for "Outros". The entry form stores the dispatcher as
// "Expeditor" and no kind at all as "Remetente".
namespace cte::gestao {

// An SQL expression over the cte row aliased "c".
inline constexpr const char* kSqlCodTomador =
    "case c.tipotomador when 'Expeditor' then c.codexpeditor when 'Recebedor' then c.codrecebedor "
    "when 'Destinatário' then c.coddestinatario when 'Outros' then c.codtomador else c.codremetente end";

}  // namespace cte::gestao
