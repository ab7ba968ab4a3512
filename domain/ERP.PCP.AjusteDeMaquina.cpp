/*
 * Copies a TAjusteDeMaquina: its TApontamento part first, then Fluxo, Previsto and three
 * sub-objects. Also builds a property table that extends TApontamento's.
 */
#include "ERP.PCP.AjusteDeMaquina.h"

void TAjusteDeMaquina::Assign(TClasseBase* AObj) const
{
    auto* target = AssignTarget<TAjusteDeMaquina>(AObj);
    TApontamento::Assign(target);
    target->SetFluxo(FFluxo);
    target->SetPrevisto(FPrevisto);
    // Sub-objects the source never created are skipped, and the target's ones stay untouched.
    if (FSetorDeFluxoNormal.Existe())
        FSetorDeFluxoNormal.Get()->Assign(target->SetorDeFluxoNormal());
    if (FItem.Existe())
        FItem.Get()->Assign(target->Item());
    if (FMotivo.Existe())
        FMotivo.Get()->Assign(target->Motivo());
}

const TPropertyTable& TAjusteDeMaquina::TabelaDePropriedades()
{
    using T = TAjusteDeMaquina;
    static const TPropertyTable table = TPropertyTableBuilder<T>(&TApontamento::TabelaDePropriedades())
                                            .Enumeration("Fluxo", &T::Fluxo, &T::SetFluxo)
                                            .Boolean("Previsto", &T::Previsto, &T::SetPrevisto)
                                            .Object("SetorDeFluxoNormal", &T::SetorDeFluxoNormal)
                                            .Object("Item", &T::Item)
                                            .Object("Motivo", &T::Motivo)
                                            .Build();
    return table;
}
