/*
 * Copies a TMotivo's Codigo and Descricao into another TMotivo, and builds its table by adding
 * those two names to the base table.
 */
#include "ERP.Motivo.h"

void TMotivo::Assign(TClasseBase* AObj) const
{
    auto* target = AssignTarget<TMotivo>(AObj);
    target->SetCodigo(FCodigo);
    target->SetDescricao(FDescricao);
}

const TPropertyTable& TMotivo::TabelaDePropriedades()
{
    using T = TMotivo;
    static const TPropertyTable table = TPropertyTableBuilder<T>(&TClasseBase::TabelaDePropriedades())
                                            .Integer("Codigo", &T::Codigo, &T::SetCodigo)
                                            .Text("Descricao", &T::Descricao, &T::SetDescricao)
                                            .Build();
    return table;
}
