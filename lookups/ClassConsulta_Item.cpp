/*
 * Defines the item lookup. The constructor sets the title and mappings. The default builder lists
 * every item with its flags and the descriptions of its type, group, subgroup, collection, line,
 * stock unit, NCM, production unit and status. A static alternative builder lists the active items
 * tied to one sector, as main or alternative sector. Both builders produce SQL line by line
 * through the TConsultaSQL helpers.
 */
#include "ClassConsulta_Item.h"

using namespace TConsultaSQL;

TClassConsulta_Item::TClassConsulta_Item()
{
    Configurar(QStringLiteral("Consulta de Itens"), QStringLiteral("Selecione um item da lista"));
}

void TClassConsulta_Item::ConfigurarMapeamentos()
{
    // The description is the main text of each list item, and the code fills the style element
    // named detail.
    AdicionarMapeamento(QStringLiteral("DESCRICAO_ITEM"), QStringLiteral("text"));
    AdicionarMapeamento(QStringLiteral("CODIGO_ITEM"), QStringLiteral("detail"));
}

QString TClassConsulta_Item::CampoIndice() const
{
    return QStringLiteral("CODIGO_ITEM");
}

QString TClassConsulta_Item::MontarFiltro(const QString& Texto) const
{
    // "15" filters CODIGO_ITEM = 15; any text that is not a whole 32-bit number, such as "15a", is
    // searched upper-cased inside DESCRICAO_ITEM.
    return FiltroPadrao(Texto, QStringLiteral("CODIGO_ITEM"), QStringLiteral("DESCRICAO_ITEM"));
}

void TClassConsulta_Item::MontarConsultaPadrao(QString& SQL, const TArrayParametros& Parametros,
                                               const QString& Condicionais) const
{
    // Any parameter is refused; narrowing is done only through Condicionais, which follow the
    // where line.
    if (!Parametros.isEmpty())
        throw Exception(QStringLiteral("A consulta padrão de itens não deve receber nenhum parâmetro"));
    QStringList l{QStringLiteral("select")};
    Colunas(l, {"ITEM.CODIGO_ITEM",
                "ITEM.REFERENCIA_ITEM",
                "ITEM.DESCRICAO_ITEM",
                "UNIDADE.ABREVIATURA_UNIDADE",
                "ITEM.ARQUIVO_ITEM",
                "ITEM.DIFERENCIAVARIACAO_ITEM",
                "ITEM.DIFERENCIACOR_ITEM",
                "ITEM.DIFERENCIAACABAMENTO_ITEM",
                "ITEM.DIFERENCIAGRADE_ITEM",
                "ITEM.VARIACAOINDICADIMENSAO_ITEM",
                "ITEM.PARTECUSTOMIZAVEL_ITEM",
                "ITEM.CONJUNTO_ITEM",
                "ITEM.TEM_PREPARACAO_ITEM",
                "ITEM.FABRICACAO_PROPRIA_ITEM",
                "ITEM.CONTROLAESTOQUE_ITEM",
                "ITEM.DIFERENCIAALMOXARIFADO_ITEM",
                "ITEM.VOLUMESPORAGRUPAMENTO_ITEM",
                "ITEM.GRUPO_ITEM",
                "GRUPO.DESCRICAO_GRUPO",
                "ITEM.SUBGRUPO_ITEM",
                "SUBGRUPO.DESCRICAO_SUBGRUPO",
                "ITEM.TIPOPRODUTO_ITEM",
                "TIPOPRODUTO.DESCRICAO_TIPOPROD",
                "ITEM.COLECAO_ITEM",
                "COLECAO.DESCRICAO_COLECAO",
                "ITEM.LINHA_ITEM",
                "LINHA.DESCRICAO_LINHA",
                "ITEM.NCM_ITEM",
                "NCM.CODIGO_NCM",
                "ITEM.UNIDADEPRODUCAO_ITEM",
                "PCP_UNIDADEPRODUCAO.DESCRICAO_UNIDPROD",
                "ITEM.STATUS_ITEM",
                "STATUS.DESCRICAO_STATUS"});
    // All joins are left, so an item missing any of these rows is still listed, with nulls for
    // that description. The unit joined is the stock unit, and NCM is matched on its AUTOINC_NCM
    // key, so ITEM.NCM_ITEM holds that key while NCM.CODIGO_NCM is the code returned.
    l << QStringLiteral("from ITEM")
      << QStringLiteral("left join TIPOPRODUTO         on (TIPOPRODUTO.CODIGO_TIPOPROD         = ITEM.TIPOPRODUTO_ITEM)")
      << QStringLiteral("left join GRUPO               on (GRUPO.CODIGO_GRUPO                  = ITEM.GRUPO_ITEM)")
      << QStringLiteral("left join SUBGRUPO            on (SUBGRUPO.CODIGO_SUBGRUPO            = ITEM.SUBGRUPO_ITEM)")
      << QStringLiteral("left join COLECAO             on (COLECAO.CODIGO_COLECAO              = ITEM.COLECAO_ITEM)")
      << QStringLiteral("left join LINHA               on (LINHA.CODIGO_LINHA                  = ITEM.LINHA_ITEM)")
      << QStringLiteral("left join STATUS              on (STATUS.CODIGO_STATUS                = ITEM.STATUS_ITEM)")
      << QStringLiteral(
             "left join UNIDADE             on (UNIDADE.CODIGO_UNIDADE              = ITEM.UNIDADEESTOQUE_ITEM)")
      << QStringLiteral("left join NCM                 on (ITEM.NCM_ITEM                       = NCM.AUTOINC_NCM)")
      << QStringLiteral(
             "left join PCP_UNIDADEPRODUCAO on (PCP_UNIDADEPRODUCAO.CODIGO_UNIDPROD = ITEM.UNIDADEPRODUCAO_ITEM)");
    if (!Condicionais.isEmpty())
        l << QStringLiteral("where") << QStringLiteral("  ") + Condicionais;
    SQL = Texto(l);
}

