#pragma once

#include <QString>

class TFuncoesString
{
public:
    // Every character numeric by its Unicode category; empty is true. Only the first
    // (length mod 256) characters are examined, as the original counter was one byte wide.
    [[nodiscard]] static bool ApenasNumero(const QString& sTexto);
    [[nodiscard]] static QString CorteAte(const QString& sTexto, const QString& sSubString, bool bSensitive = false,
                                          bool TrasPraFrente = false, int pOcorrencia = 1);
    [[nodiscard]] static QString CorteApos(const QString& sTexto, const QString& sSubString, bool bSensitive = false,
                                           bool TrasPraFrente = false);
    [[nodiscard]] static QString CorteEntre(const QString& sTexto, const QString& sSubString_1,
                                            const QString& sSubString_2, bool bSensitive = false,
                                            bool bTrasPraFrente = false);
};
