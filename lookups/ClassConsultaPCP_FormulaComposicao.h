/*
 * Declares the composition formula lookup, overriding the lookup base's index field, text filter,
 * default select and column mappings.
 */
#pragma once

#include "ClassConsulta_Pai.h"

// Apportionment formulas.
class TClassConsultaPCP_FormulaComposicao : public TClassConsulta_Pai
{
public:
    TClassConsultaPCP_FormulaComposicao();

    [[nodiscard]] QString CampoIndice() const override;
    [[nodiscard]] QString MontarFiltro(const QString& Texto) const override;

protected:
    void MontarConsultaPadrao(QString& SQL, const TArrayParametros& Parametros,
                              const QString& Condicionais) const override;
    void ConfigurarMapeamentos() override;
};
