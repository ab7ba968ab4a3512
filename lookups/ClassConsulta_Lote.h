/*
 * Declares the production-lot lookup definition, whose index column and exact search work on the
 * lot reference.
 */
#pragma once

#include "ClassConsulta_Pai.h"

// Production lots.
class TClassConsulta_Lote : public TClassConsulta_Pai
{
public:
    TClassConsulta_Lote();

    [[nodiscard]] QString CampoIndice() const override;
    [[nodiscard]] QString MontarFiltro(const QString& Texto) const override;

protected:
    void MontarConsultaPadrao(QString& SQL, const TArrayParametros& Parametros,
                              const QString& Condicionais) const override;
    void ConfigurarMapeamentos() override;
};
