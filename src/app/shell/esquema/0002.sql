-- The report tables' lookup indexes: reports by module and key, their columns,
-- filters and sort keys by report.
create index if not exists idxrelatoriocodrelatorio on relatorio using btree (codrelatorio);
create index if not exists idxrelatoriomodulo on relatorio using btree (modulo);
create index if not exists idxrelatoriocampocodrelatorio on relatoriocampo using btree (codrelatorio);
create index if not exists idxrelatoriocampocodrelatoriocampo on relatoriocampo using btree (codrelatoriocampo);
create index if not exists idxrelatoriofiltrocodrelatorio on relatoriofiltro using btree (codrelatorio);
create index if not exists idxrelatoriofiltrocodrelatoriofiltro on relatoriofiltro using btree (codrelatoriofiltro);
create index if not exists idxrelatorioordenacaocodrelatorio on relatorioordenacao using btree (codrelatorio);
create index if not exists idxrelatorioordenacaocodrelatorioordenacao on relatorioordenacao using btree (codrelatorioordenacao);
