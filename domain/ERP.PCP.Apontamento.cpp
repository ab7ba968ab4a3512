/*
 * Copies a TApontamento's scalar fields and its OrdemDeProducao and Setor sub-objects, and builds
 * its table, in which Data, Inicio and Fim are of Date kind.
 */
#include "ERP.PCP.Apontamento.h"

void TApontamento::Assign(TClasseBase* AObj) const
{
    // TAjusteDeMaquina::Assign passes its already checked target here, so this cast succeeds for
    // it too.
    auto* target = AssignTarget<TApontamento>(AObj);
    target->SetCodigo(FCodigo);
    target->SetData(FData);
    target->SetObservacao(FObservacao);
    target->SetInicio(FInicio);
    target->SetFim(FFim);
    if (FOrdemDeProducao.Existe())
        FOrdemDeProducao.Get()->Assign(target->OrdemDeProducao());
    // Setor is a TCentroDeTrabalho, whose Assign notifies the target Setor's observers for each
    // copied field.
    if (FSetor.Existe())
        FSetor.Get()->Assign(target->Setor());
}

const TPropertyTable& TApontamento::TabelaDePropriedades()
{
    using T = TApontamento;
    static const TPropertyTable table = TPropertyTableBuilder<T>(&TClasseBase::TabelaDePropriedades())
                                            .Integer("Codigo", &T::Codigo, &T::SetCodigo)
                                            .Date("Data", &T::Data, &T::SetData)
                                            .Text("Observacao", &T::Observacao, &T::SetObservacao)
                                            .Date("Inicio", &T::Inicio, &T::SetInicio)
                                            .Date("Fim", &T::Fim, &T::SetFim)
                                            .Object("OrdemDeProducao", &T::OrdemDeProducao)
                                            .Object("Setor", &T::Setor)
                                            .Build();
    return table;
}
