#pragma once

#include "ClassUtil_SQL.h"
#include "ClassUtil_UI.h"

class TField;

// SQL literals and stored Booleans for the logging screens; one implementation with TUtilSQL.
class TFuncoesSQL : public TUtilSQL
{
public:
    using TUtilSQL::InteiroComoBoolean;
    // True when an integer-kind field (8/16/32/64-bit, auto-increment, BCD) is not 0.
    [[nodiscard]] static bool InteiroComoBoolean(const TField& field);
};

// The code-and-description convention; one implementation with TUtilUI.
class TFuncoesUI
{
public:
    [[nodiscard]] static QString Formatar(qint64 iCod, const QString& sDescricao)
    {
        return TUtilUI::FormatarCodDesc(iCod, sDescricao);
    }
    [[nodiscard]] static QString Formatar(const TField& FieldCod, const TField& FieldDescricao);
    [[nodiscard]] static qint64 ExtrairCod(const QString& Value) { return TUtilUI::ExtrairCod(Value); }
    [[nodiscard]] static QString ExtrairDesc(const QString& Value) { return TUtilUI::ExtrairDesc(Value); }
};
