#!/usr/bin/env python3
"""The growth benchmark's reads run inside the engine alone (isql-fb), for a machine where the client
cannot be built in Release: each read repeated in a PSQL loop, its elapsed time and page fetches taken
from isql's statistics, and printed as ratios to the demo database's.

    bench/growth/engine_reads.py DEMO.fdb 1y=ONE.fdb 3y=THREE.fdb [--loops 50]
"""
import re
import subprocess
import sys

JOINS = """from PCP_CICLO_PRODUTIVO C
  left join SETOR on (C.SETOR_CICLOPCP = SETOR.CODIGO_SETOR)
  left join PCP_FORMULA_COMPOSICAO F on (C.FORMULARATEIO_CICLOPCP = F.CODIGO_FORMULACOMP)
  left join PCP_ORDEMPRODUCAO O on (C.ORDEMPRODUCAO_CICLOPCP = O.AUTOINC_OP)
  left join PCP_LOTE L on (C.LOTEPRODUCAO_CICLOPCP = L.CODIGO_LOTE)
  left join PESSOA P on (C.RESPONSAVEL_CICLOPCP = P.CODIGO_PESSOA)
  left join PCP_POSTO_DE_TRABALHO W on (C.POSTODETRABALHO_CICLOPCP = W.CODIGO_POSTOTRAB)
  left join SETOR as SW on (W.SETOR_POSTOTRAB = SW.CODIGO_SETOR)"""
COLS = ("C.CODIGO_CICLOPCP, C.DTEXECUCAO_CICLOPCP, SETOR.DESCRICAO_SETOR, W.DESCRICAO_POSTOTRAB, SW.DESCRICAO_SETOR, "
        "P.RAZAOSOCIAL_PESSOA, O.DESCRICAO_OP, L.REFERENCIA_LOTE, F.DESCRICAO_FORMULACOMP")
CRITERIA = {"none": "", "sector": " and (SETOR.CODIGO_SETOR = 1)", "station": " and (W.CODIGO_POSTOTRAB = 1)",
            "date": " and (C.DTEXECUCAO_CICLOPCP = '2026-03-02')", "sequential": " and (C.SEQUENCIAL_CICLOPCP = 1)"}


def list_page(criterion, before):
    bound = " and C.CODIGO_CICLOPCP + 0 < :b" if before else ""
    return (f"select {COLS} {JOINS} where C.EMPRESA_CICLOPCP = 1{CRITERIA[criterion]}{bound} "
            "order by C.CODIGO_CICLOPCP desc rows 31")


READS = {}
for c in CRITERIA:
    READS[f"cycle_list_first_page[{c}]"] = list_page(c, False)
    READS[f"cycle_list_load_more[{c}]"] = list_page(c, True)
READS.update({
    # The loop's own cost (and the page bound's), taken off every other read's figures.
    "(fixed)": "select 1, 0, 0 from RDB$DATABASE",
    "lookup[order]": "select O.AUTOINC_OP, O.DESCRICAO_OP, L.REFERENCIA_LOTE from PCP_ORDEMPRODUCAO O left join PCP_LOTE L on "
                     "(L.CODIGO_LOTE = O.LOTE_OP) left join PCP_UNIDADEPRODUCAO U on (U.CODIGO_UNIDPROD = O.UNIDFABRIL_OP) "
                     "where O.EMPRESA_OP in (0, 1)",
    "lookup[lot]": "select CODIGO_LOTE, REFERENCIA_LOTE, DESCRICAO_LOTE from PCP_LOTE",
    "lookup[item]": "select CODIGO_ITEM, REFERENCIA_ITEM, DESCRICAO_ITEM from ITEM",
    "lookup[station]": "select CODIGO_POSTOTRAB, DESCRICAO_POSTOTRAB, 0 from PCP_POSTO_DE_TRABALHO",
    "lookup[order_by_sector_and_date]":
        "select distinct O.AUTOINC_OP, O.DESCRICAO_OP, L.REFERENCIA_LOTE from PCP_ORDEMPRODUCAO_PECA_SETOR S "
        "inner join PCP_ORDEMPRODUCAO O on (S.OP_OPPECASETOR = O.AUTOINC_OP) inner join PCP_LOTE L on (O.LOTE_OP = "
        "L.CODIGO_LOTE) left join PCP_UNIDADEPRODUCAO U on (O.UNIDFABRIL_OP = U.CODIGO_UNIDPROD) where "
        "S.STATUS_OPPECASETOR <> 2 and O.EMPRESA_OP = 1 and S.SETOR_OPPECASETOR = 1 and S.DATA_OPPECASETOR = '2025-12-01'",
    "open_cycle_records": "select A.AUTOINC_APONT, A.ITEM_APONT, A.QUANTIDADE_APONT from PCP_APONTAMENTO A "
                          "where A.CICLOPRODUTIVO_APONT = :c and A.PROCESSO_APONT in (0, 1) order by A.AUTOINC_APONT",
    "open_cycle_interruptions": "select A.AUTOINC_APONT, A.HORAINICIO_APONT, 0 from PCP_APONTAMENTO A "
                                "where A.CICLOPRODUTIVO_APONT = :c and A.PROCESSO_APONT = 2 order by A.AUTOINC_APONT",
    "cycle_history": "select CODIGO_AUDIT, MOMENTO_AUDIT, CAMPOS_AUDIT from AUDITORIA where CICLO_AUDIT = :c and "
                     "EMPRESA_AUDIT = 1 order by CODIGO_AUDIT desc",
    "planned_pieces": "select P.ITEM_OPPECASETOR, P.COR_OPPECASETOR, sum(P.QUANTIDADE_OPPECASETOR) from "
                      "PCP_ORDEMPRODUCAO_PECA_SETOR P join PCP_ORDEMPRODUCAO O on O.AUTOINC_OP = P.OP_OPPECASETOR "
                      "where P.SETOR_OPPECASETOR = 1 and P.OP_OPPECASETOR = 1 and P.LOTE_OPPECASETOR = 1 and "
                      "P.STATUS_OPPECASETOR <> 2 and O.EMPRESA_OP in (0, 1) group by 1, 2",
    "planned_pieces_logged": "select ITEM_APONT, coalesce(COR_APONT, 0), sum(QUANTIDADE_APONT) from PCP_APONTAMENTO "
                             "where ORDEMPRODUCAO_APONT = 1 and EMPRESA_APONT = 1 and PROCESSO_APONT = 0 and "
                             "((SETOR_APONT = 1 and coalesce(FLUXO_APONT, 0) = 0) or (FLUXO_APONT = 1 and "
                             "SETOR_NORMAL_APONT = 1)) group by 1, 2",
    "forecast_read": "select ITEM_ITEM_SETOR, SETOR_ITEM_SETOR, QTDEPRODHORA_ITEM_SETOR from ITEM_SETOR where "
                     "ITEM_ITEM_SETOR = 14 and SETOR_ITEM_SETOR = 1",
    "next_sequential": "select max(SEQUENCIAL_CICLOPCP), 0, 0 from PCP_CICLO_PRODUTIVO where SETOR_CICLOPCP = 1 and "
                       "DTEXECUCAO_CICLOPCP = '2025-12-29'",
})


