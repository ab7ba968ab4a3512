/*
 * Copies a TCorDeItem into another and builds its name-based property table; nested preparation
 * colors are copied by calling Assign again on each level.
 */
#include "ERP.CorDeItem.h"

void TCorDeItem::Assign(TClasseBase* AObj) const
{
    auto* target = AssignTarget<TCorDeItem>(AObj);
    target->SetCodigo(FCodigo);
    target->SetDescricao(FDescricao);
    target->SetAbreviatura(FAbreviatura);
    // Recursion stops at the first color whose preparation color was never created. When the
    // source has none, the target's own preparation color is left as it was.
    if (FCorDePreparacao.Existe())
        FCorDePreparacao.Get()->Assign(target->CorDePreparacao());
}

const TPropertyTable& TCorDeItem::TabelaDePropriedades()
{
    using T = TCorDeItem;
    // Built once, on the first call, from a copy of the base table.
    static const TPropertyTable table = TPropertyTableBuilder<T>(&TClasseBase::TabelaDePropriedades())
                                            .Integer("Codigo", &T::Codigo, &T::SetCodigo)
                                            .Text("Descricao", &T::Descricao, &T::SetDescricao)
                                            .Text("Abreviatura", &T::Abreviatura, &T::SetAbreviatura)
                                            .Object("CorDePreparacao", &T::CorDePreparacao)
                                            .Build();
    return table;
}
