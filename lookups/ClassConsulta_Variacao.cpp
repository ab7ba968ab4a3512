/*
 * Builds the SQL text of variation lookups. The default lists every variation with its group,
 * status and associated raw material. The static ConsultaAlt_VariacoesDeItem lists only the active
 * variations used by one item's active detail rows. Each checks its parameter count and throws
 * when it is wrong.
 */
#include "ClassConsulta_Variacao.h"

using namespace TConsultaSQL;

TClassConsulta_Variacao::TClassConsulta_Variacao()
{
    Configurar(QStringLiteral("Consulta de Variações"), QStringLiteral("Selecione uma variação da lista"));
}

void TClassConsulta_Variacao::ConfigurarMapeamentos()
{
    AdicionarMapeamento(QStringLiteral("DESCRICAO_VARIACAO"), QStringLiteral("text"));
    AdicionarMapeamento(QStringLiteral("CODIGO_VARIACAO"), QStringLiteral("detail"));
}

QString TClassConsulta_Variacao::CampoIndice() const
{
    return QStringLiteral("CODIGO_VARIACAO");
}

QString TClassConsulta_Variacao::MontarFiltro(const QString& Texto) const
{
    return FiltroPadrao(Texto, QStringLiteral("CODIGO_VARIACAO"), QStringLiteral("DESCRICAO_VARIACAO"));
}

void TClassConsulta_Variacao::MontarConsultaPadrao(QString& SQL, const TArrayParametros& Parametros,
                                                   const QString& Condicionais) const
{
    // The default accepts no parameters, so conditions alone narrow it.
    if (!Parametros.isEmpty())
        throw Exception(QStringLiteral("A consulta padrão de variações não deve receber nenhum parâmetro"));
    QStringList l{QStringLiteral("select")};
    Colunas(l, {"VARIACAO.CODIGO_VARIACAO", "VARIACAO.DESCRICAO_VARIACAO", "VARIACAO.ABREVIATURA_VARIACAO",
                "GRUPO.DESCRICAO_GRUPO", "VARIACAO.STATUS_VARIACAO", "STATUS.DESCRICAO_STATUS",
                "VARIACAO.MATPRIMAASSOCIADA_VARIACAO", "ITEM.DESCRICAO_ITEM", "VARIACAO.INDICADIMENSAO_VARIACAO",
                "VARIACAO.UNIDADEMEDIDA_VARIACAO", "VARIACAO.COMPRIMENTO_VARIACAO", "VARIACAO.LARGURA_VARIACAO",
                "VARIACAO.ALTURA_VARIACAO", "VARIACAO.AREAM2_VARIACAO", "VARIACAO.VOLUMEM3_VARIACAO",
                "VARIACAO.DENSIDADE_VARIACAO", "VARIACAO.PESO_VARIACAO", "VARIACAO.QUANTIDADE_VARIACAO"});
    l << QStringLiteral("from VARIACAO")
      << QStringLiteral("left join STATUS on (STATUS.CODIGO_STATUS = VARIACAO.STATUS_VARIACAO)")
      << QStringLiteral("left join GRUPO  on (GRUPO.CODIGO_GRUPO   = VARIACAO.GRUPO_VARIACAO)")
      << QStringLiteral("left join ITEM   on (ITEM.CODIGO_ITEM     = VARIACAO.MATPRIMAASSOCIADA_VARIACAO)");
    // With no fixed filter, non-empty conditions become the whole where clause, indented by two
    // spaces.
    if (!Condicionais.isEmpty())
        l << QStringLiteral("where") << QStringLiteral("  ") + Condicionais;
    SQL = Texto(l);
}

void TClassConsulta_Variacao::ConsultaAlt_VariacoesDeItem(QString& SQL, const TArrayParametros& Parametros,
                                                          const QString&)
{
    const QString erro = QStringLiteral("A consulta alternativa de varições \"ConsultaAlt_VariacoesDeItem\" deve "
                                        "receber um paramentro\rParametros = [CodigoDoItem]\r\rDetalhes sobre o erro: ");
    // Conditions are ignored, and exactly one parameter, the item code, is required. The same
    // message covers a wrong count and a value that isn't an integer.
    ExigirQuantidade(Parametros, 1, erro);
    const int item = Inteiro(Parametros, 0, erro);
    // Computed once and used for both status filters.
    const QString inativo = QString::number(StatusInativo());
    // distinct, because several ITEM_DETALHE rows can point at the same variation.
    QStringList l{QStringLiteral("select distinct")};
    Colunas(l, {"VARIACAO.CODIGO_VARIACAO", "VARIACAO.DESCRICAO_VARIACAO", "VARIACAO.ABREVIATURA_VARIACAO"});
    l << QStringLiteral("from VARIACAO")
      << QStringLiteral("  left join ITEM_DETALHE on (VARIACAO.CODIGO_VARIACAO = ITEM_DETALHE.VARIACAO_ITEM_DETALHE)")
      << QStringLiteral("where") << QStringLiteral("  ITEM_DETALHE.ITEM_ITEM_DETALHE = ") + QString::number(item)
      << QStringLiteral("  and ITEM_DETALHE.STATUS_ITEM_DETALHE <> ") + inativo
      << QStringLiteral("  and VARIACAO.STATUS_VARIACAO <> ") + inativo;
    SQL = Texto(l);
}
