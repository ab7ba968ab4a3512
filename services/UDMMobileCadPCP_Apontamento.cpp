/*
 * Sends the apontamento questions to a server that can be replaced. A function-local static holds
 * whatever server SetServidor installs, and each question reads it through Servidor(), falling
 * back to the session's server while none is set. Two questions call server methods by name; the
 * third builds its SQL text with the session's inactive status code and runs it as a reader.
 */
#include "UDMMobileCadPCP_Apontamento.h"

#include <QStringList>

namespace {

std::shared_ptr<IServidorCiclo>& ServidorAtual()
{
    // Empty until SetServidor is called; passing null brings back the session fallback.
    static std::shared_ptr<IServidorCiclo> servidor;
    return servidor;
}

} // namespace

void TDMMobileCadPCP_Apontamento::SetServidor(std::shared_ptr<IServidorCiclo> servidor)
{
    ServidorAtual() = std::move(servidor);
}

std::shared_ptr<IServidorCiclo> TDMMobileCadPCP_Apontamento::Servidor()
{
    return ServidorAtual() ? ServidorAtual() : ServidorDaSecao();
}

Variant TDMMobileCadPCP_Apontamento::BuscarPecasPrevistasParaSetor(int32_t codSetor, int32_t codOP, int32_t codLote)
{
    // The fourth argument is always false here; the alternative variant sends only three.
    return Servidor()->ExecuteMethods(QStringLiteral("TSMCadPCP_OrdemProducaoPecaSetor.GetPecasPrevistasParaSetor"),
                                      {Variant(codSetor), Variant(codOP), Variant(codLote), Variant(false)});
}

Variant TDMMobileCadPCP_Apontamento::BuscarPecasPrevistasAlternativasParaSetor(int32_t codSetor, int32_t codOP,
                                                                               int32_t codLote)
{
    return Servidor()->ExecuteMethods(
        QStringLiteral("TSMCadPCP_OrdemProducaoPecaSetor.GetPecasPrevistasAlternativasParaSetor"),
        {Variant(codSetor), Variant(codOP), Variant(codLote)});
}

QString TDMMobileCadPCP_Apontamento::SQLSetoresFluxoNormalDeItem(int32_t codItem, int32_t codSetorAlternativo,
                                                                 int32_t statusInativo)
{
    // The numbers are written into the text rather than bound as parameters, and the lines are
    // joined with newlines.
    return QStringList{
        QStringLiteral("select distinct"),
        QStringLiteral("  SETOR.CODIGO_SETOR,"),
        QStringLiteral("  SETOR.DESCRICAO_SETOR"),
        QStringLiteral("from ITEM_SETOR"),
        QStringLiteral("  left join ITEM_SETOR_ALTERNATIVO on (ITEM_SETOR.AUTOINC_ITEM_SETOR = "
                       "ITEM_SETOR_ALTERNATIVO.PRINCIPAL_ITEM_SETOR_ALT)"),
        QStringLiteral("  left join SETOR on (ITEM_SETOR.SETOR_ITEM_SETOR = SETOR.CODIGO_SETOR)"),
        QStringLiteral("where"),
        QStringLiteral("  ITEM_SETOR.ITEM_ITEM_SETOR = ") + QString::number(codItem),
        QStringLiteral("  and ITEM_SETOR_ALTERNATIVO.SETOR_ITEM_SETOR_ALT = ") + QString::number(codSetorAlternativo),
        QStringLiteral("  and SETOR.STATUS_SETOR <> ") + QString::number(statusInativo),
    }
        .join(QLatin1Char('\n'));
}

Variant TDMMobileCadPCP_Apontamento::BuscarSetoresFluxoNormalDeItem(int32_t codItem, int32_t codSetorAlternativo)
{
    // Fetched once, so the status code and the query come from the same server.
    const auto servidor = Servidor();
    return servidor->ExecuteReader(SQLSetoresFluxoNormalDeItem(codItem, codSetorAlternativo, servidor->StatusInativo()));
}
