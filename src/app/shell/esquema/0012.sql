-- The issuing company's tax-regime code (CRT) as the documents carry it is
-- the code of its regime: 1 Simples Nacional, 2 Simples Nacional over the
-- gross-revenue sub-limit, 3 normal regime, 4 Simples Nacional MEI (the codes
-- by which the tax engine already picks the Simples calculation). Before,
-- the name decided and only 1 or 3 could go out: a MEI was sent as 3.
--
-- Every company database was created with "Lucro Presumido", a normal
-- regime, under code 2: a regime of code 2 declares the sub-limit only when
-- its name says it is the Simples (over the sub-limit); otherwise it goes
-- out as 3, as it always did. A regime of a code outside the four keeps
-- what its name gave.
create or replace view vcrtemitente as
  select e.codemitente,
         case
           when rg.codregime in (1, 3, 4) then rg.codregime
           when rg.codregime = 2 then
             case when rg.nomeregime ilike '%simples%' or rg.nomeregime ilike '%sublimite%'
                       or rg.nomeregime ilike '%excesso%' then 2 else 3 end
           when rg.nomeregime ilike 'simples%' then 1
           else 3
         end as crt
    from emitente e
    left join regimetributario rg on rg.codregime = e.codregime;
