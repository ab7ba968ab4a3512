#pragma once

#include "DateTime.h"

#include <QString>

class TFuncoesData
{
public:
    // A time span in days as [-]H..H:MM:SS[,zzz]; spans over a day are not wrapped (1.5 -> 36:00:00).
    [[nodiscard]] static QString DateTimeParaHMS(TDateTime dtValor, bool ExibirMilisegundos = false);
};
