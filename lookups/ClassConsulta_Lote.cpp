/*
 * Defines the production-lot lookup, which lists lots from PCP_LOTE with their dates and searches
 * by code or by exact reference.
 */
#include "ClassConsulta_Lote.h"

#include <ClientDataSet.h>

using namespace TConsultaSQL;

TClassConsulta_Lote::TClassConsulta_Lote()
{
    Configurar(QStringLiteral("Consulta de lotes"), QStringLiteral("Selecione um lote da lista"));
    // Set after Configurar, which leaves the item style untouched, so this lot style replaces the
    // default one.
    SetItemStylePadrao(QStringLiteral("ListboxItemStyle_Consulta_Lote"));
}

void TClassConsulta_Lote::ConfigurarMapeamentos()
{
    // There is no text mapping: the reference goes to the style element named referencia and the
    // code to detail.
    AdicionarMapeamento(QStringLiteral("REFERENCIA_LOTE"), QStringLiteral("referencia"));
    AdicionarMapeamento(QStringLiteral("CODIGO_LOTE"), QStringLiteral("detail"));
}

QString TClassConsulta_Lote::CampoIndice() const
{
    return QStringLiteral("REFERENCIA_LOTE");
}

QString TClassConsulta_Lote::MontarFiltro(const QString& Texto) const
{
    // A number matches either column: "105" gives ((CODIGO_LOTE = 105) or (REFERENCIA_LOTE =
    // 105)).
    if (EhNumero(Texto))
        return QStringLiteral("((CODIGO_LOTE = ") + Texto + QStringLiteral(") or (REFERENCIA_LOTE =  ") + Texto +
               QStringLiteral("))");
    // A reference with letters is one exact reference: a text literal, so the filter accepts it
    // and a quote typed in it stays inside.
    return QStringLiteral("REFERENCIA_LOTE = ") + TClientDataSet::QuotedFilterText(Aparar(Texto));
}

void TClassConsulta_Lote::MontarConsultaPadrao(QString& SQL, const TArrayParametros& Parametros,
                                               const QString& Condicionais) const
{
    if (!Parametros.isEmpty())
        throw Exception(QStringLiteral("A consulta padrão de lotes não deve receber nenhum parametro para montagem "
                                       "da SQL \rParamentros = []"));
    QStringList l{QStringLiteral("select")};
    Colunas(l, {"PCP_LOTE.CODIGO_LOTE", "PCP_LOTE.REFERENCIA_LOTE", "PCP_LOTE.DESCRICAO_LOTE",
                "PCP_LOTE.DATA_CRIACAO_LOTE", "PCP_LOTE.DATA_FECHAMENTO_LOTE", "PCP_LOTE.DATA_INICIO_LOTE",
                "PCP_LOTE.DATA_PREV_FINAL_LOTE", "PCP_LOTE.DATA_FINAL_LOTE", "PCP_LOTE.CONSIDERA_PRODUZIDO_LOTE"});
    l << QStringLiteral("from PCP_LOTE");
    // The caller's conditions follow where unchanged; with none, every lot is listed.
    if (!Condicionais.isEmpty())
        l << QStringLiteral("where") << Condicionais;
    SQL = Texto(l);
}
