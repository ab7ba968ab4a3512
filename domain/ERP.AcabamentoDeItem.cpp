/*
 * Copies a finish's code, description and abbreviation into another TAcabamentoDeItem through its
 * setters. It also exposes those three fields by name, in a property table that extends the base
 * class's table.
 */
#include "ERP.AcabamentoDeItem.h"

void TAcabamentoDeItem::Assign(TClasseBase* AObj) const
{
    auto* target = AssignTarget<TAcabamentoDeItem>(AObj);
    target->SetCodigo(FCodigo);
    target->SetDescricao(FDescricao);
    target->SetAbreviatura(FAbreviatura);
}

const TPropertyTable& TAcabamentoDeItem::TabelaDePropriedades()
{
    using T = TAcabamentoDeItem;
    // Built once, on the first call, starting from the base table.
    static const TPropertyTable table = TPropertyTableBuilder<T>(&TClasseBase::TabelaDePropriedades())
                                            .Integer("Codigo", &T::Codigo, &T::SetCodigo)
                                            .Text("Descricao", &T::Descricao, &T::SetDescricao)
                                            .Text("Abreviatura", &T::Abreviatura, &T::SetAbreviatura)
                                            .Build();
    return table;
}
