-- Who may open the supervisor's board in the browser (/painel/): users flagged "S". Existing users
-- stay without it until someone grants it.
ALTER TABLE USUARIO ADD PAINEL_USUARIO CHAR(1) DEFAULT 'N';
UPDATE USUARIO SET PAINEL_USUARIO = 'N' WHERE PAINEL_USUARIO IS NULL;
ALTER TABLE USUARIO ADD CONSTRAINT CK_USUARIO_PAINEL CHECK (PAINEL_USUARIO IS NULL OR PAINEL_USUARIO IN ('S', 'N'));

-- The board asks for a company's open cycles every few seconds: walked down this index it reads
-- only the cycles without an end, however many finished ones the company has.
CREATE INDEX IX_CICLOPCP_EMPRESA_ABERTOS ON PCP_CICLO_PRODUTIVO (EMPRESA_CICLOPCP, HORARIO_TERMINO_CICLOPCP);
-- Its report reads the records of a period's cycles by cycle and process.
CREATE INDEX IX_APONT_CICLO_PROCESSO ON PCP_APONTAMENTO (CICLOPRODUTIVO_APONT, PROCESSO_APONT);
