-- Opening a cycle reads its records in key order. With only the cycle's own index the engine walked
-- the records' whole key index in order and kept the cycle's rows, a walk that grows with every cycle
-- ever logged; this index holds the cycle's records in key order, so it reads those and nothing else.
CREATE INDEX IX_APONT_CICLO_CHAVE ON PCP_APONTAMENTO (CICLOPRODUTIVO_APONT, AUTOINC_APONT);
