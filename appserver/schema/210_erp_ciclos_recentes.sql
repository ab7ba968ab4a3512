-- The cycle list asks for a company's newest cycles a page at a time (and for the next page, those
-- older than the last one it shows): walked down this index, a page reads its own rows and stops,
-- however many cycles the company has.
CREATE DESCENDING INDEX IX_CICLOPCP_EMPRESA_RECENTES ON PCP_CICLO_PRODUTIVO (EMPRESA_CICLOPCP, CODIGO_CICLOPCP);
