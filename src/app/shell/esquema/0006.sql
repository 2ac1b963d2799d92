-- The CT-e and its sub-records, its stored result at the tax authority, its
-- correction letters and the CT-e configuration of the company. Coded columns
-- hold the texts the user picked ("Rodoviário", "Remetente", "KG"). Statements
-- are independent: one that fails (an object an older database already has) is
-- skipped and the rest still run.

create table cte (
  codcte serial not null primary key,
  codcfop integer references cfop (codcfop),
  codmodeloserie integer references modeloserie (codmodeloserie),
  numerocte integer,
  datahoraemissao timestamp without time zone,
  codcidadeinicioprestacao integer,
  codcidadefimprestacao integer,
  tipomodal varchar(15) default 'Rodoviário',
  tiposervico varchar(40) default 'Normal',
  finalidade varchar(30) default 'Normal',
  codtomador integer,
  codremetente integer,
  codexpeditor integer,
  codrecebedor integer,
  coddestinatario integer,
  tipotomador varchar(15) default 'Remetente',
  tiporemetente varchar(50) default 'Com Remetente',
  tipoexpeditor varchar(15) default 'Sem Expeditor',
  tiporecebedor varchar(15) default 'Sem Recebedor',
  tipodestinatario varchar(50) default 'Com Destinatário',
  valordacarga double precision,
  valordacargaaverbacao double precision,
  produtopredominante varchar(60),
  outrascaracteristicas varchar(60),
  tipodocumentos varchar(20) default 'NF-e',
  valorcte double precision,
  outrosvalores double precision,
  valortotal double precision,
  valorreceber double precision,
  valoribpt double precision,
  cst varchar(50),
  reducao double precision,
  baseicms double precision,
  aliquotaicms double precision,
  valoricms double precision,
  creditopresumido double precision,
  rntrc varchar(9),
  cnf integer,
  observacoesgerais varchar(2000),
  indicadordepagamento varchar(10),
  codctesubistituido integer,
  codtomadororiginal integer,
  gcompragov_tpentegov integer,
  gcompragov_predutor numeric(7,4),
  ibscbs_cst varchar(3),
  ibscbs_cclasstrib varchar(6),
  ibscbs_gibscbs_vbc numeric(15,2),
  ibscbs_gibscbs_gibsuf_pibs numeric(7,4),
  ibscbs_gibscbs_gibsuf_gdif_pdif numeric(7,4),
  ibscbs_gibscbs_gibsuf_gdif_vdif numeric(15,2),
  ibscbs_gibscbs_gibsuf_gdevtrib_vdevtrib numeric(15,2),
  ibscbs_gibscbs_gibsuf_gred_predaliq numeric(7,4),
  ibscbs_gibscbs_gibsuf_gred_paliqefet numeric(7,4),
  ibscbs_gibscbs_gibsuf_vibs numeric(15,2),
  ibscbs_gibscbs_gibsmun_pibs numeric(7,4),
  ibscbs_gibscbs_gibsmun_gdif_pdif numeric(7,4),
  ibscbs_gibscbs_gibsmun_gdif_vdif numeric(15,2),
  ibscbs_gibscbs_gibsmun_gdevtrib_vdevtrib numeric(15,2),
  ibscbs_gibscbs_gibsmun_gred_predaliq numeric(7,4),
  ibscbs_gibscbs_gibsmun_gred_paliqefet numeric(7,4),
  ibscbs_gibscbs_gibsmun_vibs numeric(15,2),
  ibscbs_gibscbs_gcbs_pcbs numeric(7,4),
  ibscbs_gibscbs_gcbs_gdif_pdif numeric(7,4),
  ibscbs_gibscbs_gcbs_gdif_vdif numeric(15,2),
  ibscbs_gibscbs_gcbs_gdevtrib_vdevtrib numeric(15,2),
  ibscbs_gibscbs_gcbs_gred_predaliq numeric(7,4),
  ibscbs_gibscbs_gcbs_gred_paliqefet numeric(7,4),
  ibscbs_gibscbs_gcbs_vcbs numeric(15,2),
  ibscbs_gibscbs_vibs numeric(15,2),
  ibscbs_gibscbs_gtribregular_cstreg varchar(3),
  ibscbs_gibscbs_gtribregular_cclasstribreg varchar(6),
  ibscbs_gibscbs_gtribregular_paliqefetregibsuf numeric(7,4),
  ibscbs_gibscbs_gtribregular_paliqefetregibsmun numeric(7,4),
  ibscbs_gibscbs_gtribregular_paliqefetregcbs numeric(7,4),
  ibscbs_gibscbs_gtribregular_vtribregibsuf numeric(15,2),
  ibscbs_gibscbs_gtribregular_vtribregibsmun numeric(15,2),
  ibscbs_gibscbs_gtribregular_vtribregcbs numeric(15,2),
  ibscbs_gibscbs_gtribcompragov_paliqibsuf numeric(7,4),
  ibscbs_gibscbs_gtribcompragov_paliqibsmun numeric(7,4),
  ibscbs_gibscbs_gtribcompragov_paliqcbs numeric(7,4),
  ibscbs_gibscbs_gtribcompragov_vtribibsuf numeric(15,2),
  ibscbs_gibscbs_gtribcompragov_vtribibsmun numeric(15,2),
  ibscbs_gibscbs_gtribcompragov_vtribcbs numeric(15,2),
  vtotdfe numeric(15,2),
  vpis numeric(15,2) default 0,
  vcofins numeric(15,2) default 0,
  vir numeric(15,2) default 0,
  vinss numeric(15,2) default 0,
  vcsll numeric(15,2) default 0,
  xcaracad varchar(15) default '',
  xcaracser varchar(30) default '',
  xdescserv varchar(30) default '',
  qcarga numeric(15,4),
  taf varchar(12) default '',
  nroregestadual varchar(25) default '',
  codveiculonomdfe integer references veiculomdfe (codveiculomdfe),
  tpfretamento varchar(8) default '',
  dhviagem timestamp without time zone,
  codtipooperacao integer
);

