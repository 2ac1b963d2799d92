-- The registers a CT-e reads (model and series, participants, MDF-e vehicles),
-- the city timestamps the city entity maps, and Brazil's municipalities for an
-- empty city register. Statements are independent: one that fails (an object
-- an older database already has) is skipped and the rest still run.

create table modeloserie (
  codmodeloserie serial primary key,
  modelo char(2),
  serie char(3),
  numeroinicionf integer default 0,
  subserie char(2) default ' ',
  notamanual boolean default false
);

-- No foreign key on codcidade: a participant created from imported data keeps
-- 0 when no city has its municipality code.
create table participante (
  codparticipante serial primary key,
  codcidade integer,
  razaossocialnome varchar(60),
  nomefantasia varchar(60),
  contato varchar(60),
  cep varchar(9),
  logradouro varchar(255),
  numero varchar(60),
  complemento varchar(60),
  bairro varchar(60),
  telefone1 varchar(14),
  telefone2 varchar(14),
  telefone3 varchar(14),
  cnpjcpf varchar(18),
  inscricaoestadualrg varchar,
  inscricaomuunicipal varchar(10),
  email varchar(60),
  datacadastro date default ('now'::text)::date
);

create table veiculomdfe (
  codveiculomdfe serial primary key,
  rntrcveiculo varchar(9),
  codagentamentodoporto varchar(16),
  tipocarroceria varchar(15),
  placa varchar(8),
  tarakg integer,
  renanvan varchar(30),
  ufplaca varchar(2),
  tiporodado varchar(15),
  capacidadekg integer,
  capacidadem3 integer,
  emitenteproprietario varchar(10),
  tipoproprietario varchar(15),
  rntrcproprietario varchar(9),
  uf varchar(2),
  cpfcnpj varchar,
  nome varchar(80),
  ie varchar,
  tipoveiculo varchar(10),
  taf varchar(12) default '',
  nroregestadual varchar(25) default '',
  tipotransportador varchar(1)
);

alter table cidade add column if not exists created_at timestamp default now();
alter table cidade add column if not exists updated_at timestamp;

-- Every party of a CT-e needs its municipality's IBGE code, which a clerk cannot
-- be expected to know: an empty city register is filled once with the official
-- list (code, state, name with accents; the region follows from the code's
-- first digit). A register that already holds cities is left as it is.
insert into cidade (codigomunicipio, uf, nomecidade, regiao, exterior)
select cast(split_part(linha, ';', 1) as integer), split_part(linha, ';', 2), split_part(linha, ';', 3),
       case left(linha, 1) when '1' then 'Norte' when '2' then 'Nordeste' when '3' then 'Sudeste'
                           when '4' then 'Sul' when '5' then 'Centro-Oeste' end,
       false
from regexp_split_to_table($municipios$
@incluir municipios.csv
$municipios$, E'\n') as linha
where linha <> '' and left(linha, 1) <> '#'
  and not exists (select 1 from cidade)
order by 1;
