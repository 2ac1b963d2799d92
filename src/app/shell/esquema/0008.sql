-- Money of the CT-e: payment forms, receivables (instalments of a CT-e and
-- the receivable of a boleto), boletos with the links other programs of the
-- same database keep between receivables and boletos, and the cash-book
-- columns an entry of a paid CT-e fills. Statements are independent: one that
-- fails (an object an older database already has) is skipped and the rest
-- still run.

create table formapagamento (
  codformapagamento serial primary key,
  descricao varchar(60)
);

-- codgeracaoparcela groups the instalments written by one generation, so a
-- generation is removed by its number and CT-e and never by client, account
-- and due date, which other receivables may share. A boleto's receivable
-- carries codboleto and no codcte.
create table contasareceber (
  codcontasareceber serial primary key,
  codplanoconta integer,
  codcliente integer,
  documento varchar(60),
  dataemissao date,
  datavencimento date,
  valor double precision default 0,
  valorresto double precision default 0,
  valortotal double precision default 0,
  situacao varchar(1) default '0',
  parcela varchar(20),
  geradopor varchar(60),
  vinculo varchar(60),
  codvendedor integer,
  observacao text,
  codgeracaoparcela integer,
  codcte integer,
  codboleto integer
);

create index contasareceber_codcte on contasareceber (codcte);
create index contasareceber_codboleto on contasareceber (codboleto);

-- juros is a value per day, multa a percentage. status: "A" open,
-- "R" remitted, "T" returned.
create table boleto (
  codboleto serial primary key,
  codcliente integer not null references cliente (codcliente),
  codbanco integer not null references banco (codbanco),
  numero varchar(10),
  dataemissao date,
  datavenc date,
  valor double precision default 0,
  desconto double precision default 0,
  datadesconto date,
  juros double precision default 0,
  datamultajuros date,
  multa double precision default 0,
  datamulta date,
  dataprotesto date,
  databaixar date,
  dataquitacao date,
  valorquitato double precision default 0,
  nossonumero integer default 0,
  status char(1) default 'A',
  mensagem varchar(250),
  especie varchar(3),
  moeda varchar(3),
  localpgto varchar(100),
  dataprocessamento date,
  codcontasareceber integer,
  datahoracriacao timestamp,
  datahoraenvioremessa timestamp,
  tipoocorrencia varchar(100) default '01',
  codcte integer
);

create index boleto_codcte on boleto (codcte);

create table vinculocrboleto (
  codvinculocrboleto serial primary key,
  codcontasareceber integer not null,
  codboleto integer not null,
  valor double precision
);

-- codfrete is the CT-e whose payment the entry records.
alter table livrocaixa add column if not exists codfrete integer;
alter table livrocaixa add column if not exists codcliente integer;
alter table livrocaixa add column if not exists codformapagamento integer;
alter table livrocaixa add column if not exists tipo varchar(1);
alter table livrocaixa add column if not exists datalancamento date;
alter table livrocaixa add column if not exists descricao varchar(255);
