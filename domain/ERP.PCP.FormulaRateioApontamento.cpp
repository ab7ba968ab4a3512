/*
 * Implements the apportionment formula's setters, each of which stores its value and then
 * announces the property name through Notify. Assign copies code, description and notes into
 * another formula through those setters, so the target raises the same notices.
 */
#include "ERP.PCP.FormulaRateioApontamento.h"

void TFormulaRateioApontamento::SetCodigo(int32_t Value)
{
    FCodigo = Value;
    Notify(QStringLiteral("Codigo"));
}

void TFormulaRateioApontamento::SetDescricao(const QString& Value)
{
    FDescricao = Value;
    Notify(QStringLiteral("Descricao"));
}

void TFormulaRateioApontamento::SetObservacoes(const QString& Value)
{
    FObservacoes = Value;
    Notify(QStringLiteral("Observacoes"));
}

void TFormulaRateioApontamento::Assign(TClasseBase* AObj) const
{
    auto* target = AssignTarget<TFormulaRateioApontamento>(AObj);
    target->SetCodigo(FCodigo);
    target->SetDescricao(FDescricao);
    target->SetObservacoes(FObservacoes);
}

const TPropertyTable& TFormulaRateioApontamento::TabelaDePropriedades()
{
    using T = TFormulaRateioApontamento;
    // TipoFormula is registered with a getter only, so it is listed but cannot be written through
    // the table; it has no field, and Assign does not copy it.
    static const TPropertyTable table = TPropertyTableBuilder<T>(&TClasseBase::TabelaDePropriedades())
                                            .Integer("Codigo", &T::Codigo, &T::SetCodigo)
                                            .Text("Descricao", &T::Descricao, &T::SetDescricao)
                                            .Text("Observacoes", &T::Observacoes, &T::SetObservacoes)
                                            .Integer("TipoFormula", &T::TipoFormula)
                                            .Build();
    return table;
}
