/*
 * Reads an integer-kind dataset field as a Boolean: nonzero is true, BCD is truncated first, and
 * other kinds throw.
 */
#include "ClassUtil_SQL.h"

#include <Field.h>

bool TUtilSQL::InteiroComoBoolean(const TField& Campo)
{
    switch (Campo.DataType()) {
    case ftShortint:
    case ftSmallint:
    case ftInteger:
    case ftLargeint:
    case ftAutoInc: return Campo.AsLargeInt() != 0;
    case ftBCD: return Campo.AsCurrency().Trunc() != 0;
    default: throw Exception("TFiled recebido não é um tipo de inteiro");
    }
}
