-- The operation types: user-kept kinds of operation, each for one document
-- model (NF-e, NFS-e, CT-e or NFCom), with the reform tax classification it
-- brings along, the operation with a governmental body and an optional place in
-- the pick lists. The CT-e's five types are created here. Statements are
-- independent: one that fails (an object an older database already has) is
-- skipped and the rest still run.

create table tipooperacao (
  id serial primary key,
  descricao varchar(100),
  cclasstrib varchar(6) default null,
  posicao integer,
  indnfe boolean default false,
  indnfse boolean default false,
  indcte boolean default false,
  indnfcom boolean default false,
  rt_tpoper varchar(40) default ''
);

-- An empty or blank classification is no classification, whoever writes it.
create or replace function tipooperacao_cclasstrib_nulo() returns trigger
language plpgsql as $$
begin
  if new.cclasstrib is not null and trim(new.cclasstrib) = '' then
    new.cclasstrib := null;
  end if;
  return new;
end;
$$;

create trigger trg_tipooperacao_cclasstrib before insert or update on tipooperacao
  for each row execute function tipooperacao_cclasstrib_nulo();

insert into tipooperacao (descricao, posicao, indnfe, indnfse, indcte, indnfcom, cclasstrib, rt_tpoper) values
  ('Prestação de serviço de transporte', 15, false, false, true, false, null, ''),
  ('Transporte - subcontratação', 16, false, false, true, false, null, ''),
  ('Transporte - redespacho', 17, false, false, true, false, null, ''),
  ('Transporte - complemento de valores', 18, false, false, true, false, null, ''),
  ('Transporte a ente governamental', 19, false, false, true, false, null, '1 - Fornecimento');
