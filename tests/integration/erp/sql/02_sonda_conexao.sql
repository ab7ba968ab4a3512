--@ kind: scalar
--@ rows: 1
select 0 from CONFIG_SISTEMA
