#include "ClassFuncoesData.h"

#include <cmath>

QString TFuncoesData::DateTimeParaHMS(TDateTime dtValor, bool ExibirMilisegundos)
{
    const double v = dtValor.Value();
    // The span is rounded to the millisecond as a whole, so a value a hair under a full hour
    // reads as that hour (the same rounding the time decoding applies).
    const auto total = int64_t(std::llround(std::fabs(v) * MSecsPerDay));
    const int64_t hours = total / 3600000;
    const int64_t minutes = total / 60000 % 60;
    const int64_t seconds = total / 1000 % 60;
    const int64_t msec = total % 1000;
    QString out = v < 0 ? "-" : "";
    out += QString::number(hours).rightJustified(2, '0') + ':' + QString::number(minutes).rightJustified(2, '0') +
           ':' + QString::number(seconds).rightJustified(2, '0');
    if (ExibirMilisegundos)
        out += ',' + QString::number(msec).rightJustified(3, '0');
    return out;
}
