/*
 * Builds SQL text: quoted literals, month-first date literals from a TDateTime or a Variant, and
 * date-range filter clauses that run from 00:00:00 on the first day to 23:59:59 999 on the last.
 */
#include "ClassUtil_SQL.h"

QString TUtilSQL::QuotedStr(const QString& s)
{
    QString inner = s;
    inner.replace('\'', "''");
    return '\'' + inner + '\'';
}

QString TUtilSQL::DataSQL(TDateTime dtData, int iComplemento, bool bDataNullSeZerado)
{
    // Zero, the day 1899-12-30, becomes null only when the flag asks for it; the Variant overload
    // always asks.
    if (bDataNullSeZerado && dtData.Value() == 0.0)
        return "null";
    TFormatSettings sql = TFormatSettings::Current();
    sql.DateSeparator = '/';
    sql.TimeSeparator = ':';
    QString pattern;
    // Code 0 gives the date only, 1 and 2 fix the start or end of the day as literal text, and 3
    // and 4 use the value's own time; any other code yields an empty string.
    switch (iComplemento) {
    case 0: pattern = "mm/dd/yyyy"; break;
    case 1: pattern = "mm/dd/yyyy \"00:00:00\""; break;
    case 2: pattern = "mm/dd/yyyy \"23:59:59 999\""; break;
    case 3: pattern = "mm/dd/yyyy hh:nn:ss"; break;
    case 4: pattern = "mm/dd/yyyy hh:nn:ss zzz"; break;
    default: return QString();
    }
    return QuotedStr(FormatDateTime(pattern, dtData, sql));
}

QString TUtilSQL::DataSQL(const Variant& dtData, int iComplemento)
{
    if (dtData.IsNullOrEmpty())
        return "null";
    const TDateTime dt = dtData.ToDateTime();
    if (dt.Value() == 0.0)
        return "null";
    return DataSQL(dt, iComplemento, true);
}

QString TUtilSQL::FiltrarData(const QString& sCampo, TDateTime dtInicial, TDateTime dtFinal,
                              const QString& sComplemento)
{
    QString cr = QString(QChar('\r'));
    // Dates at or below zero count as absent; with neither date, only the carriage return comes
    // back.
    if (dtInicial > 0 && dtFinal > 0)
        return cr + QString(" %1 (%2 between %3 and %4) ")
                        .arg(sComplemento, sCampo, DataSQL(dtInicial, 1, false), DataSQL(dtFinal, 2, false));
    if (dtInicial > 0)
        return cr + QString(" %1 (%2 >= %3) ").arg(sComplemento, sCampo, DataSQL(dtInicial, 1, false));
    if (dtFinal > 0)
        return cr + QString(" %1 (%2 <= %3) ").arg(sComplemento, sCampo, DataSQL(dtFinal, 2, false));
    return cr;
}
