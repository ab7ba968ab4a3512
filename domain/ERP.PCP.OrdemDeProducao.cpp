/*
 * Implements the production order. Its setters store and then notify. Assign copies the six plain
 * fields through those setters, and copies the batch link only when the source has one. ToString
 * falls back to the bare code when there is no description. The property table exposes the batch
 * as a read-only Object entry next to the writable fields.
 */
#include "ERP.PCP.OrdemDeProducao.h"

void TOrdemDeProducao::SetCodigo(int32_t Value)
{
    FCodigo = Value;
    Notify(QStringLiteral("Codigo"));
}

void TOrdemDeProducao::SetDescricao(const QString& Value)
{
    FDescricao = Value;
    Notify(QStringLiteral("Descricao"));
}

void TOrdemDeProducao::SetPrevisaoInicio(TDateTime Value)
{
    FPrevisaoInicio = Value;
    Notify(QStringLiteral("PrevisaoInicio"));
}

void TOrdemDeProducao::SetPrevisaoFinal(TDateTime Value)
{
    FPrevisaoFinal = Value;
    // Announced with this spelling; observers that follow it rely on it.
    Notify(QStringLiteral("Previsaofinal"));
}

void TOrdemDeProducao::SetDataInicio(TDateTime Value)
{
    FDataInicio = Value;
    Notify(QStringLiteral("DataInicio"));
}

void TOrdemDeProducao::SetTurno(int32_t Value)
{
    FTurno = Value;
    Notify(QStringLiteral("Turno"));
}

void TOrdemDeProducao::Assign(TClasseBase* AObj) const
{
    auto* target = AssignTarget<TOrdemDeProducao>(AObj);
    target->SetCodigo(FCodigo);
    target->SetDescricao(FDescricao);
    target->SetPrevisaoInicio(FPrevisaoInicio);
    target->SetPrevisaoFinal(FPrevisaoFinal);
    target->SetDataInicio(FDataInicio);
    target->SetTurno(FTurno);
    // A source without a batch leaves the target's batch as it was rather than clearing it.
    if (FLote.Existe())
        FLote.Get()->Assign(target->Lote());
}

QString TOrdemDeProducao::ToString() const
{
    // isEmpty is true for both null and empty strings, so with code 42 and no description this
    // returns "42".
    if (FDescricao.isEmpty())
        return QString::number(FCodigo);
    return TextoCodigoDescricao(FCodigo, FDescricao);
}

const TPropertyTable& TOrdemDeProducao::TabelaDePropriedades()
{
    using T = TOrdemDeProducao;
    // All writable fields use the setters above, so writes through the table also raise notices,
    // including the Previsaofinal spelling.
    static const TPropertyTable table = TPropertyTableBuilder<T>(&TClasseBase::TabelaDePropriedades())
                                            .Integer("Codigo", &T::Codigo, &T::SetCodigo)
                                            .Text("Descricao", &T::Descricao, &T::SetDescricao)
                                            .Date("PrevisaoInicio", &T::PrevisaoInicio, &T::SetPrevisaoInicio)
                                            .Date("PrevisaoFinal", &T::PrevisaoFinal, &T::SetPrevisaoFinal)
                                            .Date("DataInicio", &T::DataInicio, &T::SetDataInicio)
                                            .Integer("Turno", &T::Turno, &T::SetTurno)
                                            .Object("Lote", &T::Lote)
                                            .Build();
    return table;
}