create index idx_cte_modeloserie_emissao on cte (codmodeloserie, datahoraemissao);
-- Two stations saving the first CT-e of a series at once cannot both take the
-- same number; a CT-e not yet numbered keeps 0.
create unique index idx_cte_modeloserie_numero on cte (codmodeloserie, numerocte) where numerocte > 0;

create table ctenf (
  codctenf serial not null primary key,
  codcte integer references cte (codcte) on delete cascade,
  serie varchar(3),
  numero integer,
  dataemissao date,
  cfop integer,
  modelo varchar(30),
  numeroromaneio varchar(20),
  numeropedido varchar(20),
  dataentrega date,
  baseicms double precision,
  valoricms double precision,
  basest double precision,
  valorst double precision,
  valorprodutos double precision,
  valortotal double precision,
  pesototal double precision,
  pin varchar(9),
  tipounidade varchar(21),
  chaveacesso varchar(44),
  tipooutrosdoc varchar(15),
  descricao varchar(100)
);
create index idx_ctenf_codcte on ctenf (codcte);

-- Cargo quantities and previous documents are deleted by the CT-e module before
-- the CT-e itself; their keys only keep a row from pointing at no CT-e.
create table qtdcargacet (
  codqtdcargacet serial not null primary key,
  codcte integer references cte (codcte),
  unidade varchar(10),
  tipomedida varchar(20),
  quantidade double precision
);
create index idx_qtdcargacet_codcte on qtdcargacet (codcte);

create table cteoutrosvalores (
  codcteoutrosvalores serial not null primary key,
  codcte integer references cte (codcte) on delete cascade,
  descricao varchar(15),
  valortotal double precision
);
create index idx_cteoutrosvalores_codcte on cteoutrosvalores (codcte);

create table obscte (
  codobscte serial not null primary key,
  codcte integer references cte (codcte) on delete cascade,
  tipo varchar(15),
  xcampo varchar(20),
  xtexto varchar(160)
);
create index idx_obscte_codcte on obscte (codcte);

create table infodocanterior (
  codinfodocanterior serial not null primary key,
  codcte integer references cte (codcte),
  codparticipante integer,
  chave varchar(44)
);
create index idx_infodocanterior_codcte on infodocanterior (codcte);

create table cte_percurso (
  codcte_percurso serial not null primary key,
  codcte integer references cte (codcte) on delete cascade,
  ufper varchar(2)
);
create index idx_cte_percurso_codcte on cte_percurso (codcte);

