--@ kind: scalar
--@ columns: LOTE_OP
--@ rows: 1
select LOTE_OP from PCP_ORDEMPRODUCAO where AUTOINC_OP = 10
