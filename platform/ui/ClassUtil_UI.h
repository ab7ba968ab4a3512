#pragma once

#include <QString>

// The code-and-description texts the screens show: "[" + code + "] " + description.
class TUtilUI
{
public:
    [[nodiscard]] static QString FormatarCodDesc(qint64 iCod, const QString& sDescricao);
    // Throws Exception when Value does not match the whole mask "\[\d+\] .{1}.*".
    [[nodiscard]] static qint64 ExtrairCod(const QString& Value);
    [[nodiscard]] static QString ExtrairDesc(const QString& Value);
    [[nodiscard]] static bool SatisfazMascara(const QString& Value);
};
