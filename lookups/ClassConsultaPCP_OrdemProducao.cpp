/*
 * Builds the production order lookup. The default select lists orders with their lot and
 * production unit, restricted by company and unit codes. A static alternative lists orders with
 * non-inactive piece-sector rows for a company, unit, sector and date. Both read parameters from
 * fixed positions after checking their count, and a 0 in any position drops that restriction.
 * MontarFiltro lets a number match either the order number or the lot reference.
 */
#include "ClassConsultaPCP_OrdemProducao.h"

#include <ClassUtil_SQL.h>

using namespace TConsultaSQL;

TClassConsultaPCP_OrdemProducao::TClassConsultaPCP_OrdemProducao()
{
    Configurar(QStringLiteral("Consulta de OPs"), QStringLiteral("Selecione uma ordem de produção da lista"));
    SetItemStylePadrao(QStringLiteral("ListboxItemStyle_Consulta_OP"));
}

void TClassConsultaPCP_OrdemProducao::ConfigurarMapeamentos()
{
    AdicionarMapeamento(QStringLiteral("AUTOINC_OP"), QStringLiteral("op"));
    AdicionarMapeamento(QStringLiteral("CODIGO_LOTE"), QStringLiteral("cod_lote"));
    AdicionarMapeamento(QStringLiteral("REFERENCIA_LOTE"), QStringLiteral("ref_lote"));
}

QString TClassConsultaPCP_OrdemProducao::CampoIndice() const
{
    return QStringLiteral("AUTOINC_OP");
}

QString TClassConsultaPCP_OrdemProducao::MontarFiltro(const QString& Texto) const
{
    // A number is the order's own number or digits of its lot's reference.
    QString referencia =
        QStringLiteral("REFERENCIA_LOTE LIKE '%") + TextoDePesquisa(Aparar(Texto)) + QStringLiteral("%'");
    if (EhNumero(Texto))
        return QStringLiteral("AUTOINC_OP = ") + Texto + QStringLiteral("\ror ") + referencia;
    return referencia;
}

void TClassConsultaPCP_OrdemProducao::MontarConsultaPadrao(QString& SQL, const TArrayParametros& Parametros,
                                                           const QString& Condicionais) const
{
    const QString erro = QStringLiteral(
        "A consulta padrão de ordem deprodução deve receber 2 paramentros\rParametros = [CodigoEmpresa, "
        "CodigoUnidadeFabril] - Caso algum dos parametros tenha o valor zero, ele será desconsiderado\r\r"
        "Detalhes sobre o erro: ");
    // Reads two positions, company then unit, with erro as the message text for the checks.
    ExigirQuantidade(Parametros, 2, erro);
    const int empresa = Inteiro(Parametros, 0, erro);
    const int unidade = Inteiro(Parametros, 1, erro);
    QStringList l{QStringLiteral("select")};
    Colunas(l, {"PCP_ORDEMPRODUCAO.AUTOINC_OP", "PCP_ORDEMPRODUCAO.DESCRICAO_OP", "PCP_ORDEMPRODUCAO.UNIDFABRIL_OP",
                "PCP_UNIDADEPRODUCAO.DESCRICAO_UNIDPROD", "PCP_ORDEMPRODUCAO.PREVISAO_INICIO_OP",
                "PCP_ORDEMPRODUCAO.PREVISAO_FINAL_OP", "PCP_ORDEMPRODUCAO.DATAINICIO_OP",
                "PCP_ORDEMPRODUCAO.TAB_PRODUCAO_OP", "PCP_ORDEMPRODUCAO.TURNO_OP", "PCP_LOTE.CODIGO_LOTE",
                "PCP_LOTE.REFERENCIA_LOTE", "PCP_LOTE.DESCRICAO_LOTE"});
    l << QStringLiteral("from PCP_ORDEMPRODUCAO")
      << QStringLiteral("  left join PCP_LOTE            on (PCP_LOTE.CODIGO_LOTE                = "
                        "PCP_ORDEMPRODUCAO.LOTE_OP)")
      << QStringLiteral("  left join PCP_UNIDADEPRODUCAO on (PCP_UNIDADEPRODUCAO.CODIGO_UNIDPROD = "
                        "PCP_ORDEMPRODUCAO.UNIDFABRIL_OP)");
    // Orders of company or unit 0 belong to every company or unit.
    bool comCondicao = false;
    // Company 2 with unit 5 gives "EMPRESA_OP in (0, 2) and UNIDFABRIL_OP in (0, 5)". Negative
    // codes are treated like 0.
    if (empresa > 0) {
        QString linha = QStringLiteral("  PCP_ORDEMPRODUCAO.EMPRESA_OP in (0, ") + QString::number(empresa) + ")";
        if (unidade > 0)
            linha += QStringLiteral(" and PCP_ORDEMPRODUCAO.UNIDFABRIL_OP in (0, ") + QString::number(unidade) + ")";
        l << QStringLiteral("where") << linha;
        comCondicao = true;
    } else if (unidade > 0) {
        // With only a unit given, the where clause holds just the unit condition.
        l << QStringLiteral("where")
          << QStringLiteral(" PCP_ORDEMPRODUCAO.UNIDFABRIL_OP in (0, ") + QString::number(unidade) + ")";
        comCondicao = true;
    }
    if (!Condicionais.isEmpty()) {
        // comCondicao tells whether a where was already opened, so the caller's conditions are
        // either joined with and or open the clause themselves.
        if (comCondicao)
            l << QStringLiteral("  and ") + Condicionais;
        else
            l << QStringLiteral("where") << Condicionais;
    }
    SQL = Texto(l);
}