def block(sql, loops):
    cols = len(re.split(r",(?![^(]*\))", sql.split(" from ")[0].replace("select distinct", "select")))
    into = ", ".join(f":v{i}" for i in range(cols))
    decl = "".join(f"declare v{i} varchar(8000); " for i in range(cols))
    return (f"execute block returns (n integer) as declare i integer = 0; declare b bigint; declare c integer = 1000; {decl}"
            f"begin n = 0; select min(CODIGO_CICLOPCP) from (select C.CODIGO_CICLOPCP {JOINS} where C.EMPRESA_CICLOPCP = 1 "
            f"order by C.CODIGO_CICLOPCP desc rows 30) into :b; "
            f"while (i < {loops}) do begin for {sql} into {into} do n = n + 1; i = i + 1; end suspend; end^\n")


def measure(path, loops):
    script = "set term ^ ;\nset stats on ^\n" + "".join(block(sql, loops) for sql in READS.values())
    out = subprocess.run(["isql-fb", "-user", "SYSDBA", path], input=script, capture_output=True, text=True).stdout
    elapsed = [float(x) for x in re.findall(r"Elapsed time\s*=\s*([\d.]+)", out)]
    fetches = [int(x) for x in re.findall(r"Fetches\s*=\s*(\d+)", out)]
    if len(elapsed) < len(READS):
        sys.exit("isql-fb failed on " + path + ":\n" + out[-2000:])
    # The first figures belong to "set stats on" itself.
    return dict(zip(READS, zip(elapsed[-len(READS):], fetches[-len(READS):])))


def main():
    loops = 50
    args = sys.argv[1:]
    if "--loops" in args:
        i = args.index("--loops")
        loops = int(args[i + 1])
        del args[i:i + 2]
    demo, others = args[0], [a.split("=", 1) for a in args[1:]]
    base = measure(demo, loops)
    results = [(label, measure(path, loops)) for label, path in others]
    # A second round on the demo, after the others: the lower of the two is its figure.
    again = measure(demo, loops)
    over = []
    fixed = {label: r["(fixed)"] for label, r in [("demo", base)] + results}
    for name in READS:
        if name == "(fixed)":
            continue
        t0 = max(0.0, min(base[name][0], again[name][0]) - min(base["(fixed)"][0], again["(fixed)"][0])) / loops
        f0 = max(0, base[name][1] - base["(fixed)"][1]) / loops
        line = f"growth {name}: demo ms={1000 * t0:.3f} fetches={f0:.0f}"
        ratio = 1.0
        for label, r in results:
            t = max(0.0, r[name][0] - fixed[label][0]) / loops
            f = max(0, r[name][1] - fixed[label][1]) / loops
            ratio = f / max(f0, 1)
            line += f" | {label} ms={1000 * t:.3f} fetches={f:.0f} ratio={ratio:.2f}"
        print(line)
        # A few fetches more (a deeper index) is no growth worth the name.
        if results and ratio > 1.5 and f - f0 > 20:
            over.append(name)
    if over:
        print(f"over target ({results[-1][0]}: page fetches > 1.5 x the demo's): " + ", ".join(over))


if __name__ == "__main__":
    main()
