/*
 * Implements a machine-adjustment reason that extends TMotivo with an interruption kind and a
 * planned flag. Assign lets TMotivo copy its part first, then copies the two extra fields, and the
 * property table adds them to TMotivo's table.
 */
#include "ERP.PCP.MotivoAjusteDeMaquina.h"

void TMotivoAjusteDeMaquina::Assign(TClasseBase* AObj) const
{
    auto* target = AssignTarget<TMotivoAjusteDeMaquina>(AObj);
    TMotivo::Assign(target);
    target->SetTipoInterrupcao(FTipoInterrupcao);
    target->SetInterrupcaoPrevista(FInterrupcaoPrevista);
}

const TPropertyTable& TMotivoAjusteDeMaquina::TabelaDePropriedades()
{
    using T = TMotivoAjusteDeMaquina;
    static const TPropertyTable table = TPropertyTableBuilder<T>(&TMotivo::TabelaDePropriedades())
                                            .Enumeration("TipoInterrupcao", &T::TipoInterrupcao, &T::SetTipoInterrupcao)
                                            .Boolean("InterrupcaoPrevista", &T::InterrupcaoPrevista, &T::SetInterrupcaoPrevista)
                                            .Build();
    return table;
}
