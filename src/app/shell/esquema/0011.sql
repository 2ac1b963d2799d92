-- One client copied from a participant, whatever the stations: the boleto's
-- payer and the instalments' recipient are copied into the clients once,
-- linked by codparticipantecte, and a second station that copies the same
-- participant at the same moment takes the row of the first (insert ... on
-- conflict). A copy the user asks for on purpose ("Tranformar Em Cliente",
-- "Exportar mesmo assim") is a client of its own, not linked.
--
-- A database where one participant was already copied several times keeps
-- every one of those clients with everything that points at them: the link
-- stays on the oldest (the one the finance screens already took) and leaves
-- the others, which become such copies of their own.
update cliente c set codparticipantecte = null
where c.codparticipantecte is not null
  and exists (select 1 from cliente o where o.codparticipantecte = c.codparticipantecte and o.codcliente < c.codcliente);

create unique index if not exists cliente_codparticipantecte_unico on cliente (codparticipantecte)
  where codparticipantecte is not null;
