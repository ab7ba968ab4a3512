/*
 * Builds the production cycle lookup on the TClassConsulta_Pai base. The constructor sets the
 * titles and item style, and the mappings name the result columns for the list items. MontarFiltro
 * turns typed text into a condition. MontarConsultaPadrao assembles the select from column groups,
 * joins, the company parameter and the caller's conditions. When SetLimite set a limit, it also
 * adds paging by code. SetLimite must be called before the query is built, since FLimite changes
 * both the select keyword and the tail.
 */
#include "ClassConsultaPCP_CicloProdutivo.h"

using namespace TConsultaSQL;

TClassConsultaPCP_CicloProdutivo::TClassConsultaPCP_CicloProdutivo()
{
    Configurar(QStringLiteral("Consulta de Ciclos"), QStringLiteral("Selecione um ciclo produtivo da lista"));
    SetItemStylePadrao(QStringLiteral("ListBoxItemStyle_ConsultaCicloProdutivo"));
}

void TClassConsultaPCP_CicloProdutivo::ConfigurarMapeamentos()
{
    AdicionarMapeamento(QStringLiteral("CODIGO_CICLOPCP"), QStringLiteral("codigoCiclo"));
    AdicionarMapeamento(QStringLiteral("CODIGO_SETOR"), QStringLiteral("codigoSetor"));
    AdicionarMapeamento(QStringLiteral("DESCRICAO_SETOR"), QStringLiteral("decricaoSetor"));
    AdicionarMapeamento(QStringLiteral("DTEXECUCAO_CICLOPCP"), QStringLiteral("dataExecucao"));
    AdicionarMapeamento(QStringLiteral("SEQUENCIAL_CICLOPCP"), QStringLiteral("sequencial"));
    AdicionarMapeamento(QStringLiteral("AUTOINC_OP"), QStringLiteral("op"));
    AdicionarMapeamento(QStringLiteral("CODIGO_LOTE"), QStringLiteral("codigoLote"));
    AdicionarMapeamento(QStringLiteral("REFERENCIA_LOTE"), QStringLiteral("referenciaLote"));
}

// The cycle code is the index field, the same column that MontarFiltro searches.
QString TClassConsultaPCP_CicloProdutivo::CampoIndice() const
{
    return QStringLiteral("CODIGO_CICLOPCP");
}

QString TClassConsultaPCP_CicloProdutivo::MontarFiltro(const QString& Texto) const
{
    // Cycles are searched by number only.
    if (EhNumero(Texto))
        return QStringLiteral("CODIGO_CICLOPCP = ") + Texto;
    // Text that is not a number yields an always-false condition, so searching by a name finds no
    // cycle. For example, "12" gives "CODIGO_CICLOPCP = 12".
    return QStringLiteral("0 <> 0");
}

