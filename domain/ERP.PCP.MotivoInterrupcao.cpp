/*
 * Implements the interruption reason's copy and property table. Assign has TMotivo copy the shared
 * reason fields into the target before setting the interruption kind and the planned flag. The
 * table appends those two properties, as an enumeration and a boolean, to TMotivo's table, built
 * once on first use.
 */
#include "ERP.PCP.MotivoInterrupcao.h"

void TMotivoInterrupcao::Assign(TClasseBase* AObj) const
{
    auto* target = AssignTarget<TMotivoInterrupcao>(AObj);
    TMotivo::Assign(target);
    target->SetTipoInterrupcao(FTipoInterrupcao);
    target->SetInterrupcaoPrevista(FInterrupcaoPrevista);
}

const TPropertyTable& TMotivoInterrupcao::TabelaDePropriedades()
{
    using T = TMotivoInterrupcao;
    static const TPropertyTable table = TPropertyTableBuilder<T>(&TMotivo::TabelaDePropriedades())
                                            .Enumeration("TipoInterrupcao", &T::TipoInterrupcao, &T::SetTipoInterrupcao)
                                            .Boolean("InterrupcaoPrevista", &T::InterrupcaoPrevista, &T::SetInterrupcaoPrevista)
                                            .Build();
    return table;
}
