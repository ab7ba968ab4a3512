/*
 * Builds the SQL text of sector lookups. The default query lists SETOR with its department,
 * status, production unit and responsible person names. Three static builders with the same
 * signature give alternative queries that a caller can install in place of the default. Two of
 * them start from SetoresApontamento, which returns the select and joins with no where; each then
 * adds its own filters and a group by that must name every helper column except the count. Each
 * builder checks its Parametros against the count it expects and throws with a usage message when
 * they don't fit.
 */
#include "ClassConsulta_Setor.h"

using namespace TConsultaSQL;

TClassConsulta_Setor::TClassConsulta_Setor()
{
    Configurar(QStringLiteral("Consulta de setores"), QStringLiteral("Selecione um setor da lista"));
}

void TClassConsulta_Setor::ConfigurarMapeamentos()
{
    // The description feeds the list text and the sector code feeds the detail.
    AdicionarMapeamento(QStringLiteral("DESCRICAO_SETOR"), QStringLiteral("text"));
    AdicionarMapeamento(QStringLiteral("CODIGO_SETOR"), QStringLiteral("detail"));
}

QString TClassConsulta_Setor::CampoIndice() const
{
    return QStringLiteral("CODIGO_SETOR");
}

QString TClassConsulta_Setor::MontarFiltro(const QString& Texto) const
{
    return FiltroPadrao(Texto, QStringLiteral("CODIGO_SETOR"), QStringLiteral("DESCRICAO_SETOR"));
}

void TClassConsulta_Setor::MontarConsultaPadrao(QString& SQL, const TArrayParametros& Parametros,
                                                const QString& Condicionais) const
{
    // The default takes no parameters at all, and any value throws.
    if (!Parametros.isEmpty())
        throw Exception(QStringLiteral("A consulta padrão de setores não deve receber nenhum parametro para "
                                       "montagem da SQL \rParamentros = []"));
    QStringList l{QStringLiteral("select")};
    Colunas(l, {"SETOR.CODIGO_SETOR", "SETOR.DESCRICAO_SETOR", "SETOR.DESCRICAOOFICIAL_SETOR",
                "SETOR.DESCRICAOCOMPLETA_SETOR", "SETOR.PESSOARESPONSAVEL_SETOR", "PESSOA.RAZAOSOCIAL_PESSOA",
                "SETOR.DEPARTAMENTO_SETOR", "DEPARTAMENTO.DESCRICAO_DEPART", "SETOR.RESPONSAVEL_SETOR",
                "SETOR.TIPO_SETOR", "SETOR.CLASSIFICACAO_SETOR", "SETOR.DIAPRODUCAO_SETOR", "STATUS.DESCRICAO_STATUS",
                "SETOR.UNIDADEPRODUCAO_SETOR", "PCP_UNIDADEPRODUCAO.DESCRICAO_UNIDPROD", "SETOR.AREA_SETOR",
                "SETOR.ESTIMATIVAFUN_SETOR", "SETOR.KWHPRODUCAO_SETOR"});
    l << QStringLiteral("from SETOR")
      << QStringLiteral("left join DEPARTAMENTO on (DEPARTAMENTO.CODIGO_DEPART = SETOR.DEPARTAMENTO_SETOR)")
      << QStringLiteral("left join STATUS       on (STATUS.CODIGO_STATUS       = SETOR.STATUS_SETOR)")
      << QStringLiteral("left join PCP_UNIDADEPRODUCAO on (PCP_UNIDADEPRODUCAO.CODIGO_UNIDPROD = "
                        "SETOR.UNIDADEPRODUCAO_SETOR)")
      << QStringLiteral("left join PESSOA on (PESSOA.CODIGO_PESSOA = SETOR.PESSOARESPONSAVEL_SETOR)");
    // The default has no where of its own, so non-empty conditions become the whole where clause
    // and must not start with "and".
    if (!Condicionais.isEmpty())
        l << QStringLiteral("where") << Condicionais;
    SQL = Texto(l);
}

namespace {

// The first part of the two logging-sector queries (the processes one adds the sector type).
QStringList SetoresApontamento(bool comTipo)
{
    // Returns only the select, columns and joins, so callers can still append joins before their
    // where and group by. With comTipo, TIPO_SETOR sits right after the description.
    QStringList l{QStringLiteral("select")};
    QStringList colunas{"SETOR.CODIGO_SETOR", "SETOR.DESCRICAO_SETOR"};
    if (comTipo)
        colunas << "SETOR.TIPO_SETOR";
    // count(*) is the only aggregate: it counts the joined SETOR_FUNCIONARIO rows per sector,
    // which is why every caller must group by all the other columns.
    colunas << "SETOR.FORMULARATEIOTEMPO_SETOR" << "PCP_FORMULA_COMPOSICAO.DESCRICAO_FORMULACOMP"
            << "SETOR.PESSOARESPONSAVEL_SETOR" << "PESSOA.RAZAOSOCIAL_PESSOA" << "count(*) QTDE_PESSOAS_SETOR";
    Colunas(l, colunas);
    l << QStringLiteral("from SETOR")
      << QStringLiteral("  left join PCP_FORMULA_COMPOSICAO on (PCP_FORMULA_COMPOSICAO.CODIGO_FORMULACOMP = "
                        "SETOR.FORMULARATEIOTEMPO_SETOR)")
      << QStringLiteral("  left join SETOR_FUNCIONARIO on (SETOR_FUNCIONARIO.SETOR_SETFUNENV = SETOR.CODIGO_SETOR)")
      << QStringLiteral("  left join PESSOA on (PESSOA.CODIGO_PESSOA = SETOR.PESSOARESPONSAVEL_SETOR)");
    return l;
}

} // namespace

