/*
 * Declares the item lookup definition and its static builder for the items of a sector.
 */
#pragma once

#include "ClassConsulta_Pai.h"

// Items (products and parts).
class TClassConsulta_Item : public TClassConsulta_Pai
{
public:
    TClassConsulta_Item();
    // Usable as a TMetodoMontarConsulta; takes [CodigoSetor] and ignores Condicionais.
    static void ConsultaAlt_ItensDoSetorEAlternativos(QString& SQL, const TArrayParametros& Parametros, const QString& Condicionais);
    [[nodiscard]] QString CampoIndice() const override;
    [[nodiscard]] QString MontarFiltro(const QString& Texto) const override;

protected:
    void MontarConsultaPadrao(QString& SQL, const TArrayParametros& Parametros,
                              const QString& Condicionais) const override;
    void ConfigurarMapeamentos() override;
};
