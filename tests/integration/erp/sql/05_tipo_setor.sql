--@ kind: scalar
--@ columns: TIPO_SETOR
--@ rows: 1
select SETOR.TIPO_SETOR from SETOR where SETOR.CODIGO_SETOR = 21
