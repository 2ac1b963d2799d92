-- The references between the registers and what uses them, kept by the server:
-- a city of a participant, bank, client or CT-e route, a participant named by a
-- CT-e, an account with cash-book entries, receivables or CFOP, an operation
-- type of a CT-e and the cost centres, banks and bank accounts of the chart of
-- accounts can no longer be deleted while in use. Each key is added NOT VALID:
-- rows an older database already holds that point at nothing are not deleted;
-- the schema update lists them in the error log after the scripts and
-- validates each key once nothing breaks it. Statements are independent:
-- one that fails is skipped and the rest still run.

-- The program writes 0 for "no row" in a key column; no register hands out the
-- key 0, so such a 0 is stored as null, whoever writes it. A row that does have
-- the key 0 (typed by hand) keeps its references. The trigger's arguments are
-- triples: column, referenced table, referenced column.
create or replace function fx_chave_zero_nula() returns trigger
language plpgsql as $$
declare
  linha jsonb := to_jsonb(new);
  i integer := 0;
  existe boolean;
begin
  while i + 2 < tg_nargs loop
    if (linha ->> tg_argv[i]) = '0' then
      execute format('select exists (select 1 from %I where %I = 0)', tg_argv[i + 1], tg_argv[i + 2]) into existe;
      if not existe then
        new := jsonb_populate_record(new, jsonb_build_object(tg_argv[i], null));
      end if;
    end if;
    i := i + 3;
  end loop;
  return new;
end;
$$;

-- Zeros already stored mean the same "no row".
update participante set codcidade = null where codcidade = 0 and not exists (select 1 from cidade where codcidade = 0);
update banco set codcidade = null where codcidade = 0 and not exists (select 1 from cidade where codcidade = 0);
update cliente set codcidade = null where codcidade = 0 and not exists (select 1 from cidade where codcidade = 0);
update funcionario set codcidade = null where codcidade = 0 and not exists (select 1 from cidade where codcidade = 0);
update cte set codcidadeinicioprestacao = null where codcidadeinicioprestacao = 0 and not exists (select 1 from cidade where codcidade = 0);
update cte set codcidadefimprestacao = null where codcidadefimprestacao = 0 and not exists (select 1 from cidade where codcidade = 0);
update cte set codtomador = null where codtomador = 0 and not exists (select 1 from participante where codparticipante = 0);
update cte set codremetente = null where codremetente = 0 and not exists (select 1 from participante where codparticipante = 0);
update cte set codexpeditor = null where codexpeditor = 0 and not exists (select 1 from participante where codparticipante = 0);
update cte set codrecebedor = null where codrecebedor = 0 and not exists (select 1 from participante where codparticipante = 0);
update cte set coddestinatario = null where coddestinatario = 0 and not exists (select 1 from participante where codparticipante = 0);
update cte set codtomadororiginal = null where codtomadororiginal = 0 and not exists (select 1 from participante where codparticipante = 0);
update cte set codtipooperacao = null where codtipooperacao = 0 and not exists (select 1 from tipooperacao where id = 0);
update infodocanterior set codparticipante = null where codparticipante = 0 and not exists (select 1 from participante where codparticipante = 0);
update livrocaixa set codplanoconta = null where codplanoconta = 0 and not exists (select 1 from planoconta where codplanoconta = 0);
update contasareceber set codplanoconta = null where codplanoconta = 0 and not exists (select 1 from planoconta where codplanoconta = 0);
update cfop set codplanoconta = null where codplanoconta = 0 and not exists (select 1 from planoconta where codplanoconta = 0);
update planoconta set codplanocontaambos = null where codplanocontaambos = 0 and not exists (select 1 from planoconta where codplanoconta = 0);
update planoconta set codplanocontaestorno = null where codplanocontaestorno = 0 and not exists (select 1 from planoconta where codplanoconta = 0);
update planoconta set codcentrocusto = null where codcentrocusto = 0 and not exists (select 1 from centrocusto where codcentrocusto = 0);
update planoconta set codbanco = null where codbanco = 0 and not exists (select 1 from banco where codbanco = 0);
update planoconta set codcontabanco = null where codcontabanco = 0 and not exists (select 1 from contabanco where codconta = 0);
update contabanco set codbanco = null where codbanco = 0 and not exists (select 1 from banco where codbanco = 0);

create trigger trg_participante_chave_zero before insert or update of codcidade on participante
  for each row execute function fx_chave_zero_nula('codcidade', 'cidade', 'codcidade');
create trigger trg_banco_chave_zero before insert or update of codcidade on banco
  for each row execute function fx_chave_zero_nula('codcidade', 'cidade', 'codcidade');
create trigger trg_cliente_chave_zero before insert or update of codcidade on cliente
  for each row execute function fx_chave_zero_nula('codcidade', 'cidade', 'codcidade');
create trigger trg_funcionario_chave_zero before insert or update of codcidade on funcionario
  for each row execute function fx_chave_zero_nula('codcidade', 'cidade', 'codcidade');
create trigger trg_cte_chave_zero before insert or update of codcidadeinicioprestacao, codcidadefimprestacao, codtomador, codremetente, codexpeditor, codrecebedor, coddestinatario, codtomadororiginal, codtipooperacao on cte
  for each row execute function fx_chave_zero_nula(
    'codcidadeinicioprestacao', 'cidade', 'codcidade', 'codcidadefimprestacao', 'cidade', 'codcidade',
    'codtomador', 'participante', 'codparticipante', 'codremetente', 'participante', 'codparticipante',
    'codexpeditor', 'participante', 'codparticipante', 'codrecebedor', 'participante', 'codparticipante',
    'coddestinatario', 'participante', 'codparticipante', 'codtomadororiginal', 'participante', 'codparticipante',
    'codtipooperacao', 'tipooperacao', 'id');
