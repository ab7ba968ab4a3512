/*
 * Defines the reason lookup, whose default builder lists only active reasons and can narrow them
 * to one reason type.
 */
#include "ClassConsulta_Motivo.h"

using namespace TConsultaSQL;

TClassConsulta_Motivo::TClassConsulta_Motivo()
{
    Configurar(QStringLiteral("Consulta de motivos"), QStringLiteral("Selecione um motivo da lista"));
}

void TClassConsulta_Motivo::ConfigurarMapeamentos()
{
    AdicionarMapeamento(QStringLiteral("DESCRICAO_MOTIVO"), QStringLiteral("text"));
    AdicionarMapeamento(QStringLiteral("CODIGO_MOTIVO"), QStringLiteral("detail"));
}

QString TClassConsulta_Motivo::CampoIndice() const
{
    return QStringLiteral("CODIGO_MOTIVO");
}

QString TClassConsulta_Motivo::MontarFiltro(const QString& Texto) const
{
    return FiltroPadrao(Texto, QStringLiteral("CODIGO_MOTIVO"), QStringLiteral("DESCRICAO_MOTIVO"));
}

void TClassConsulta_Motivo::MontarConsultaPadrao(QString& SQL, const TArrayParametros& Parametros,
                                                 const QString& Condicionais) const
{
    // Zero or one parameter is accepted; more throw before any SQL is built.
    if (Parametros.size() > 1)
        throw Exception(QStringLiteral("A consulta padrão de motivos deve receber no máximo um parametro informando "
                                       "o tipo de motivo desejado ( [TIPO_MOTIVO] ou [] ) "));
    QStringList l{QStringLiteral("select")};
    Colunas(l, {"MOTIVO.CODIGO_MOTIVO", "MOTIVO.DESCRICAO_MOTIVO", "MOTIVO.TIPOINTERRUPCAO_MOTIVO",
                "MOTIVO.INTERRUPCAOPREVISTA_MOTIVO"});
    // The where clause always has the status test, so the type and the caller's conditions are
    // added with and; conditions holding an or need their own parentheses to stay bound by it.
    l << QStringLiteral("from MOTIVO") << QStringLiteral("where")
      << QStringLiteral("  MOTIVO.STATUS_MOTIVO <> ") + QString::number(StatusInativo());
    // The type is pasted in its text form: [2] adds MOTIVO.TIPO_MOTIVO = 2.
    if (Parametros.size() == 1)
        l << QStringLiteral("  and MOTIVO.TIPO_MOTIVO = ") + Parametros.at(0).ToString();
    if (!Condicionais.isEmpty())
        l << QStringLiteral("  and ") + Condicionais;
    SQL = Texto(l);
}
