-- The boleto settings of the company, kept on its one configuracao row and
-- edited on the Boleto tab of the CT-e configuration screen: folders, the
-- printed texts, the document kind and numbering, the beneficiary and the
-- fine, interest, discount, protest and write-off terms. Statements are
-- independent: one that fails (a column an older database already has) is
-- skipped and the rest still run.

alter table configuracao add column if not exists boleto_caminhoremessa varchar(255) default '';
alter table configuracao add column if not exists boleto_caminhoretorno varchar(255) default '';
alter table configuracao add column if not exists boleto_caminhologotipo varchar(255) default '';
alter table configuracao add column if not exists boleto_mensagem varchar(255) default '';
alter table configuracao add column if not exists boleto_moeda varchar(5) default 'R$';
alter table configuracao add column if not exists boleto_especie varchar(3) default 'DM';
alter table configuracao add column if not exists boleto_localpagto varchar(255) default '';
alter table configuracao add column if not exists boleto_instrucao1 varchar(255) default '';
alter table configuracao add column if not exists boleto_instrucao2 varchar(255) default '';
alter table configuracao add column if not exists boleto_sequencianumero integer default 0;
alter table configuracao add column if not exists boleto_aceite boolean default false;
alter table configuracao add column if not exists boleto_alterarnumeroboleto boolean default false;

alter table configuracao add column if not exists boleto_cedentecnpjcpf varchar(18) default '';
alter table configuracao add column if not exists boleto_cedentenome varchar(100) default '';
alter table configuracao add column if not exists boleto_cedentetelefone varchar(20) default '';
alter table configuracao add column if not exists boleto_cedentelogradouro varchar(100) default '';
alter table configuracao add column if not exists boleto_cedentecomplemento varchar(60) default '';
alter table configuracao add column if not exists boleto_cedentebairro varchar(60) default '';
alter table configuracao add column if not exists boleto_cedentecidade varchar(60) default '';
alter table configuracao add column if not exists boleto_cedentecep varchar(9) default '';
alter table configuracao add column if not exists boleto_cedenteuf varchar(2) default '';
alter table configuracao add column if not exists boleto_cedentecodigocedente varchar(20) default '';
alter table configuracao add column if not exists boleto_cedenteconvenio varchar(20) default '';

alter table configuracao add column if not exists boleto_multa double precision default 0;
alter table configuracao add column if not exists boleto_juros double precision default 0;
alter table configuracao add column if not exists boletoporcjuros double precision default 0;
alter table configuracao add column if not exists boletoporcmultames double precision default 0;
alter table configuracao add column if not exists boleto_jurosaposvenc boolean default false;
alter table configuracao add column if not exists boleto_desconto double precision default 0;
alter table configuracao add column if not exists banco_diasprotetosaposvencimento integer default 0;
alter table configuracao add column if not exists boleto_diasmultaaposvencimento integer default 0;
alter table configuracao add column if not exists boleto_diasbaixa integer default 0;
