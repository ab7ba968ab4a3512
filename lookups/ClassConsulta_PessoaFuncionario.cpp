/*
 * Builds the lookup of persons flagged as employees. The constructor sets the screen texts, and
 * the mapping and index methods name result columns for the list and the search.
 * MontarConsultaPadrao produces the SQL from at most one status parameter plus the caller's
 * conditions. The index, filter and mapping field names must match the column aliases in the
 * select, or the list and search cannot find their columns.
 */
#include "ClassConsulta_PessoaFuncionario.h"

using namespace TConsultaSQL;

TClassConsulta_PessoaFuncionario::TClassConsulta_PessoaFuncionario()
{
    Configurar(QStringLiteral("Consulta de Funcionários"), QStringLiteral("Selecione um funcionário da lista"));
}

void TClassConsulta_PessoaFuncionario::ConfigurarMapeamentos()
{
    AdicionarMapeamento(QStringLiteral("RAZAOSOCIAL_PESSOA"), QStringLiteral("text"));
    // PESSOA_PESSOA_FUNC is the alias the select gives PESSOA.CODIGO_PESSOA, so the detail shown
    // is the person code.
    AdicionarMapeamento(QStringLiteral("PESSOA_PESSOA_FUNC"), QStringLiteral("detail"));
}

QString TClassConsulta_PessoaFuncionario::CampoIndice() const
{
    return QStringLiteral("PESSOA_PESSOA_FUNC");
}

QString TClassConsulta_PessoaFuncionario::MontarFiltro(const QString& Texto) const
{
    return FiltroPadrao(Texto, QStringLiteral("PESSOA_PESSOA_FUNC"), QStringLiteral("RAZAOSOCIAL_PESSOA"));
}

void TClassConsulta_PessoaFuncionario::MontarConsultaPadrao(QString& SQL, const TArrayParametros& Parametros,
                                                            const QString& Condicionais) const
{
    // Zero parameters lists employees of any status, one is compared to PESSOA.STATUS_PESSOA, and
    // two or more throw before any SQL is built.
    if (Parametros.size() > 1)
        throw Exception(QStringLiteral("A consulta padrão de funcionários deve receber no máximo um parametro "
                                       "informando o status desejado - [STATUS_PESSOA] ou []  "));
    QStringList l{QStringLiteral("select ")};
    Colunas(l, {"PESSOA.CODIGO_PESSOA PESSOA_PESSOA_FUNC", "PESSOA.RAZAOSOCIAL_PESSOA", "PESSOA_FISICA.CPF_PESSOA_FIS",
                "PESSOA_FUNCIONARIO.PIS_PESSOA_FUNC", "PESSOA.STATUS_PESSOA", "STATUS.DESCRICAO_STATUS"});
    l << QStringLiteral("from PESSOA ")
      << QStringLiteral("  left join PESSOA_FISICA       on (PESSOA_FISICA.PESSOA_PESSOA_FIS       = "
                        "PESSOA.CODIGO_PESSOA)")
      << QStringLiteral("  left join PESSOA_FUNCIONARIO  on (PESSOA_FUNCIONARIO.PESSOA_PESSOA_FUNC = "
                        "PESSOA_FISICA.PESSOA_PESSOA_FIS)")
      << QStringLiteral("  left join STATUS              on (STATUS.CODIGO_STATUS                  = "
                        "PESSOA.STATUS_PESSOA)")
      << QStringLiteral("where") << QStringLiteral("  PESSOA.FUNCIONARIO_PESSOA = 'S'");
    // Conditions are joined with "and" because the where clause already holds the employee flag.
    if (!Condicionais.isEmpty())
        l << QStringLiteral("  and ") + Condicionais;
    // Parametros [3] adds "and PESSOA.STATUS_PESSOA = 3".
    if (Parametros.size() == 1)
        l << QStringLiteral("  and PESSOA.STATUS_PESSOA = ") + Parametros.at(0).ToString();
    SQL = Texto(l);
}
