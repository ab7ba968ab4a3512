/*
 * Defines the finish lookup. The constructor sets the title and mappings, the default builder
 * lists every finish with its group and status descriptions, and a static alternative builder
 * lists the active finishes used by one item's detail rows. Both builders assemble SQL as a list
 * of lines through the shared TConsultaSQL helpers and join them at the end.
 */
#include "ClassConsulta_Acabamento.h"

using namespace TConsultaSQL;

// Configurar runs here, in the derived constructor, so its call to ConfigurarMapeamentos reaches
// this class's override.
TClassConsulta_Acabamento::TClassConsulta_Acabamento()
{
    Configurar(QStringLiteral("Consulta de Acabamentos"), QStringLiteral("Selecione uma acabamento da lista"));
}

void TClassConsulta_Acabamento::ConfigurarMapeamentos()
{
    AdicionarMapeamento(QStringLiteral("DESCRICAO_ACABAMENTO"), QStringLiteral("text"));
    AdicionarMapeamento(QStringLiteral("CODIGO_ACABAMENTO"), QStringLiteral("detail"));
}

QString TClassConsulta_Acabamento::CampoIndice() const
{
    return QStringLiteral("CODIGO_ACABAMENTO");
}

// A whole number searches the code and other text the description: "42" gives CODIGO_ACABAMENTO =
// 42, and "fosco" gives DESCRICAO_ACABAMENTO LIKE '%FOSCO%'.
QString TClassConsulta_Acabamento::MontarFiltro(const QString& Texto) const
{
    return FiltroPadrao(Texto, QStringLiteral("CODIGO_ACABAMENTO"), QStringLiteral("DESCRICAO_ACABAMENTO"));
}

void TClassConsulta_Acabamento::MontarConsultaPadrao(QString& SQL, const TArrayParametros& Parametros,
                                                     const QString& Condicionais) const
{
    if (!Parametros.isEmpty())
        throw Exception(QStringLiteral("A consulta padrão de acabamentos não deve receber nenhum parâmetro"));
    QStringList l{QStringLiteral(" select")};
    Colunas(l, {"ACABAMENTO.CODIGO_ACABAMENTO", "ACABAMENTO.DESCRICAO_ACABAMENTO", "ACABAMENTO.ABREVIATURA_ACABAMENTO",
                "ACABAMENTO.GRUPO_ACABAMENTO", "GRUPO.DESCRICAO_GRUPO", "ACABAMENTO.STATUS_ACABAMENTO",
                "STATUS.DESCRICAO_STATUS"});
    // Left joins keep finishes that have no group or status row; their descriptions come back
    // null.
    l << QStringLiteral(" from ACABAMENTO")
      << QStringLiteral(" left join STATUS on (STATUS.CODIGO_STATUS = ACABAMENTO.STATUS_ACABAMENTO)")
      << QStringLiteral(" left join GRUPO  on (GRUPO.CODIGO_GRUPO   = ACABAMENTO.GRUPO_ACABAMENTO)");
    if (!Condicionais.isEmpty())
        l << QStringLiteral("where") << QStringLiteral("  ") + Condicionais;
    SQL = Texto(l);
}

void TClassConsulta_Acabamento::ConsultaAlt_AcabamentosDeItem(QString& SQL, const TArrayParametros& Parametros,
                                                              const QString&)
{
    const QString erro = QStringLiteral(
        "A consulta alternativa de acabamentos \"ConsultaAlt_AcabamentosDeItem\" deve receber cinco paramentro\r"
        "Parametros = [CodigoDoItem, CodigoDaVariacao, CodigoDaCor, DiferenciarPorVariacao, DiferenciarPorCor]\r\r"
        "Detalhes sobre o erro: ");
    // Every parameter is checked before any SQL is built; a wrong count or a failed conversion
    // throws with the usage text above as prefix.
    ExigirQuantidade(Parametros, 5, erro);
    const int item = Inteiro(Parametros, 0, erro);
    const int variacao = Inteiro(Parametros, 1, erro);
    const int cor = Inteiro(Parametros, 2, erro);
    const bool porVariacao = Booleano(Parametros, 3, erro);
    const bool porCor = Booleano(Parametros, 4, erro);
    const QString inativo = QString::number(StatusInativo());
    // Distinct because a finish appears once per detail row of the item that uses it.
    QStringList l{QStringLiteral("select distinct")};
    Colunas(l, {"ACABAMENTO.CODIGO_ACABAMENTO", "ACABAMENTO.DESCRICAO_ACABAMENTO", "ACABAMENTO.ABREVIATURA_ACABAMENTO"});
    l << QStringLiteral("from ACABAMENTO")
      << QStringLiteral("  left join ITEM_DETALHE on (ACABAMENTO.CODIGO_ACABAMENTO = "
                        "ITEM_DETALHE.ACABAMENTO_ITEM_DETALHE)")
      << QStringLiteral("where") << QStringLiteral("  ITEM_DETALHE.ITEM_ITEM_DETALHE = ") + QString::number(item)
      << QStringLiteral("  and ITEM_DETALHE.STATUS_ITEM_DETALHE <> ") + inativo
      << QStringLiteral("  and ACABAMENTO.STATUS_ACABAMENTO <> ") + inativo;
    // For [12, 3, 7, true, false] only VARIACAO_ITEM_DETALHE = 3 is added; the colour 7 is still
    // read and must convert to an integer.
    if (porVariacao)
        l << QStringLiteral("  and ITEM_DETALHE.VARIACAO_ITEM_DETALHE = ") + QString::number(variacao);
    if (porCor)
        l << QStringLiteral("  and ITEM_DETALHE.COR_ITEM_DETALHE = ") + QString::number(cor);
    SQL = Texto(l);
}
