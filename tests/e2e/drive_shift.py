"""One operator's shift, black box: the real client driven through AT-SPI by the names a person reads,
against the real server on a fresh demo database; afterwards the database must hold exactly what was
entered. Registers a cycle by a bar code and another by typed codes; logs items by hand, through the
picker and by scanner readings; a non-conformity, an interruption, an adjustment; finishes the cycle;
finds it through the filter and the list, corrects an item and enters an interruption afterwards."""
import datetime
import re
import sys

from pessoa import *  # noqa: F401,F403


def campo_com(nome, esperado, prazo=30):
    esperar(lambda: texto(achar(nome, pyatspi.ROLE_TEXT, na_tela=False)) == esperado,
            f"{nome} = {esperado!r}", prazo)


def confirmar(pergunta):
    achar(pergunta, prazo=60)
    foto("confirmacao")
    tocar("Sim")
    sumir(pergunta)


def igual(obtido, esperado, oque):
    if obtido != esperado:
        raise SystemExit(f"{oque}: esperado {esperado!r}, gravado {obtido!r}")


def verificar(codigo, sequencial, inicio_lancada, fim_lancada):
    ciclos = consultar("select first 2 CODIGO_CICLOPCP, SETOR_CICLOPCP, ORDEMPRODUCAO_CICLOPCP, "
                       "LOTEPRODUCAO_CICLOPCP, SEQUENCIAL_CICLOPCP, HORARIO_INICIO_CICLOPCP, "
                       "HORARIO_TERMINO_CICLOPCP, TEMPO_TOTAL_CICLOPCP, TEMPOPRODUZINDO_CICLOPCP, "
                       "TEMPORETRABALHANDO_CICLOPCP, TEMPOAJUSTESMAQ_CICLOPCP, TEMPOINTERRUPCOES_CICLOPCP "
                       "from PCP_CICLO_PRODUTIVO order by CODIGO_CICLOPCP desc")
    ciclo, lido = ciclos
    igual(int(ciclo["CODIGO_CICLOPCP"]), codigo, "o último ciclo gravado é o do turno")
    igual([lido[c] for c in ("SETOR_CICLOPCP", "ORDEMPRODUCAO_CICLOPCP", "LOTEPRODUCAO_CICLOPCP")],
          ["3", "10", "3"], "setor, ordem e lote do ciclo lido no código de barras")
    if segundos(lido["HORARIO_TERMINO_CICLOPCP"]) is None:
        raise SystemExit("o ciclo lido no código de barras ficou sem término")
    igual(consultar(f"select count(*) N from PCP_APONTAMENTO where CICLOPRODUTIVO_APONT = {lido['CODIGO_CICLOPCP']}"),
          [{"N": "0"}], "apontamentos do ciclo lido no código de barras")
    igual([ciclo[c] for c in ("SETOR_CICLOPCP", "ORDEMPRODUCAO_CICLOPCP", "LOTEPRODUCAO_CICLOPCP",
                              "SEQUENCIAL_CICLOPCP")], ["6", "33", "9", sequencial], "o ciclo digitado")

    registros = consultar("select a.AUTOINC_APONT, a.PROCESSO_APONT, a.ITEM_APONT, a.VARIACAO_APONT, a.COR_APONT, "
                          "a.QUANTIDADE_APONT, a.HORAINICIO_APONT, a.HORAFIM_APONT, a.TEMPOTOTAL_APONT, "
                          "a.PREVISTA_APONT, d.MOTIVO_FALHA_APTDET from PCP_APONTAMENTO a left join "
                          "PCP_APONTAMENTO_DET d on d.APONTAMENTO_APTDET = a.AUTOINC_APONT and a.PROCESSO_APONT >= 2 "
                          f"where a.CICLOPRODUTIVO_APONT = {codigo} order by a.PROCESSO_APONT, a.ITEM_APONT, "
                          "a.HORAINICIO_APONT")
    itens = [r for r in registros if r["PROCESSO_APONT"] in ("0", "1")]
    igual(sorted((r["PROCESSO_APONT"], r["ITEM_APONT"], r["VARIACAO_APONT"], r["COR_APONT"], r["QUANTIDADE_APONT"])
                 for r in itens),
          [("0", "1222", "6", "23", "11.0000"), ("0", "1747", "9", "20", "87.0000"),
           ("0", "1877", "23", "6", "90.0000")],
          "itens produzidos (5 à mão + 2 leituras de 3; dois pelo seletor, um corrigido de 94 para 90)")
    nc = consultar("select d.MOTIVO_FALHA_APTDET, d.QUANTIDADE_APTDET, d.TIPO_APTDET, d.SETOR_OCOR_APTDET, "
                   "d.OBSERVACAO_APTDET, a.ITEM_APONT from PCP_APONTAMENTO_DET d join PCP_APONTAMENTO a on "
                   f"a.AUTOINC_APONT = d.APONTAMENTO_APTDET where a.CICLOPRODUTIVO_APONT = {codigo} "
                   "and a.PROCESSO_APONT < 2")
    igual(nc, [{"MOTIVO_FALHA_APTDET": "31", "QUANTIDADE_APTDET": "2.0000", "TIPO_APTDET": "0",
                "SETOR_OCOR_APTDET": "2", "OBSERVACAO_APTDET": "RISCO NA LATERAL", "ITEM_APONT": "1222"}],
          "a não conformidade")

    interrupcoes = [r for r in registros if r["PROCESSO_APONT"] == "2"]
    igual(sorted((r["MOTIVO_FALHA_APTDET"], r["PREVISTA_APONT"]) for r in interrupcoes), [("2", "S"), ("3", "N")],
          "interrupções (café iniciada e finalizada; almoço lançado depois)")
    almoco = next(r for r in interrupcoes if r["MOTIVO_FALHA_APTDET"] == "2")
    igual((almoco["HORAINICIO_APONT"][:8], almoco["HORAFIM_APONT"][:8]),
          (f"{inicio_lancada[:2]}:{inicio_lancada[2:4]}:{inicio_lancada[4:]}",
           f"{fim_lancada[:2]}:{fim_lancada[2:4]}:{fim_lancada[4:]}"), "horas da interrupção lançada")
    ajustes = [r for r in registros if r["PROCESSO_APONT"] == "3"]
    igual([(r["MOTIVO_FALHA_APTDET"], r["ITEM_APONT"]) for r in ajustes], [("9", "1747")], "o ajuste de máquina")
    for r in interrupcoes + ajustes:
        duracao = segundos(r["HORAFIM_APONT"]) - segundos(r["HORAINICIO_APONT"])
        if abs(segundos(r["TEMPOTOTAL_APONT"]) - duracao) > 0.01:
            raise SystemExit(f"tempo total do registro {r['AUTOINC_APONT']} difere de fim - início: {r}")

    # The worked time (the cycle's less its interruptions and adjustments) is apportioned among the items.
    total = segundos(ciclo["TEMPO_TOTAL_CICLOPCP"])
    igual(round(total, 2), round(segundos(ciclo["HORARIO_TERMINO_CICLOPCP"]) -
                                 segundos(ciclo["HORARIO_INICIO_CICLOPCP"]), 2), "tempo total do ciclo")
    parado = sum(segundos(r["TEMPOTOTAL_APONT"]) for r in interrupcoes + ajustes)
    igual(round(segundos(ciclo["TEMPOINTERRUPCOES_CICLOPCP"]) + segundos(ciclo["TEMPOAJUSTESMAQ_CICLOPCP"]), 2),
          round(parado, 2), "interrupções e ajustes somados no ciclo")
    rateado = sum(segundos(r["TEMPOTOTAL_APONT"]) for r in itens)
    trabalhado = total - parado
    log(f"ciclo {codigo}: total {total:.0f} s, parado {parado:.2f} s, rateado {rateado:.2f} s entre {len(itens)} itens")
    if trabalhado <= 0 or abs(rateado - trabalhado) > 0.01:
        raise SystemExit(f"tempos rateados ({rateado} s) não somam o tempo trabalhado ({trabalhado} s)")
    # Each time is stored to the millisecond, so sums may differ by a few of them.
    produzindo = segundos(ciclo["TEMPOPRODUZINDO_CICLOPCP"])
    if abs(produzindo - rateado) > 0.01:
        raise SystemExit(f"tempo produzindo do ciclo: esperado {rateado:.3f}, gravado {produzindo:.3f}")


