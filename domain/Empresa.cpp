/*
 * Text form of a company, and a copy of its four fields into another.
 */
#include "Empresa.h"

QString TEmpresa::ToString() const
{
    return QLatin1Char('[') + QString::number(Codigo) + QLatin1Char(']') + RazaoSocial;
}

void TEmpresa::Assign(TEmpresa& AObj) const
{
    AObj.Codigo = Codigo;
    AObj.RazaoSocial = RazaoSocial;
    AObj.NomeFantasia = NomeFantasia;
    AObj.CNPJ = CNPJ;
}
