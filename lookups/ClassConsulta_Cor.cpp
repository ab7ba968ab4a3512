/*
 * Defines the colour lookup. The constructor sets the title and mappings, the default builder
 * lists every colour with its preparation colour, group and status descriptions, and a static
 * alternative builder lists the active colours used by one item's detail rows. SQL is built line
 * by line with the shared TConsultaSQL helpers.
 */
#include "ClassConsulta_Cor.h"

using namespace TConsultaSQL;

TClassConsulta_Cor::TClassConsulta_Cor()
{
    Configurar(QStringLiteral("Consulta de Cores"), QStringLiteral("Selecione uma cor da lista"));
}

void TClassConsulta_Cor::ConfigurarMapeamentos()
{
    // The description is the list item's main text; the code goes to the style element named
    // detail.
    AdicionarMapeamento(QStringLiteral("DESCRICAO_COR"), QStringLiteral("text"));
    AdicionarMapeamento(QStringLiteral("CODIGO_COR"), QStringLiteral("detail"));
}

QString TClassConsulta_Cor::CampoIndice() const
{
    return QStringLiteral("CODIGO_COR");
}

QString TClassConsulta_Cor::MontarFiltro(const QString& Texto) const
{
    // "7" gives CODIGO_COR = 7; " azul " is trimmed and gives DESCRICAO_COR LIKE '%AZUL%'.
    return FiltroPadrao(Texto, QStringLiteral("CODIGO_COR"), QStringLiteral("DESCRICAO_COR"));
}

void TClassConsulta_Cor::MontarConsultaPadrao(QString& SQL, const TArrayParametros& Parametros,
                                              const QString& Condicionais) const
{
    if (!Parametros.isEmpty())
        throw Exception(QStringLiteral("A consulta padrão de cores não deve receber nenhum parâmetro"));
    QStringList l{QStringLiteral("select")};
    Colunas(l, {"COR.CODIGO_COR", "COR.DESCRICAO_COR", "COR.ABREVIATURA_COR", "COR.CORPREPARACAO_COR",
                "CORPREP.DESCRICAO_COR DESCRICAOCORPREP", "STATUS.DESCRICAO_STATUS", "COR.GRUPO_COR",
                "GRUPO.DESCRICAO_GRUPO "});
    // COR is joined to itself under the alias CORPREP to name the preparation colour, returned as
    // DESCRICAOCORPREP; every join is left, so colours without these rows still appear.
    l << QStringLiteral("from COR")
      << QStringLiteral("left join COR CORPREP on (CORPREP.CODIGO_COR = COR.CORPREPARACAO_COR)")
      << QStringLiteral("left join GRUPO  on (GRUPO.CODIGO_GRUPO = COR.GRUPO_COR)")
      << QStringLiteral("left join STATUS on (STATUS.CODIGO_STATUS = COR.STATUS_COR)");
    if (!Condicionais.isEmpty())
        l << QStringLiteral("where") << QStringLiteral("  ") + Condicionais;
    SQL = Texto(l);
}

void TClassConsulta_Cor::ConsultaAlt_CoresDeItem(QString& SQL, const TArrayParametros& Parametros, const QString&)
{
    const QString erro = QStringLiteral(
        "A consulta alternativa de cores \"ConsultaAlt_CoresDeItem\" deve receber cinco paramentro\rParametros = "
        "[CodigoDoItem, CodigoDaVariacao, CodigoDoAcabamento, DiferenciarPorVariacao, DiferenciarPorAcabamento]\r\r"
        "Detalhes sobre o erro: ");
    // Parameters are [item, variation, finish, byVariation, byFinish]; the count and each
    // conversion are checked before building.
    ExigirQuantidade(Parametros, 5, erro);
    const int item = Inteiro(Parametros, 0, erro);
    const int variacao = Inteiro(Parametros, 1, erro);
    const int acabamento = Inteiro(Parametros, 2, erro);
    const bool porVariacao = Booleano(Parametros, 3, erro);
    const bool porAcabamento = Booleano(Parametros, 4, erro);
    // Read from the open session, so building this query throws when no session exists; the same
    // code excludes inactive detail rows and inactive colours.
    const QString inativo = QString::number(StatusInativo());
    QStringList l{QStringLiteral("select distinct")};
    Colunas(l, {"COR.CODIGO_COR", "COR.DESCRICAO_COR", "COR.ABREVIATURA_COR"});
    l << QStringLiteral("from COR")
      << QStringLiteral("  left join ITEM_DETALHE on (COR.CODIGO_COR = ITEM_DETALHE.COR_ITEM_DETALHE)")
      << QStringLiteral("where") << QStringLiteral("  ITEM_DETALHE.ITEM_ITEM_DETALHE = ") + QString::number(item)
      << QStringLiteral("  and ITEM_DETALHE.STATUS_ITEM_DETALHE <> ") + inativo
      << QStringLiteral("  and COR.STATUS_COR <> ") + inativo;
    // For [12, 3, 4, false, true] only ACABAMENTO_ITEM_DETALHE = 4 is added; with both flags
    // false, the colours are limited by item alone.
    if (porVariacao)
        l << QStringLiteral("  and ITEM_DETALHE.VARIACAO_ITEM_DETALHE = ") + QString::number(variacao);
    if (porAcabamento)
        l << QStringLiteral("  and ITEM_DETALHE.ACABAMENTO_ITEM_DETALHE = ") + QString::number(acabamento);
    SQL = Texto(l);
}
