/*
 * Formats a code field and a description field as "[code] description", the field form of
 * TFuncoesUI::Formatar.
 */
#include "UtilsApontamento.h"

#include "Field.h"

QString TFuncoesUI::Formatar(const TField& FieldCod, const TField& FieldDescricao)
{
    return "[" + FieldCod.AsString() + "] " + FieldDescricao.AsString();
}