void TClassConsulta_Setor::ConsultaAlt_SetoresParaApontamento(QString& SQL, const TArrayParametros& Parametros,
                                                              const QString& Condicionais)
{
    // Takes no parameters, and any conditions are added after the fixed filters.
    if (!Parametros.isEmpty())
        throw Exception(QStringLiteral("Aconsulta alternativa de setores \"ConsultaAlt_SetoresParaApontamento\" não "
                                       "deve receber nenhum parametro - []"));
    QStringList l = SetoresApontamento(false);
    // Keeps sectors of classification 0 or 1 whose status isn't the inactive one.
    l << QStringLiteral("where") << QStringLiteral("  SETOR.CLASSIFICACAO_SETOR in (0,1)")
      << QStringLiteral("  and SETOR.STATUS_SETOR <> ") + QString::number(StatusInativo());
    if (!Condicionais.isEmpty())
        l << QStringLiteral("  and ") + Condicionais;
    // This group by leaves out TIPO_SETOR because this variant didn't select it. A column added to
    // the helper has to be added here and in the processes query too.
    l << QStringLiteral("group by")
      << QStringLiteral("  SETOR.CODIGO_SETOR, DESCRICAO_SETOR, FORMULARATEIOTEMPO_SETOR, DESCRICAO_FORMULACOMP, "
                        "SETOR.PESSOARESPONSAVEL_SETOR, PESSOA.RAZAOSOCIAL_PESSOA");
    SQL = Texto(l);
}

void TClassConsulta_Setor::ConsultaAlt_ProcessosDeUmSetor(QString& SQL, const TArrayParametros& Parametros,
                                                          const QString& Condicionais)
{
    const QString erro = QStringLiteral("Aconsulta alternativa de setores \"ConsultaAlt_ProcessosDeUmSetor\" de "
                                        "receber um parametro - [CodigoSetor : Integer]");
    // The same message serves both the count check and the integer conversion of the sector code.
    if (Parametros.size() != 1)
        throw Exception(erro);
    const int setor = Inteiro(Parametros, 0, erro);
    QStringList l = SetoresApontamento(true);
    // The SETOR_PROCESSOS join has to come before the where that the helper left open. It links
    // each SETOR row to the sector it is a process of, and filtering SETOR_SETPROC in the where
    // drops rows with no such link. Parametros [12] keeps the processes listed under sector 12,
    // leaving out codes 0 and below and inactive rows.
    l << QStringLiteral("  left join SETOR_PROCESSOS on (SETOR_PROCESSOS.PROCESSO_SETPROC = SETOR.CODIGO_SETOR)")
      << QStringLiteral("where") << QStringLiteral("  SETOR.CLASSIFICACAO_SETOR in (0,1)")
      << QStringLiteral("  and SETOR.STATUS_SETOR <> ") + QString::number(StatusInativo())
      << QStringLiteral("  and SETOR.CODIGO_SETOR > 0")
      << QStringLiteral("  and SETOR_PROCESSOS.SETOR_SETPROC = ") + QString::number(setor);
    if (!Condicionais.isEmpty())
        l << QStringLiteral("  and ") + Condicionais;
    // TIPO_SETOR is grouped here because comTipo selected it.
    l << QStringLiteral("group by")
      << QStringLiteral("  SETOR.CODIGO_SETOR, DESCRICAO_SETOR, TIPO_SETOR, FORMULARATEIOTEMPO_SETOR, "
                        "DESCRICAO_FORMULACOMP, SETOR.PESSOARESPONSAVEL_SETOR, PESSOA.RAZAOSOCIAL_PESSOA");
    SQL = Texto(l);
}

void TClassConsulta_Setor::ConsultaAlt_SetoresDeFluxoNormalDeItem(QString& SQL, const TArrayParametros& Parametros,
                                                                  const QString&)
{
    const QString erro = QStringLiteral(
        "A consulta alternativa de setores  \"ConsultaAlt_SetoresDeFluxoNormalDeItem\" deve receber dois "
        "paramentros\rParametros = [CodigoDoItem, CodigoDoSetorAlternativo]\r\rDetalhes sobre o erro: ");
    // Conditions are ignored, and exactly [item, sector] is required. Parametros [100, 7] returns
    // the active sectors in item 100's normal flow that have sector 7 recorded as their
    // alternative.
    ExigirQuantidade(Parametros, 2, erro);
    const int item = Inteiro(Parametros, 0, erro);
    const int setor = Inteiro(Parametros, 1, erro);
    // distinct, because one sector can be reached through several ITEM_SETOR or
    // ITEM_SETOR_ALTERNATIVO rows.
    QStringList l{QStringLiteral("select distinct")};
    Colunas(l, {"SETOR.CODIGO_SETOR", "SETOR.DESCRICAO_SETOR"});
    l << QStringLiteral("from ITEM_SETOR")
      << QStringLiteral("  left join ITEM_SETOR_ALTERNATIVO on (ITEM_SETOR.AUTOINC_ITEM_SETOR = "
                        "ITEM_SETOR_ALTERNATIVO.PRINCIPAL_ITEM_SETOR_ALT)")
      << QStringLiteral("  left join SETOR on (ITEM_SETOR.SETOR_ITEM_SETOR = SETOR.CODIGO_SETOR)")
      << QStringLiteral("where") << QStringLiteral("  ITEM_SETOR.ITEM_ITEM_SETOR = ") + QString::number(item)
      << QStringLiteral("  and ITEM_SETOR_ALTERNATIVO.SETOR_ITEM_SETOR_ALT = ") + QString::number(setor)
      << QStringLiteral("  and SETOR.STATUS_SETOR <> ") + QString::number(StatusInativo());
    SQL = Texto(l);
}
