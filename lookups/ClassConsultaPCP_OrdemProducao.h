/*
 * Declares the production order lookup. As a static member, it also declares an alternative query
 * by sector and date with the same SQL, parameters and conditions signature as the default one.
 */
#pragma once

#include "ClassConsulta_Pai.h"

// Production orders; parameters: company and industrial unit codes (0: no restriction).
class TClassConsultaPCP_OrdemProducao : public TClassConsulta_Pai
{
public:
    TClassConsultaPCP_OrdemProducao();
    static void ConsultaAlt_OPsPorSetorEData(QString& SQL, const TArrayParametros& Parametros, const QString& Condicionais);
    [[nodiscard]] QString CampoIndice() const override;
    [[nodiscard]] QString MontarFiltro(const QString& Texto) const override;

protected:
    void MontarConsultaPadrao(QString& SQL, const TArrayParametros& Parametros,
                              const QString& Condicionais) const override;
    void ConfigurarMapeamentos() override;
};
