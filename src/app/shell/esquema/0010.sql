-- The CT-e numbers that went out in a request to the authority, per model/series.
-- A number is written here before its request leaves and is never removed: the
-- authority may hold a document of it even when its CT-e row is deleted later,
-- so the numbering of new CT-e counts these numbers too and never hands one out
-- again.
create table if not exists ctenumeroenviado (
  codmodeloserie integer not null,
  numerocte integer not null,
  primary key (codmodeloserie, numerocte)
);

-- The numbers of CT-e that already have a stored result.
insert into ctenumeroenviado (codmodeloserie, numerocte)
select distinct c.codmodeloserie, c.numerocte from cte c
where c.codmodeloserie is not null and c.numerocte > 0
  and exists (select 1 from xmlcte x where x.codcte = c.codcte)
on conflict do nothing;
