#pragma once

#include <DateTime.h>

// The times of a cycle are times of day, and a cycle may cross midnight once (a night shift): a time
// earlier than the one it follows belongs to the next day. Everything here is in day fractions.
class TTemposDoCiclo
{
public:
    // The longest a cycle may last: 24 hours.
    static constexpr double DuracaoMaxima = 1.0;

    // End minus start; an end earlier than the start is on the next day, so the result is in [0, 1).
    [[nodiscard]] static TDateTime Duracao(TDateTime Inicio, TDateTime Fim);
    // How long after the cycle's start a time of day falls, in [0, 1): a time earlier than the start
    // is after midnight.
    [[nodiscard]] static TDateTime PosicaoNoCiclo(TDateTime Hora, TDateTime InicioDoCiclo);
    // The elapsed-time counter: from the reference time of day to the current one, both cut to whole
    // seconds; it wraps at 24 hours since dates play no part.
    [[nodiscard]] static TDateTime TempoDecorrido(TDateTime Referencia, TDateTime Agora);
};