create table cte_infdocref (
  codcte_infdocref serial not null primary key,
  codcte integer references cte (codcte) on delete cascade,
  ndoc varchar(20) default '',
  serie varchar(3) default '',
  subserie varchar(3) default '',
  demi date,
  vdoc numeric(15,2),
  chbpe varchar(44)
);
create index idx_cte_infdocref_codcte on cte_infdocref (codcte);

create table cte_seg (
  codcte_seg serial not null primary key,
  codcte integer references cte (codcte) on delete cascade,
  respseg varchar(10) default 'Emitente',
  xseg varchar(30),
  napol varchar(20)
);
create index idx_cte_seg_codcte on cte_seg (codcte);

-- At most one row per CT-e in use; no unique key, as its writers insert or update
-- by the CT-e and the participant export still reads older duplicates.
create table xmlcte (
  codxmlcte serial not null primary key,
  codcte integer references cte (codcte) on delete cascade,
  numerorecibo varchar(20),
  numeroprotocolo varchar(20),
  chaveacesso varchar(44),
  status varchar(30)
);
create index idx_xmlcte_codcte on xmlcte (codcte);

create sequence cte_cce_codcte_cce_seq;
create table cte_cce (
  codcte_cce integer not null default nextval('cte_cce_codcte_cce_seq') primary key,
  codcte integer not null references cte (codcte) on delete cascade,
  nseqevento integer not null default 1,
  datahoraevento timestamp without time zone,
  numeroprotocolo varchar(20),
  status varchar(20) not null default 'Pendente',
  mensagem varchar(500),
  datacadastro timestamp without time zone not null default now(),
  nomearquivoxml varchar(100)
);
alter sequence cte_cce_codcte_cce_seq owned by cte_cce.codcte_cce;
create index idx_cte_cce_codcte on cte_cce (codcte);

create sequence cte_cce_correcao_codcte_cce_correcao_seq;
create table cte_cce_correcao (
  codcte_cce_correcao integer not null default nextval('cte_cce_correcao_codcte_cce_correcao_seq') primary key,
  codcte_cce integer not null references cte_cce (codcte_cce) on delete cascade,
  ordem integer not null default 1,
  grupoalterado varchar(20) not null,
  campoalterado varchar(20) not null,
  valoralterado varchar(500) not null,
  nroitemalterado integer not null default 0
);
alter sequence cte_cce_correcao_codcte_cce_correcao_seq owned by cte_cce_correcao.codcte_cce_correcao;
create index idx_cte_cce_correcao_codcte_cce on cte_cce_correcao (codcte_cce);

-- proxysenha and emailsenha hold the enciphered form of the passwords, which is
-- longer than the passwords themselves.
create table configuracaocte (
  codconfiguracaocte serial not null primary key,
  ultcodmodeloseriecte integer,
  tipodanfe varchar(8) default 'Retrato',
  formaemissao varchar(100) default 'Normal',
  logodanfe varchar default '',
  caminhorespostas varchar default '',
  caminhoxml varchar default '',
  ufambiente varchar(2),
  tipoambiente varchar(11) default '',
  proxyhost varchar(15) default '',
  proxyporta varchar(10) default '',
  proxyusuario varchar(50) default '',
  proxysenha text default '',
  versaodocumento varchar(5) default '3.00',
  emailservidor varchar(50) default '',
  emailporta integer,
  emailusuario varchar(50) default '',
  emailsenha text default '',
  emailassunto varchar(200) default '',
  emailconseg boolean default true,
  emailmensagem varchar(2000) default '',
  schemacte varchar(255),
  rntrc varchar(9),
  cstpadrao varchar(50),
  aliquotaicmspadra double precision,
  aliquotaporcfop boolean default false,
  taf varchar(12) default '',
  nroregestadual varchar(25) default '',
  subtrairinssdovalorareceber boolean default true,
  cclasstrib_padrao_cte varchar(6),
  cclasstrib_padrao_cteos varchar(6),
  cclasstribpadraocte varchar(6) default '000001',
  cclasstribpadraocteos varchar(6) default '000001',
  cte_obspadrao text,
  cte_aliqsn double precision default 0,
  cte_obssn text
);

insert into configuracaocte default values;

-- The model/series last used by the issuing company, read with the company.
alter table emitente add column if not exists codultimomodelo integer references modeloserie (codmodeloserie);

-- The shared settings row as its entity maps it: reading the row as a whole (the
-- reform switch among it) needs every mapped column.
alter table configuracao2 add column if not exists pdv_alerta_tela_cheia boolean default false;