create trigger trg_infodocanterior_chave_zero before insert or update of codparticipante on infodocanterior
  for each row execute function fx_chave_zero_nula('codparticipante', 'participante', 'codparticipante');
create trigger trg_livrocaixa_chave_zero before insert or update of codplanoconta on livrocaixa
  for each row execute function fx_chave_zero_nula('codplanoconta', 'planoconta', 'codplanoconta');
create trigger trg_contasareceber_chave_zero before insert or update of codplanoconta on contasareceber
  for each row execute function fx_chave_zero_nula('codplanoconta', 'planoconta', 'codplanoconta');
create trigger trg_cfop_chave_zero before insert or update of codplanoconta on cfop
  for each row execute function fx_chave_zero_nula('codplanoconta', 'planoconta', 'codplanoconta');
create trigger trg_planoconta_chave_zero before insert or update of codplanocontaambos, codplanocontaestorno, codcentrocusto, codbanco, codcontabanco on planoconta
  for each row execute function fx_chave_zero_nula(
    'codplanocontaambos', 'planoconta', 'codplanoconta', 'codplanocontaestorno', 'planoconta', 'codplanoconta',
    'codcentrocusto', 'centrocusto', 'codcentrocusto', 'codbanco', 'banco', 'codbanco',
    'codcontabanco', 'contabanco', 'codconta');
create trigger trg_contabanco_chave_zero before insert or update of codbanco on contabanco
  for each row execute function fx_chave_zero_nula('codbanco', 'banco', 'codbanco');

-- The keys; the schema update validates them.
alter table participante add constraint participante_codcidade_fkey foreign key (codcidade) references cidade (codcidade) not valid;
alter table banco add constraint banco_codcidade_fkey foreign key (codcidade) references cidade (codcidade) not valid;
alter table cliente add constraint cliente_codcidade_fkey foreign key (codcidade) references cidade (codcidade) not valid;
alter table funcionario add constraint funcionario_codcidade_fkey foreign key (codcidade) references cidade (codcidade) not valid;
alter table cte add constraint cte_codcidadeinicioprestacao_fkey foreign key (codcidadeinicioprestacao) references cidade (codcidade) not valid;
alter table cte add constraint cte_codcidadefimprestacao_fkey foreign key (codcidadefimprestacao) references cidade (codcidade) not valid;
alter table cte add constraint cte_codtomador_fkey foreign key (codtomador) references participante (codparticipante) not valid;
alter table cte add constraint cte_codremetente_fkey foreign key (codremetente) references participante (codparticipante) not valid;
alter table cte add constraint cte_codexpeditor_fkey foreign key (codexpeditor) references participante (codparticipante) not valid;
alter table cte add constraint cte_codrecebedor_fkey foreign key (codrecebedor) references participante (codparticipante) not valid;
alter table cte add constraint cte_coddestinatario_fkey foreign key (coddestinatario) references participante (codparticipante) not valid;
alter table cte add constraint cte_codtomadororiginal_fkey foreign key (codtomadororiginal) references participante (codparticipante) not valid;
alter table cte add constraint cte_codtipooperacao_fkey foreign key (codtipooperacao) references tipooperacao (id) not valid;
alter table infodocanterior add constraint infodocanterior_codparticipante_fkey foreign key (codparticipante) references participante (codparticipante) not valid;
alter table livrocaixa add constraint livrocaixa_codplanoconta_fkey foreign key (codplanoconta) references planoconta (codplanoconta) not valid;
alter table contasareceber add constraint contasareceber_codplanoconta_fkey foreign key (codplanoconta) references planoconta (codplanoconta) not valid;
alter table cfop add constraint cfop_codplanoconta_fkey foreign key (codplanoconta) references planoconta (codplanoconta) not valid;
alter table planoconta add constraint planoconta_codplanocontaambos_fkey foreign key (codplanocontaambos) references planoconta (codplanoconta) not valid;
alter table planoconta add constraint planoconta_codplanocontaestorno_fkey foreign key (codplanocontaestorno) references planoconta (codplanoconta) not valid;
alter table planoconta add constraint planoconta_codcentrocusto_fkey foreign key (codcentrocusto) references centrocusto (codcentrocusto) not valid;
alter table planoconta add constraint planoconta_codbanco_fkey foreign key (codbanco) references banco (codbanco) not valid;
alter table planoconta add constraint planoconta_codcontabanco_fkey foreign key (codcontabanco) references contabanco (codconta) not valid;
alter table contabanco add constraint contabanco_codbanco_fkey foreign key (codbanco) references banco (codbanco) not valid;

-- A delete checks its users through these columns.
create index if not exists idx_participante_codcidade on participante (codcidade);
create index if not exists idx_cte_codcidadeinicioprestacao on cte (codcidadeinicioprestacao);
create index if not exists idx_cte_codcidadefimprestacao on cte (codcidadefimprestacao);
create index if not exists idx_cte_codtomador on cte (codtomador);
create index if not exists idx_cte_codremetente on cte (codremetente);
create index if not exists idx_cte_codexpeditor on cte (codexpeditor);
create index if not exists idx_cte_codrecebedor on cte (codrecebedor);
create index if not exists idx_cte_coddestinatario on cte (coddestinatario);
create index if not exists idx_livrocaixa_codplanoconta on livrocaixa (codplanoconta);