void TClassConsultaPCP_OrdemProducao::ConsultaAlt_OPsPorSetorEData(QString& SQL, const TArrayParametros& Parametros,
                                                                   const QString& Condicionais)
{
    const QString erro = QStringLiteral(
        "A consulta alternativa \"ConsultaAlt_OPsPorSetorEData\" de ordem deprodução deve receber 4 "
        "paramentros\rParametros = [CodEmpresa, CodUnidadeFabril, CodSetor, Data] - Caso algum dos parametros "
        "tenha o valor zero, ele será desconsiderado\r\rDetalhes sobre o erro: ");
    ExigirQuantidade(Parametros, 4, erro);
    const int empresa = Inteiro(Parametros, 0, erro);
    const int unidade = Inteiro(Parametros, 1, erro);
    const int setor = Inteiro(Parametros, 2, erro);
    const double data = Data(Parametros, 3, erro);
    // The query starts from piece-sector rows, so an order repeats once per matching row; distinct
    // keeps one line per order.
    QStringList l{QStringLiteral("select distinct")};
    Colunas(l, {"PCP_ORDEMPRODUCAO.AUTOINC_OP", "PCP_ORDEMPRODUCAO.DESCRICAO_OP", "PCP_ORDEMPRODUCAO.DATAINICIO_OP",
                "PCP_ORDEMPRODUCAO.SEQUENCIA_OP", "PCP_ORDEMPRODUCAO.TAB_PRODUCAO_OP", "PCP_ORDEMPRODUCAO.TURNO_OP",
                "PCP_ORDEMPRODUCAO.UNIDFABRIL_OP", "PCP_UNIDADEPRODUCAO.DESCRICAO_UNIDPROD", "PCP_LOTE.CODIGO_LOTE",
                "PCP_LOTE.REFERENCIA_LOTE", "PCP_LOTE.DESCRICAO_LOTE"});
    // The inner joins leave out orders without a lot. The unit is a left join, so an order without
    // a unit is kept.
    l << QStringLiteral("from PCP_ORDEMPRODUCAO_PECA_SETOR")
      << QStringLiteral("  inner join PCP_ORDEMPRODUCAO   on (PCP_ORDEMPRODUCAO_PECA_SETOR.OP_OPPECASETOR  = "
                        "PCP_ORDEMPRODUCAO.AUTOINC_OP)")
      << QStringLiteral("  inner join PCP_LOTE            on (PCP_ORDEMPRODUCAO.LOTE_OP                    = "
                        "PCP_LOTE.CODIGO_LOTE)")
      << QStringLiteral("  left  join PCP_UNIDADEPRODUCAO on (PCP_ORDEMPRODUCAO.UNIDFABRIL_OP              = "
                        "PCP_UNIDADEPRODUCAO.CODIGO_UNIDPROD)")
      << QStringLiteral("where")
      << QStringLiteral("  PCP_ORDEMPRODUCAO_PECA_SETOR.STATUS_OPPECASETOR <> ") + QString::number(StatusInativo());
    // The where always starts with the status condition, so each restriction below is added with
    // and. Codes of 0 or less add nothing.
    if (empresa > 0)
        l << QStringLiteral("  and PCP_ORDEMPRODUCAO.EMPRESA_OP = ") + QString::number(empresa);
    if (unidade > 0)
        l << QStringLiteral("  and PCP_ORDEMPRODUCAO.UNIDFABRIL_OP = ") + QString::number(unidade);
    if (setor > 0)
        l << QStringLiteral("  and PCP_ORDEMPRODUCAO_PECA_SETOR.SETOR_OPPECASETOR = ") + QString::number(setor);
    // A date of 0.0 adds no date condition; otherwise the day is compared through DataSQL.
    if (data != 0.0)
        l << QStringLiteral("  and PCP_ORDEMPRODUCAO_PECA_SETOR.DATA_OPPECASETOR = ") +
                 TUtilSQL::DataSQL(TDateTime(data), 0, false);
    if (!Condicionais.isEmpty())
        l << QStringLiteral("  and ") + Condicionais;
    SQL = Texto(l);
}
