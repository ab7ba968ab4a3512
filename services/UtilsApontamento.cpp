#include "UtilsApontamento.h"

#include "Field.h"

bool TFuncoesSQL::InteiroComoBoolean(const TField& field)
{
    switch (field.DataType()) {
    case ftShortint:
    case ftSmallint:
    case ftInteger:
    case ftLargeint:
    case ftAutoInc: return field.AsLargeInt() != 0;
    case ftBCD: return field.AsCurrency().Trunc() != 0;
    default: throw Exception("TFiled recebido não é um tipo de inteiro");
    }
}

QString TFuncoesUI::Formatar(const TField& FieldCod, const TField& FieldDescricao)
{
    return "[" + FieldCod.AsString() + "] " + FieldDescricao.AsString();
}
