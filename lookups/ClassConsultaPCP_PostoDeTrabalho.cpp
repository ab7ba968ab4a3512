/*
 * Builds the work station lookup. It maps the description and code to text and detail, and filters
 * over both through FiltroPadrao. Its parameterless select brings each station's sector, status
 * and responsible person.
 */
#include "ClassConsultaPCP_PostoDeTrabalho.h"

using namespace TConsultaSQL;

TClassConsultaPCP_PostoDeTrabalho::TClassConsultaPCP_PostoDeTrabalho()
{
    Configurar(QStringLiteral("Consulta de postos de trabalho"),
               QStringLiteral("Selecione um posto de trabalho da lista"));
}

void TClassConsultaPCP_PostoDeTrabalho::ConfigurarMapeamentos()
{
    AdicionarMapeamento(QStringLiteral("DESCRICAO_POSTOTRAB"), QStringLiteral("text"));
    AdicionarMapeamento(QStringLiteral("CODIGO_POSTOTRAB"), QStringLiteral("detail"));
}

QString TClassConsultaPCP_PostoDeTrabalho::CampoIndice() const
{
    // Unlike the other lookups here, the index field is the description rather than the code.
    return QStringLiteral("DESCRICAO_POSTOTRAB");
}

QString TClassConsultaPCP_PostoDeTrabalho::MontarFiltro(const QString& Texto) const
{
    return FiltroPadrao(Texto, QStringLiteral("CODIGO_POSTOTRAB"), QStringLiteral("DESCRICAO_POSTOTRAB"));
}

void TClassConsultaPCP_PostoDeTrabalho::MontarConsultaPadrao(QString& SQL, const TArrayParametros& Parametros,
                                                             const QString& Condicionais) const
{
    // Any parameter makes this throw.
    if (!Parametros.isEmpty())
        throw Exception(QStringLiteral("A consulta padrão de postos de trabalho não deve receber nenhum parametro "
                                       "para montagem da SQL \rParamentros = []"));
    QStringList l{QStringLiteral("select")};
    Colunas(l, {"PCP_POSTO_DE_TRABALHO.CODIGO_POSTOTRAB", "PCP_POSTO_DE_TRABALHO.DESCRICAO_POSTOTRAB",
                "PCP_POSTO_DE_TRABALHO.SETOR_POSTOTRAB", "SETOR.DESCRICAO_SETOR", "SETOR.STATUS_SETOR",
                "PCP_POSTO_DE_TRABALHO.RESPONSAVEL_POSTOTRAB", "PESSOA.RAZAOSOCIAL_PESSOA",
                "PCP_POSTO_DE_TRABALHO.STATUS_POSTOTRAB", "STATUS.DESCRICAO_STATUS"});
    // The left joins keep a station whose sector, status or responsible person is missing, with
    // those columns null.
    l << QStringLiteral("from PCP_POSTO_DE_TRABALHO")
      << QStringLiteral("left join SETOR  on (SETOR.CODIGO_SETOR   = PCP_POSTO_DE_TRABALHO.SETOR_POSTOTRAB)")
      << QStringLiteral("left join STATUS on (STATUS.CODIGO_STATUS = PCP_POSTO_DE_TRABALHO.STATUS_POSTOTRAB)")
      << QStringLiteral("left join PESSOA on (PESSOA.CODIGO_PESSOA = PCP_POSTO_DE_TRABALHO.RESPONSAVEL_POSTOTRAB)");
    // The caller's conditions form the whole where clause; with none, every station is listed.
    if (!Condicionais.isEmpty())
        l << QStringLiteral("where") << Condicionais;
    SQL = Texto(l);
}