// Ignores Condicionais; the single parameter is the sector code, converted to an integer so only
// its number reaches the SQL.
void TClassConsulta_Item::ConsultaAlt_ItensDoSetorEAlternativos(QString& SQL, const TArrayParametros& Parametros,
                                                                const QString&)
{
    const QString erro = QStringLiteral("A consulta alternativa de setores \"ConsultaAlt_ItensDoSetorEAlternativos\" "
                                        "deve receber um paramentro\rParametros = [CodigoSetor]\r\rDetalhes sobre o "
                                        "erro: ");
    // Exactly one parameter; [5] lists items whose main sector is 5 or that name 5 as an
    // alternative sector.
    ExigirQuantidade(Parametros, 1, erro);
    const QString setor = QString::number(Inteiro(Parametros, 0, erro));
    QStringList l{QStringLiteral("select")};
    Colunas(l, {"ITEM.CODIGO_ITEM", "ITEM.DESCRICAO_ITEM", "ITEM.DETALHAMENTOCOMPATIVEL_ITEM",
                "ITEM.DIFERENCIAVARIACAO_ITEM", "ITEM.DIFERENCIACOR_ITEM", "ITEM.DIFERENCIAACABAMENTO_ITEM",
                "ITEM.DIFERENCIAGRADE_ITEM", "ITEM.VARIACAOINDICADIMENSAO_ITEM", "ITEM.PARTECUSTOMIZAVEL_ITEM",
                "ITEM_SETOR.SETOR_ITEM_SETOR", "SETOR.DESCRICAO_SETOR", "ITEM_SETOR_ALTERNATIVO.SETOR_ITEM_SETOR_ALT"});
    // Inner joins drop items with no sector row, and the left join adds one row per alternative
    // sector, or one row with nulls when there is none. With no distinct, an item can come more
    // than once. The parentheses group the two sector tests so the status test applies to both;
    // without them, and would bind to the alternative test only.
    l << QStringLiteral("from ITEM")
      << QStringLiteral("  inner join ITEM_SETOR on (ITEM.CODIGO_ITEM = ITEM_SETOR.ITEM_ITEM_SETOR)")
      << QStringLiteral("  inner join SETOR on (ITEM_SETOR.SETOR_ITEM_SETOR = SETOR.CODIGO_SETOR)")
      << QStringLiteral("  left join ITEM_SETOR_ALTERNATIVO on (ITEM_SETOR.AUTOINC_ITEM_SETOR = "
                        "ITEM_SETOR_ALTERNATIVO.PRINCIPAL_ITEM_SETOR_ALT)")
      << QStringLiteral("where") << QStringLiteral("  (ITEM_SETOR.SETOR_ITEM_SETOR = ") + setor
      << QStringLiteral("  or ITEM_SETOR_ALTERNATIVO.SETOR_ITEM_SETOR_ALT = ") + setor + QStringLiteral(")")
      << QStringLiteral("  and ITEM.STATUS_ITEM <> ") + QString::number(StatusInativo());
    SQL = Texto(l);
}
