/*
 * Declares the finish lookup definition, with its default builder overrides and a static
 * alternative builder.
 */
#pragma once

#include "ClassConsulta_Pai.h"

// Finishes.
class TClassConsulta_Acabamento : public TClassConsulta_Pai
{
public:
    TClassConsulta_Acabamento();
    // Fits TMetodoMontarConsulta, so it can be passed to UtilizarMetodoMontarConsultaAlternativo;
    // it needs five parameters and ignores Condicionais.
    static void ConsultaAlt_AcabamentosDeItem(QString& SQL, const TArrayParametros& Parametros, const QString& Condicionais);
    [[nodiscard]] QString CampoIndice() const override;
    [[nodiscard]] QString MontarFiltro(const QString& Texto) const override;

protected:
    void MontarConsultaPadrao(QString& SQL, const TArrayParametros& Parametros,
                              const QString& Condicionais) const override;
    void ConfigurarMapeamentos() override;
};
