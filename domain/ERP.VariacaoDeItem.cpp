/*
 * Implements copying and the property table for an item variation. Assign pushes each of its
 * thirteen fields into another TVariacaoDeItem through that object's setters. The table exposes
 * the same thirteen fields on top of the base class table: a code, three texts, a boolean flag and
 * eight numeric measures.
 */
#include "ERP.VariacaoDeItem.h"

void TVariacaoDeItem::Assign(TClasseBase* AObj) const
{
    auto* target = AssignTarget<TVariacaoDeItem>(AObj);
    // Area, Volume and Peso are copied as stored values, not recomputed from the dimensions here,
    // so the target ends with exactly the source's figures.
    target->SetCodigo(FCodigo);
    target->SetDescricao(FDescricao);
    target->SetAbreviatura(FAbreviatura);
    target->SetUnidadeDeMedida(FUnidadeDeMedida);
    target->SetIndicaDimensao(FIndicaDimensao);
    target->SetComprimento(FComprimento);
    target->SetLargura(FLargura);
    target->SetAltura(FAltura);
    target->SetArea(FArea);
    target->SetVolume(FVolume);
    target->SetDensidade(FDensidade);
    target->SetPeso(FPeso);
    target->SetQuantidade(FQuantidade);
}

const TPropertyTable& TVariacaoDeItem::TabelaDePropriedades()
{
    using T = TVariacaoDeItem;
    static const TPropertyTable table = TPropertyTableBuilder<T>(&TClasseBase::TabelaDePropriedades())
                                            .Integer("Codigo", &T::Codigo, &T::SetCodigo)
                                            .Text("Descricao", &T::Descricao, &T::SetDescricao)
                                            .Text("Abreviatura", &T::Abreviatura, &T::SetAbreviatura)
                                            .Text("UnidadeDeMedida", &T::UnidadeDeMedida, &T::SetUnidadeDeMedida)
                                            .Boolean("IndicaDimensao", &T::IndicaDimensao, &T::SetIndicaDimensao)
                                            .Money("Comprimento", &T::Comprimento, &T::SetComprimento)
                                            .Money("Largura", &T::Largura, &T::SetLargura)
                                            .Money("Altura", &T::Altura, &T::SetAltura)
                                            .Money("Area", &T::Area, &T::SetArea)
                                            .Money("Volume", &T::Volume, &T::SetVolume)
                                            .Money("Densidade", &T::Densidade, &T::SetDensidade)
                                            .Money("Peso", &T::Peso, &T::SetPeso)
                                            .Money("Quantidade", &T::Quantidade, &T::SetQuantidade)
                                            .Build();
    return table;
}
