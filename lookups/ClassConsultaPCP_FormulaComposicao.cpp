/*
 * Defines the composition formula lookup. It sets the titles, maps the description and code to
 * text and detail, and filters over both through FiltroPadrao. Its default query is a plain select
 * from the formula table that takes no parameters.
 */
#include "ClassConsultaPCP_FormulaComposicao.h"

using namespace TConsultaSQL;

TClassConsultaPCP_FormulaComposicao::TClassConsultaPCP_FormulaComposicao()
{
    Configurar(QStringLiteral("Consulta de Fórmulas"), QStringLiteral("Selecione uma fórmula da lista"));
}

void TClassConsultaPCP_FormulaComposicao::ConfigurarMapeamentos()
{
    AdicionarMapeamento(QStringLiteral("DESCRICAO_FORMULACOMP"), QStringLiteral("text"));
    AdicionarMapeamento(QStringLiteral("CODIGO_FORMULACOMP"), QStringLiteral("detail"));
}

QString TClassConsultaPCP_FormulaComposicao::CampoIndice() const
{
    return QStringLiteral("CODIGO_FORMULACOMP");
}

QString TClassConsultaPCP_FormulaComposicao::MontarFiltro(const QString& Texto) const
{
    return FiltroPadrao(Texto, QStringLiteral("CODIGO_FORMULACOMP"), QStringLiteral("DESCRICAO_FORMULACOMP"));
}

void TClassConsultaPCP_FormulaComposicao::MontarConsultaPadrao(QString& SQL, const TArrayParametros& Parametros,
                                                               const QString& Condicionais) const
{
    // Any parameter makes this throw.
    if (!Parametros.isEmpty())
        throw Exception(QStringLiteral("A consulta padrão de formulas de composição não deve receber nenhum parametro"));
    QStringList l{QStringLiteral("select")};
    Colunas(l, {"PCP_FORMULA_COMPOSICAO.CODIGO_FORMULACOMP", "PCP_FORMULA_COMPOSICAO.DESCRICAO_FORMULACOMP",
                "PCP_FORMULA_COMPOSICAO.TIPO_FORMULACOMP"});
    l << QStringLiteral("from PCP_FORMULA_COMPOSICAO");
    // The caller's conditions form the whole where clause; without them every formula is listed.
    if (!Condicionais.isEmpty())
        l << QStringLiteral("where ") + Condicionais;
    SQL = Texto(l);
}
