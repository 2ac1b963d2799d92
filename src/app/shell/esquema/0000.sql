-- Base schema of a company database: the configuration rows, the issuing
-- company and the registers its queries join, the users, the audit trail, the
-- administrator operations, saved orderings, per-user grid layouts, backups
-- and user reports. Statements are independent: one that fails (an object an
-- older database already has) is skipped and the rest still run.

create table cidade (
  codcidade serial primary key,
  nomecidade varchar(41),
  uf char(2),
  codigomunicipio integer,
  exterior boolean default false,
  regiao varchar(50)
);

create table regimetributario (
  codregime serial primary key,
  nomeregime varchar(41),
  aliquota double precision default 0
);

insert into regimetributario (nomeregime) values ('Simples'), ('Lucro Presumido'), ('Lucro Real');

create table emitente (
  codemitente serial primary key,
  codcidade integer references cidade (codcidade),
  razaosocial varchar(150) default '',
  nomefantasia varchar(150) default '',
  responsavel varchar(100) default '',
  cep varchar(10) default '',
  logradouro varchar(150) default '',
  numero varchar(20) default '',
  complemento varchar(100) default '',
  bairro varchar(100) default '',
  telefone varchar(20) default '',
  fax varchar(20) default '',
  celular varchar(20) default '',
  cnpjcpf varchar(20) default '',
  inscricaoestadualrg varchar(20) default '',
  inscricaomunicipal varchar(20) default '',
  email varchar(150) default '',
  site varchar(150) default '',
  cnaeprimario varchar(20) default '',
  cnaesecundario varchar(20) default '',
  codregime integer references regimetributario (codregime),
  cpfresponsavel varchar(20) default '',
  cei varchar(20) default '',
  farmacia boolean default false,
  industria boolean default false,
  atividadepreponderante varchar(100) default '',
  whatsapp varchar(20) default ''
);

-- The issuing company's tax-regime code (CRT) as the documents carry it:
-- 1 Simples Nacional, 3 regime normal.
create view vcrtemitente as
  select e.codemitente,
         case when rg.nomeregime ilike 'simples%' then 1 else 3 end as crt
    from emitente e
    left join regimetributario rg on rg.codregime = e.codregime;

create table contador (
  codcontador serial primary key,
  nome varchar(150) default '',
  cnpj varchar(20) default '',
  cpf varchar(20) default '',
  crc varchar(20) default '',
  email varchar(150) default '',
  baixarxml varchar(1) default 'N'
);

create table funcionario (
  codfuncionario serial primary key,
  codcidade integer,
  nome varchar(100) default '',
  cpf varchar(20) default '',
  rg varchar(20) default '',
  logradouro varchar(150) default '',
  numero varchar(20) default '',
  bairro varchar(100) default '',
  cep varchar(10) default '',
  telefone varchar(20) default '',
  celular varchar(20) default '',
  email varchar(150) default '',
  datanascimento date,
  usuario varchar(50) default '',
  senha varchar(200) default '',
  administrador boolean default false,
  inativo boolean default false,
  restauranteimprimirfechamentoembranco boolean default false,
  alertacorrecaort boolean default false
);

create unique index idx_funcionario_usuario on funcionario (usuario) where usuario <> '';

create table configuracao (
  codconfiguracao serial primary key,
  versaobanco varchar(20),
  naoexibir_usuario_inativo boolean default false,
  horabackup varchar(15) default '',
  copiasegurancaautomatica boolean default false,
  naoefetuarcopia boolean default false,
  emailbackup varchar(150) default '',
  servidoremailbackup varchar(150) default '',
  portaemailbackup integer default 587,
  usuarioemailbackup varchar(150) default '',
  senhaemailbackup varchar(150) default ''
);

insert into configuracao (versaobanco) values (null);

create table configuracao2 (
  codconfiguracao serial primary key,
  ativourtautomatico boolean default false,
  ativaregrasreforma boolean default false
);

insert into configuracao2 default values;

create table config (
  codconfig serial primary key
);

insert into config default values;

create table dadospaf (
  versao varchar(20) default ''
);