void TClassConsultaPCP_CicloProdutivo::MontarConsultaPadrao(QString& SQL, const TArrayParametros& Parametros,
                                                            const QString& Condicionais) const
{
    const QString erro = QStringLiteral(
        "A consulta padrão de ciclo produtivo deve receber um paramentro\rParametros = [CodigoEmpresa] - Caso o "
        "parametro tenha o valor zero, ele será desconsiderado\r\rDetalhes sobre o erro: ");
    // The company code is read from the single parameter, with erro as the message text for these
    // checks.
    ExigirQuantidade(Parametros, 1, erro);
    const int empresa = Inteiro(Parametros, 0, erro);
    // Every column but the last ends in a comma; comment lines separate the groups.
    const QStringList grupos[] = {
        {"  -- Dados do Ciclo", "PCP_CICLO_PRODUTIVO.CODIGO_CICLOPCP", "PCP_CICLO_PRODUTIVO.DTEXECUCAO_CICLOPCP",
         "PCP_CICLO_PRODUTIVO.DTPREVISTA_CICLOPCP", "PCP_CICLO_PRODUTIVO.SEQUENCIAL_CICLOPCP",
         "PCP_CICLO_PRODUTIVO.QTDEPESSOASEQUIPE_CICLOPCP", "PCP_CICLO_PRODUTIVO.HORARIO_INICIO_CICLOPCP",
         "PCP_CICLO_PRODUTIVO.HORARIO_TERMINO_CICLOPCP"},
        {"  -- Dados do Setoro ou Processo", "SETOR.CODIGO_SETOR", "SETOR.DESCRICAO_SETOR", "SETOR.TIPO_SETOR"},
        {"  -- Dados do posto de trabalho", "PCP_POSTO_DE_TRABALHO.CODIGO_POSTOTRAB",
         "PCP_POSTO_DE_TRABALHO.DESCRICAO_POSTOTRAB"},
        {"  -- Dados do setor do posto de trabalho", "SETOR_POSTO_DE_TRABALHO.CODIGO_SETOR  \"codigo_setorpostotrab\"",
         "SETOR_POSTO_DE_TRABALHO.DESCRICAO_SETOR \"descricao_setorpostotrab\""},
        {"  -- Dados do reponsável", "PESSOA.CODIGO_PESSOA", "PESSOA.RAZAOSOCIAL_PESSOA", "PESSOA.NOMEFANTASIA_PESSOA",
         "PESSOA.TIPO_PESSOA"},
        {"  -- Dados da OP", "PCP_ORDEMPRODUCAO.AUTOINC_OP", "PCP_ORDEMPRODUCAO.DESCRICAO_OP",
         "PCP_ORDEMPRODUCAO.TURNO_OP", "PCP_ORDEMPRODUCAO.PREVISAO_INICIO_OP", "PCP_ORDEMPRODUCAO.PREVISAO_FINAL_OP",
         "PCP_ORDEMPRODUCAO.DATAINICIO_OP"},
        {"  -- Dados do lote", "PCP_LOTE.CODIGO_LOTE", "PCP_LOTE.REFERENCIA_LOTE", "PCP_LOTE.DESCRICAO_LOTE"},
        {"  -- Dados da Fórmula", "PCP_FORMULA_COMPOSICAO.CODIGO_FORMULACOMP",
         "PCP_FORMULA_COMPOSICAO.DESCRICAO_FORMULACOMP"},
    };
    // Every join is by its table's key, one row per cycle: a page leaves the distinct out, which
    // would have the server sort every cycle before it could stop at the limit.
    QStringList l{FLimite > 0 ? QStringLiteral("select") : QStringLiteral("select distinct")};
    // Each group's first entry is its comment line, copied as is. Each column after it is indented
    // and given a trailing comma.
    for (const QStringList& grupo : grupos) {
        l << grupo.first();
        for (qsizetype i = 1; i < grupo.size(); ++i)
            l << QStringLiteral("  ") + grupo.at(i) + QStringLiteral(",");
    }
    // The last entry is a column, so dropping its comma ends the select list before from.
    l.last().chop(1);
    l << QStringLiteral("from PCP_CICLO_PRODUTIVO ")
      << QStringLiteral("  left join SETOR                  on (PCP_CICLO_PRODUTIVO.SETOR_CICLOPCP           = "
                        "SETOR.CODIGO_SETOR)")
      << QStringLiteral("  left join PCP_FORMULA_COMPOSICAO on (PCP_CICLO_PRODUTIVO.FORMULARATEIO_CICLOPCP   = "
                        "PCP_FORMULA_COMPOSICAO.CODIGO_FORMULACOMP)")
      << QStringLiteral("  left join PCP_ORDEMPRODUCAO      on (PCP_CICLO_PRODUTIVO.ORDEMPRODUCAO_CICLOPCP   = "
                        "PCP_ORDEMPRODUCAO.AUTOINC_OP)")
      << QStringLiteral("  left join PCP_LOTE               on (PCP_CICLO_PRODUTIVO.LOTEPRODUCAO_CICLOPCP    = "
                        "PCP_LOTE.CODIGO_LOTE)")
      << QStringLiteral("  left join PESSOA                 on (PCP_CICLO_PRODUTIVO.RESPONSAVEL_CICLOPCP     = "
                        "PESSOA.CODIGO_PESSOA)")
      << QStringLiteral("  left join PCP_POSTO_DE_TRABALHO  on (PCP_CICLO_PRODUTIVO.POSTODETRABALHO_CICLOPCP = "
                        "PCP_POSTO_DE_TRABALHO.CODIGO_POSTOTRAB)")
      << QStringLiteral("  left join SETOR as SETOR_POSTO_DE_TRABALHO on (PCP_POSTO_DE_TRABALHO.SETOR_POSTOTRAB = "
                        "SETOR_POSTO_DE_TRABALHO.CODIGO_SETOR)");
    // Company 0 adds no company condition. The caller's conditions then open the where clause
    // alone, or nothing is added if they are empty too.
    if (empresa != 0) {
        l << QStringLiteral("where") << QStringLiteral("  PCP_CICLO_PRODUTIVO.EMPRESA_CICLOPCP = ") + QString::number(empresa);
        if (!Condicionais.isEmpty())
            l << QStringLiteral("  and ") + Condicionais;
    } else if (!Condicionais.isEmpty()) {
        l << QStringLiteral("where") << Condicionais;
    }
    if (FLimite > 0) {
        // The cycles older than the last one listed. "+ 0" keeps the server off the key's index for
        // this bound: it walks the company's newest cycles down its own index (or takes a filter's
        // index and sorts the few rows it finds) and stops at the limit.
        if (FAntesDe != 0) {
            const QString antes = QStringLiteral("PCP_CICLO_PRODUTIVO.CODIGO_CICLOPCP + 0 < ") + QString::number(FAntesDe);
            // The bound joins an existing where with and, or opens one itself. For example,
            // SetLimite(20, 500) with company 3 gives the company condition, then "and
            // CODIGO_CICLOPCP + 0 < 500", then order by code descending and rows 20.
            if (empresa != 0 || !Condicionais.isEmpty())
                l << QStringLiteral("  and ") + antes;
            else
                l << QStringLiteral("where") << QStringLiteral("  ") + antes;
        }
        // Descending code order is what makes the AntesDe bound select the next older page.
        l << QStringLiteral("order by PCP_CICLO_PRODUTIVO.CODIGO_CICLOPCP desc")
          << QStringLiteral("rows ") + QString::number(FLimite);
    }
    // The assembled lines become the SQL text through Texto; nothing is executed here.
    SQL = Texto(l);
}
