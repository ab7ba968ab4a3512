--@ kind: scalar
--@ columns: COUNT
--@ rows: 1
select count(*)
from PCP_ORDEMPRODUCAO_VOL_PROD
where
    AI_OP_VOLPROD = 10
    and VOLUME_VOLPROD = 15
    and VARIACAO_VOL_VOLPROD = 16
    and COR_VOL_VOLPROD = 3
    and ACABAMENTO_VOL_VOLPROD = 1