cliente = abrir_cliente()
try:
    primeiro_acesso()
    tocar("Criar novo ciclo")
    achar("Iniciar ciclo", prazo=60)
    log("cadastro por leitura de código de barras")
    tocar("Código de barras")
    leitura = achar("Código de barras", pyatspi.ROLE_TEXT)
    foto("cadastro-painel-codigo-de-barras")
    escrever("O10L3S3", 5)
    teclas("Return")
    campo_com("Setor / Processo", "[3] MONTAGEM")
    campo_com("Ordem de produção", "[10] OP 10 - PEDIDO 5030")
    foto("cadastro-lido")
    tocar("Iniciar ciclo")
    achar("Ciclo ativo", prazo=60)
    foto("ciclo-lido-iniciado")
    tocar("Finalizar ciclo")
    confirmar("Deseja finalizar o ciclo?")
    tocar("Criar novo ciclo")
    achar("Iniciar ciclo", prazo=60)
    log("cadastro por códigos digitados")
    digitar(achar("Setor / Processo", pyatspi.ROLE_TEXT), "6", enter=True)
    campo_com("Setor / Processo", "[6] SERRA")
    digitar(achar("Ordem de produção", pyatspi.ROLE_TEXT), "33", enter=True)
    campo_com("Ordem de produção", "[33] OP 33 - PEDIDO 5099")
    # The sequence the server gave the cycle in its sector and day: the filter finds it by that.
    sequencial = texto(achar("Sequencial", pyatspi.ROLE_TEXT))
    log(f"sequencial do ciclo: {sequencial}")
    foto("cadastro-digitado")
    tocar("Iniciar ciclo")
    achar("Ciclo ativo", prazo=60)
    foto("ciclo-iniciado")
    tocar("Produção")
    achar("Itens Produzidos", prazo=60)
    foto("producao")
    tocar("Adicionar")
    tocar("Apenas um item manualmete")
    achar("Cadastro de item produzido", prazo=60)
    foto("producao-p1")
    clicar(achar("Item", pyatspi.ROLE_LIST_ITEM))
    achar("[1222] RODAPE ECO 650MM", pyatspi.ROLE_LIST_ITEM, prazo=60)
    foto("seletor-um-item")
    tocar("[1222] RODAPE ECO 650MM", pyatspi.ROLE_LIST_ITEM)
    achar("Parte 1 de 2")
    achar("[1222] RODAPE ECO 650MM")
    digitar(achar("Quantidade produzida", pyatspi.ROLE_TEXT), "5")
    foto("producao-p1-preenchida")
    tocar("Avançar")
    achar("Parte 2 de 2")
    foto("producao-p2")
    tocar("Gravar")
    achar("Itens Produzidos", prazo=60)
    foto("producao-um-item")
    tocar("Adicionar")
    tocar("Vários itens manualmente")
    achar("[1747] TAMPO FLOR 650MM", pyatspi.ROLE_LIST_ITEM, prazo=60)
    tocar("[1747] TAMPO FLOR 650MM", pyatspi.ROLE_LIST_ITEM)
    achar("1")
    tocar("[1877] FUNDO FLOR 400MM", pyatspi.ROLE_LIST_ITEM)
    achar("2")
    achar("itens marcados")
    foto("seletor-varios")
    tocar("Aplicar")
    achar("[1877] FUNDO FLOR 400MM", pyatspi.ROLE_LIST_ITEM, prazo=60)
    achar("Itens Produzidos")
    foto("producao-varios-itens")
    log("leituras de código de barras na velocidade de um leitor")
    tocar("Adicionar")
    tocar("Por leitura de código de barras")
    campo = achar("Leitura de código de barras", pyatspi.ROLE_TEXT)
    esperar(lambda: focado(campo), "o campo de leitura com o foco")
    # Two readings back to back, 5 ms a key (200 characters a second), each ended by Enter.
    for _ in range(2):
        escrever("BI1222V6C23A0G0Q3", 5)
        teclas("Return")
    foto("producao-lidas")
    tocar("Voltar")
    sumir("Leitura de código de barras", pyatspi.ROLE_TEXT)
    tocar("[1222] RODAPE ECO 650MM", pyatspi.ROLE_LIST_ITEM)
    achar("Item produzido")
    # The two readings of the same item added to the 5 typed by hand.
    achar("11")
    foto("producao-detalhes")
    log("não conformidade")
    tocar("Editar")
    achar("Parte 1 de 2")
    tocar("Avançar")
    achar("Parte 2 de 2")
    tocar("Não conformidades", pyatspi.ROLE_LIST_ITEM)
    tocar("Informar não conformidade", prazo=60)
    digitar(achar("Motivo", pyatspi.ROLE_TEXT), "31", enter=True)
    digitar(achar("Setor de ocorrência", pyatspi.ROLE_TEXT), "2", enter=True)
    # The code is fetched when the field is left: here by choosing the action.
    tocar("Retrabalhar", pyatspi.ROLE_RADIO_BUTTON)
    campo_com("Setor de ocorrência", "[2] USINAGEM")
    foto("nc-p1")
    tocar("Avançar")
    digitar(achar("Quantidade", pyatspi.ROLE_TEXT), "2")
    digitar(achar("Observações", pyatspi.ROLE_TEXT), "RISCO NA LATERAL")
    foto("nc-p2")
    tocar("Gravar")
    achar("[31] RISCO NA PECA", pyatspi.ROLE_LIST_ITEM)
    foto("nc-lista")
    tocar("Voltar")
    achar("Parte 2 de 2")
    foto("producao-p2-com-nc")
    tocar("Gravar")
    achar("Itens Produzidos")
    foto("producao-final")
    tocar("Voltar")
    log("interrupção iniciada e finalizada")
    tocar("Interrupção", prazo=60)
    achar("Interrupções", prazo=60)
    tocar("Adicionar")
    achar("Iniciar uma interrupção", prazo=60)
    digitar(achar("Motivo", pyatspi.ROLE_TEXT), "3", enter=True)
    campo_com("Motivo", "[3] CAFE")
    tocar("Não", pyatspi.ROLE_RADIO_BUTTON)
    foto("interrupcao-inicio")
    tocar("Iniciar Interrupção")
    achar("Finalizar interrupção", prazo=60)
    foto("ciclo-interrompido")
    tocar("Finalizar interrupção")
    confirmar("Deseja finalizar a interrupção?")
    achar("Ciclo ativo", prazo=60)
    foto("ciclo-retomado")
    log("ajuste de máquina iniciado e finalizado")
    tocar("Ajuste de máquina")
    achar("Ajustes de máquina", prazo=60)
    tocar("Adicionar")
    achar("Iniciar um ajuste de máquina", prazo=60)
    digitar(achar("Motivo", pyatspi.ROLE_TEXT), "9", enter=True)
    campo_com("Motivo", "[9] TROCA DE FERRAMENTA")
    tocar("Item")
    tocar("[1747] TAMPO FLOR 650MM", pyatspi.ROLE_LIST_ITEM, prazo=60)
    achar("Iniciar um ajuste de máquina", prazo=60)
    # The item box is read by its caption; its value is its description.
    esperar(lambda: achar("Item", pyatspi.ROLE_PUSH_BUTTON).description == "[1747] TAMPO FLOR 650MM",
            "o item do ajuste escolhido")
    foto("ajuste-inicio")
    tocar("Iniciar Ajuste")
    achar("Finalizar ajuste", prazo=60)
    foto("ciclo-em-ajuste")
    tocar("Finalizar ajuste")
    confirmar("Deseja finalizar o ajuste de máquina?")
    achar("Ciclo ativo", prazo=60)
    log("fim do ciclo")
    tocar("Finalizar ciclo")
    confirmar("Deseja finalizar o ciclo?")
    achar("Acessar ciclo", prazo=60)
    foto("ciclo-finalizado")
    log("procurar o ciclo pelo filtro e pela lista")
    tocar("Acessar ciclo")
    achar("Buscar Ciclo Produtivo", prazo=60)
    foto("filtro")
    for criterio in ("Setor", "Data de execução", "Sequencial"):
        caixa = achar(criterio, pyatspi.ROLE_CHECK_BOX)
        if not caixa.getState().contains(pyatspi.STATE_CHECKED):
            clicar(caixa)
        esperar(lambda: caixa.getState().contains(pyatspi.STATE_CHECKED), f"{criterio} marcado")
    foto("filtro-criterios")
    digitar(achar("Setor", pyatspi.ROLE_TEXT), "6")
    digitar(achar("Sequencial", pyatspi.ROLE_TEXT), sequencial)
    campo_com("Setor", "[6] SERRA")
    foto("filtro-preenchido")
    tocar("Buscar")
    achar("Ciclos Produtivos", prazo=60)
    ciclos = esperar(lambda: candidatos(lambda n: n.startswith("Ciclo "), pyatspi.ROLE_LIST_ITEM), "a lista de ciclos")
    if len(ciclos) != 1:
        raise SystemExit(f"o filtro deveria achar só o ciclo do turno: {[c.name for c in ciclos]}")
    codigo_ciclo = int(ciclos[0].name.split()[1])
    foto("lista")
    clicar(ciclos[0])
    achar(f"Ciclo Produtivo {codigo_ciclo}", prazo=60)
    # Dates read as the operator writes them, whatever the machine's own language.
    achar(datetime.date.today().strftime("%d/%m/%Y"))
    foto("resumo-do-ciclo")
    tocar("Abrir")
    achar("Edição de ciclo", prazo=60)
    foto("edicao-de-ciclo")
    log("corrigir um item")
    tocar("Itens produzidos")
    tocar("[1877] FUNDO FLOR 400MM", pyatspi.ROLE_LIST_ITEM, prazo=60)
    achar("Item produzido")
    tocar("Editar")
    achar("Parte 1 de 2")
    digitar(achar("Quantidade produzida", pyatspi.ROLE_TEXT), "90")
    foto("correcao-p1")
    tocar("Avançar")
    achar("Parte 2 de 2")
    tocar("Gravar")
    achar("Itens Produzidos", prazo=60)
    foto("correcao-gravada")
    tocar("Voltar")
    log("interrupção lançada depois")
    tocar("Interrupções", prazo=60)
    achar("Interrupções", pyatspi.ROLE_LABEL, prazo=60)
    foto("interrupcoes")
    tocar("CAFE", pyatspi.ROLE_LIST_ITEM)
    achar("Editar", prazo=60)
    horas = esperar(lambda: sorted(candidatos(lambda n: re.fullmatch(r"\d\d:\d\d:\d\d", n) is not None,
                                              pyatspi.ROLE_LABEL), key=lambda n: centro(n)[1]),
                    "as horas da interrupção")
    inicio_cafe = datetime.datetime.strptime(horas[0].name, "%H:%M:%S")
    foto("interrupcao-detalhes")
    tocar("Voltar")
    tocar("Adicionar", prazo=60)
    achar("Cadastro de interrupção", prazo=60)
    # Entered afterwards, in the time between the cycle's start and the first interruption.
    inicio = (inicio_cafe - datetime.timedelta(seconds=3)).strftime("%H%M%S")
    fim = (inicio_cafe - datetime.timedelta(seconds=1)).strftime("%H%M%S")
    digitar(achar("Motivo", pyatspi.ROLE_TEXT), "2", enter=True)
    campo_com("Motivo", "[2] ALMOCO")
    digitar(achar("Início", pyatspi.ROLE_TEXT), inicio, enter=True)
    digitar(achar("Fim", pyatspi.ROLE_TEXT), fim, enter=True)
    foto("interrupcao-lancada")
    tocar("Gravar")
    confirmar("Deseja gravar interrupção?")
    achar("Edição de ciclo", prazo=60)
    tocar("Interrupções")
    achar("ALMOCO", pyatspi.ROLE_LIST_ITEM, prazo=60)
    achar("CAFE", pyatspi.ROLE_LIST_ITEM)
    foto("interrupcoes-depois")
    tocar("Voltar")
    achar("Edição de ciclo", prazo=60)
    foto("edicao-de-ciclo-final")
finally:
    fechar_cliente(cliente)

log("o banco de dados guarda exatamente o que foi lançado")
parar_servidor()
verificar(codigo_ciclo, sequencial, inicio, fim)
log("OK: turno completo, banco conferido")
sys.exit(0)
