-- Reference tables of the consumption-tax reform: the reform CSTs, the tax
-- classifications, the rates in force by period and place, the NCM/NBS annexes,
-- the presumed-credit codes and the operation-place indicators. The official
-- CSTs, classifications, annexes, credits and indicators arrive with the
-- download from the classification service ("Atualizar Tabelas Oficiais"); the
-- rates are kept by the users, starting from the national row of 2026.

create table rt_cst (
  id serial primary key,
  cst varchar(3),
  descricaocst text,
  indibscbs boolean default false,
  indredbc boolean default false,
  indredaliq boolean default false,
  indtransfcred boolean default false,
  inddif boolean default false,
  indajustecompet boolean default false,
  indibscbsmono boolean default false,
  indcredpresibszfm boolean default false,
  publicacao date,
  iniciovigencia date,
  fimvigencia date default null
);

create table rt_cclasstrib (
  id serial primary key,
  cst varchar(3),
  cclasstrib varchar(6),
  descricaoclasstrib text,
  predibs numeric(8,5),
  predcbs numeric(8,5),
  indtribregular boolean default false,
  indcredpresoper boolean default false,
  indestornocred boolean default false,
  monofasiasujeitaretencao boolean default false,
  monofasiaretidaant boolean default false,
  monofasiadiferimento boolean default false,
  monofasiapadrao boolean default false,
  publicacao date,
  iniciovigencia date,
  fimvigencia date default null,
  tipoaliquota text,
  indnfe boolean default false,
  indnfce boolean default false,
  indcte boolean default false,
  indcteos boolean default false,
  indbpe boolean default false,
  indnf3e boolean default false,
  indnfcom boolean default false,
  indnfse boolean default false,
  indbpetm boolean default false,
  indbpeta boolean default false,
  indnfag boolean default false,
  indnfsvia boolean default false,
  indnfabi boolean default false,
  indnfgas boolean default false,
  inddere boolean default false,
  indpercentualdiferencabiocombustivel boolean default false,
  inddir boolean default false,
  indduimp boolean default false,
  tiporeceitabrutasn text,
  anexo integer,
  link text
);

create index idx_rt_cclasstrib_anexo on rt_cclasstrib (anexo);

create table rt_aliquota (
  id serial primary key,
  dtinivig date not null,
  dtfimvig date,
  uf varchar(2) not null default '',
  codmunicipio varchar(7) not null default '',
  pcbs numeric(7,4) not null default 0,
  pibsuf numeric(7,4) not null default 0,
  pibsmun numeric(7,4) not null default 0,
  pis numeric(7,4) not null default 0,
  descricao varchar(120) not null default '',
  created_at timestamp without time zone default now(),
  updated_at timestamp without time zone default now()
);

create index idx_rt_aliquota_vigencia on rt_aliquota (dtinivig, uf, codmunicipio);

-- A row edited on the screens or by hand records when it last changed.
create or replace function rt_aliquota_updated_at() returns trigger
language plpgsql as $$
begin
  new.updated_at := now();
  return new;
end;
$$;

create trigger trg_rt_aliquota_updated_at before update on rt_aliquota
  for each row execute function rt_aliquota_updated_at();

insert into rt_aliquota (dtinivig, dtfimvig, uf, codmunicipio, pcbs, pibsuf, pibsmun, pis, descricao)
  values ('2026-01-01', null, '', '', 0.9, 0.1, 0, 0, 'Fase de teste 2026: CBS 0,9% e IBS estadual 0,1%');

create table rt_anexo (
  id serial primary key,
  nroanexo integer,
  codncmnbs varchar(10),
  tipoanexo varchar(3),
  dthinivig date,
  dthfimvig date default null,
  tipopermissao text,
  descrcondicao text,
  descrexcecao text,
  texobservacao text,
  nroitemanexolei integer,
  descritemanexo text,
  descranexo text
);

create index idx_rt_anexo_tipo_ncm on rt_anexo (tipoanexo, (trim(codncmnbs)));

create table rt_ccredpres (
  id serial primary key,
  codcredpres integer,
  descrcredpres text,
  indapropriadfe boolean default false,
  indapropriaevento boolean default false,
  ctrdthinc timestamp without time zone,
  indcondsuspensiva boolean default false,
  indibs boolean default false,
  indcbs boolean default false,
  dthinivigibs date,
  dthfimvigibs date,
  dthinivigcbs date,
  dthfimvigcbs date,
  inddeduzcredpres boolean default false
);

create table rt_indoper (
  id serial primary key,
  codoperacao varchar(20),
  nomeoperacao text,
  texdisplegal text,
  texlocaloperacao text,
  texlocalfornec text,
  texcaractfornec text,
  dthpublicacao date,
  dthinivig date,
  dthfimvig date
);
