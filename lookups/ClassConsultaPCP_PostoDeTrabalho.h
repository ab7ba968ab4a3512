/*
 * Declares a lookup definition for work stations that supplies, as overrides of the base
 * definition, its index column, search filter, default query builder and list mappings.
 */
#pragma once

#include "ClassConsulta_Pai.h"

// Work stations, listed by description.
class TClassConsultaPCP_PostoDeTrabalho : public TClassConsulta_Pai
{
public:
    TClassConsultaPCP_PostoDeTrabalho();

    [[nodiscard]] QString CampoIndice() const override;
    [[nodiscard]] QString MontarFiltro(const QString& Texto) const override;

protected:
    void MontarConsultaPadrao(QString& SQL, const TArrayParametros& Parametros,
                              const QString& Condicionais) const override;
    void ConfigurarMapeamentos() override;
};
