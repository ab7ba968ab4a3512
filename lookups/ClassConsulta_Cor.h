/*
 * Declares the colour lookup definition and its static alternative builder.
 */
#pragma once

#include "ClassConsulta_Pai.h"

// Colours.
class TClassConsulta_Cor : public TClassConsulta_Pai
{
public:
    TClassConsulta_Cor();
    // Usable as a TMetodoMontarConsulta; expects five parameters, the last two Boolean, and
    // ignores Condicionais.
    static void ConsultaAlt_CoresDeItem(QString& SQL, const TArrayParametros& Parametros, const QString& Condicionais);
    [[nodiscard]] QString CampoIndice() const override;
    [[nodiscard]] QString MontarFiltro(const QString& Texto) const override;

protected:
    void MontarConsultaPadrao(QString& SQL, const TArrayParametros& Parametros,
                              const QString& Condicionais) const override;
    void ConfigurarMapeamentos() override;
};
