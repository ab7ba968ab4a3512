#pragma once

#include "DateTime.h"
#include "Variant.h"

#include <QString>

class TField;

// SQL literals for dates and the stored forms of Booleans. Dates are always written with "/" and
// ":" whatever the device's locale: the database reads them as month/day/year only in that form.
class TUtilSQL
{
public:
    [[nodiscard]] static QString DataSQL(TDateTime dtData, int iComplemento, bool bDataNullSeZerado);
    [[nodiscard]] static QString DataSQL(const Variant& dtData, int iComplemento);
    [[nodiscard]] static QString FiltrarData(const QString& sCampo, TDateTime dtInicial, TDateTime dtFinal,
                                             const QString& sComplemento);
    [[nodiscard]] static bool InteiroComoBoolean(int64_t Inteiro) { return Inteiro != 0; }
    // True when a field of an integer kind (8/16/32/64-bit, auto-increment, BCD) is not 0; any other
    // kind fails. Defined in the library varizo_sql_campos, which links the dataset engine.
    [[nodiscard]] static bool InteiroComoBoolean(const TField& Campo);
    [[nodiscard]] static int BooleanComoInteiro(bool Boleano, int InteiroTrue, int InteiroFalse)
    {
        return Boleano ? InteiroTrue : InteiroFalse;
    }
    [[nodiscard]] static QString BooleanParaString(bool Booleano) { return Booleano ? "S" : "N"; }
    [[nodiscard]] static QString BooleanParaString(bool Booleano, const QString& StringTrue,
                                                   const QString& StringFalse)
    {
        return Booleano ? StringTrue : StringFalse;
    }
    // A quoted SQL text literal with inner quotes doubled.
    [[nodiscard]] static QString QuotedStr(const QString& s);
};
