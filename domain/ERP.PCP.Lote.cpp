/*
 * Implements the batch record. Every setter stores its value and then calls Notify with the
 * property's name, with no checks or conversion, so dates keep their time part. Assign copies all
 * eleven fields into another TLote through those setters, so the target sends one notice per
 * field, in declaration order. The property table adds the same eleven properties on top of the
 * base class table, with TipoPeriodo registered as an enumeration.
 */
#include "ERP.PCP.Lote.h"

void TLote::SetCodigo(int32_t Value)
{
    FCodigo = Value;
    Notify(QStringLiteral("Codigo"));
}

void TLote::SetDescricao(const QString& Value)
{
    FDescricao = Value;
    Notify(QStringLiteral("Descricao"));
}

void TLote::SetReferencia(const QString& Value)
{
    FReferencia = Value;
    Notify(QStringLiteral("Referencia"));
}

// Unlike TCicloProdutivo's date setters, no truncation is applied here, so 45000.75 is stored as
// is.
void TLote::SetDataCriacao(TDateTime Value)
{
    FDataCriacao = Value;
    Notify(QStringLiteral("DataCriacao"));
}

void TLote::SetPrevisaoInicio(TDateTime Value)
{
    FPrevisaoInicio = Value;
    Notify(QStringLiteral("PrevisaoInicio"));
}

void TLote::SetPrevisaoFinal(TDateTime Value)
{
    FPrevisaoFinal = Value;
    Notify(QStringLiteral("PrevisaoFinal"));
}

void TLote::SetDataInicio(TDateTime Value)
{
    FDataInicio = Value;
    Notify(QStringLiteral("DataInicio"));
}

void TLote::SetDataFinal(TDateTime Value)
{
    FDataFinal = Value;
    Notify(QStringLiteral("DataFinal"));
}

void TLote::SetFechamento(TDateTime Value)
{
    FFechamento = Value;
    Notify(QStringLiteral("Fechamento"));
}

void TLote::SetTipoPeriodo(TTipoPeriodo Value)
{
    FTipoPeriodo = Value;
    Notify(QStringLiteral("TipoPeriodo"));
}

void TLote::SetObservacoes(const QString& Value)
{
    FObservacoes = Value;
    Notify(QStringLiteral("Observacoes"));
}

// Every field goes through its setter so the target's observers hear about each change; the
// setters do not compare old and new values, so eleven Notify calls happen on every Assign.
void TLote::Assign(TClasseBase* AObj) const
{
    auto* target = AssignTarget<TLote>(AObj);
    target->SetCodigo(FCodigo);
    target->SetDescricao(FDescricao);
    target->SetReferencia(FReferencia);
    target->SetDataCriacao(FDataCriacao);
    target->SetPrevisaoInicio(FPrevisaoInicio);
    target->SetPrevisaoFinal(FPrevisaoFinal);
    target->SetDataInicio(FDataInicio);
    target->SetDataFinal(FDataFinal);
    target->SetFechamento(FFechamento);
    target->SetTipoPeriodo(FTipoPeriodo);
    target->SetObservacoes(FObservacoes);
}

const TPropertyTable& TLote::TabelaDePropriedades()
{
    using T = TLote;
    // Built once as a function-local static; every entry has a setter, so every batch property can
    // be written through the table.
    static const TPropertyTable table = TPropertyTableBuilder<T>(&TClasseBase::TabelaDePropriedades())
                                            .Integer("Codigo", &T::Codigo, &T::SetCodigo)
                                            .Text("Descricao", &T::Descricao, &T::SetDescricao)
                                            .Text("Referencia", &T::Referencia, &T::SetReferencia)
                                            .Date("DataCriacao", &T::DataCriacao, &T::SetDataCriacao)
                                            .Date("PrevisaoInicio", &T::PrevisaoInicio, &T::SetPrevisaoInicio)
                                            .Date("PrevisaoFinal", &T::PrevisaoFinal, &T::SetPrevisaoFinal)
                                            .Date("DataInicio", &T::DataInicio, &T::SetDataInicio)
                                            .Date("DataFinal", &T::DataFinal, &T::SetDataFinal)
                                            .Date("Fechamento", &T::Fechamento, &T::SetFechamento)
                                            .Enumeration("TipoPeriodo", &T::TipoPeriodo, &T::SetTipoPeriodo)
                                            .Text("Observacoes", &T::Observacoes, &T::SetObservacoes)
                                            .Build();
    return table;
}
