/*
 * Copies a TItem, its Variacao, Cor and Acabamento sub-objects included, and builds its name-based
 * property table on top of the base table.
 */
#include "ERP.Item.h"

void TItem::Assign(TClasseBase* AObj) const
{
    // These scalar setters notify no one, so copying into an item that screens observe does not
    // refresh them.
    auto* target = AssignTarget<TItem>(AObj);
    target->SetCodigo(FCodigo);
    target->SetDescricao(FDescricao);
    target->SetReferencia(Freferencia);
    target->SetDifVariacao(FDifVariacao);
    target->SetDifCor(FDifCor);
    target->SetDifAcabamento(FDifAcabamento);
    // Each sub-object is copied only if the source created it. Copying goes through the target's
    // getter, which creates the target's sub-object on demand.
    if (FVariacao.Existe())
        FVariacao.Get()->Assign(target->Variacao());
    if (FCor.Existe())
        FCor.Get()->Assign(target->Cor());
    if (FAcabamento.Existe())
        FAcabamento.Get()->Assign(target->Acabamento());
}

const TPropertyTable& TItem::TabelaDePropriedades()
{
    using T = TItem;
    static const TPropertyTable table = TPropertyTableBuilder<T>(&TClasseBase::TabelaDePropriedades())
                                            .Integer("Codigo", &T::Codigo, &T::SetCodigo)
                                            .Text("Descricao", &T::Descricao, &T::SetDescricao)
                                            .Text("referencia", &T::referencia, &T::SetReferencia)
                                            .Boolean("DifVariacao", &T::DifVariacao, &T::SetDifVariacao)
                                            .Boolean("DifCor", &T::DifCor, &T::SetDifCor)
                                            .Boolean("DifAcabamento", &T::DifAcabamento, &T::SetDifAcabamento)
                                            .Object("Variacao", &T::Variacao)
                                            .Object("Cor", &T::Cor)
                                            .Object("Acabamento", &T::Acabamento)
                                            .Build();
    return table;
}
