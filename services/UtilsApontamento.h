#pragma once

#include "ClassUtil_SQL.h"
#include "ClassUtil_UI.h"

class TField;

// SQL literals and stored Booleans for the logging screens; one implementation with TUtilSQL, the
// field form of InteiroComoBoolean included.
class TFuncoesSQL : public TUtilSQL
{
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
