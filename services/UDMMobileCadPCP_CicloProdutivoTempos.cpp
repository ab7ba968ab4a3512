/*
 * Computes cycle spans as day fractions, adding one day when the end comes before the start; the
 * elapsed-time counter first cuts both times of day to whole seconds.
 */
#include "UDMMobileCadPCP_CicloProdutivoTempos.h"

#include <cmath>

namespace {

TDateTime SegundosInteiros(TDateTime valor)
{
    return std::floor(double(TimeOf(valor)) * SecsPerDay + 1e-6) / SecsPerDay;
}

} // namespace

TDateTime TTemposDoCiclo::Duracao(TDateTime Inicio, TDateTime Fim)
{
    const double d = double(Fim) - double(Inicio);
    // For example, a start of 0.9 (21:36) and an end of 0.1 (02:24) give -0.8, which becomes 0.2
    // (4h48).
    return d < 0 ? d + 1.0 : d;
}

TDateTime TTemposDoCiclo::PosicaoNoCiclo(TDateTime Hora, TDateTime InicioDoCiclo)
{
    return Duracao(InicioDoCiclo, Hora);
}

TDateTime TTemposDoCiclo::TempoDecorrido(TDateTime Referencia, TDateTime Agora)
{
    return Duracao(SegundosInteiros(Referencia), SegundosInteiros(Agora));
}