insert into dadospaf (versao) values ('');

create table historicoregistro (
  codhistoricoregistro serial primary key,
  codfuncionario integer references funcionario (codfuncionario),
  datahora timestamp without time zone,
  modulo varchar(100) default '',
  tabelabanco varchar(100) default '',
  codregistro integer,
  sequenciaregistro integer,
  informacoes text,
  tipoalteracao varchar(50) default ''
);

create index idx_historicoregistro_codregistro on historicoregistro (codregistro);
create index idx_historicoregistro_codfuncionario on historicoregistro (codfuncionario);
create index idx_historicoregistro_modulo on historicoregistro (modulo);
create index idx_historicoregistro_sequenciaregistro on historicoregistro (sequenciaregistro);
create index idx_historicoregistro_tabelabanco on historicoregistro (tabelabanco);
create index idx_historicoregistro_tipoalteracao on historicoregistro (tipoalteracao);

create table operacaoadm (
  codoperacaoadm serial primary key,
  formulario varchar(100) default '',
  codusuario integer,
  dataoperacao timestamp without time zone,
  tipooperacao varchar(150) default ''
);

create table ordenacao (
  codordenacao serial primary key,
  modulo varchar(150) default '',
  nomeordenacao varchar(200) default '',
  posicionainiciolista boolean default false,
  tipo varchar(30) default 'ordenacao'
);

create table ordenacaocampo (
  codordenacaocampo serial primary key,
  codordenacao integer references ordenacao (codordenacao),
  campo varchar(150) default '',
  caption varchar(150) default '',
  decrescente boolean default false,
  posicao integer,
  condicao varchar(10) default '',
  condicaovalor varchar(150) default ''
);

create table configuracaoformulario (
  codconfiguracaoformulario serial primary key,
  codfuncionario integer,
  formulario varchar(50) default '',
  lista bytea,
  tamanhofonte integer,
  codigoultimaordenacao integer default 0
);

create table configuracaoformulariolistas (
  configuracaoformulariolistas serial primary key,
  codconfiguracaoformulario integer references configuracaoformulario (codconfiguracaoformulario),
  nomelista varchar(100),
  lista bytea,
  tamanhofonte integer,
  ordenacao varchar(255),
  negrito boolean default false
);

CREATE TABLE COPIADESEGURANCA (
  CODCOPIASEGURANCA SERIAL PRIMARY KEY,
  CODUSUARIOLOGADO INTEGER,
  DATAHORACOPIASEGURANCA TIMESTAMP WITHOUT TIME ZONE DEFAULT LOCALTIMESTAMP,
  MODULO VARCHAR(10)
);

create table relatorio (
  codrelatorio serial not null primary key,
  nomerelatorio varchar(150),
  modulo varchar(150) default '',
  orientacao varchar(10) default 'Retrato',
  numerorelatorio integer,
  arquivorelatorio bytea,
  datarelatorio date,
  tabelamodulo varchar(150) default '',
  tamanhofonte integer default 10,
  zebrado boolean default true
);

create table relatoriocampo (
  codrelatoriocampo serial not null primary key,
  codrelatorio integer,
  campo varchar(150) default '',
  caption varchar(150) default '',
  posicao integer,
  visivel boolean default false,
  largura double precision default 0,
  agrupar boolean default false,
  totalizar boolean default false,
  tipocampo varchar(30) default '',
  alinhamento varchar(15) default 'Esquerda',
  formula varchar(1000) default '',
  formato varchar(25) default 'Nenhuma'
);

create table relatoriofiltro (
  codrelatoriofiltro serial not null primary key,
  codrelatorio integer,
  filtro varchar(150) default '',
  campo varchar(150) default '',
  caption varchar(150) default '',
  valorpadrao varchar(150) default '',
  posicao integer,
  tipocampo varchar(30) default ''
);

create table relatorioordenacao (
  codrelatorioordenacao serial not null primary key,
  codrelatorio integer,
  campo varchar(150) default '',
  caption varchar(150) default '',
  decrescente boolean default false,
  posicao integer
);
