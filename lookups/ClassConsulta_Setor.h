/*
 * Declares the sector lookup. Its three static ConsultaAlt_ builders share MontarConsultaPadrao's
 * parameters, so a caller can install one of them in place of the default query.
 */
#pragma once

#include "ClassConsulta_Pai.h"

// Sectors and processes (both rows of SETOR; TIPO_SETOR tells them apart).
class TClassConsulta_Setor : public TClassConsulta_Pai
{
public:
    TClassConsulta_Setor();
    static void ConsultaAlt_SetoresParaApontamento(QString& SQL, const TArrayParametros& Parametros, const QString& Condicionais);
    static void ConsultaAlt_ProcessosDeUmSetor(QString& SQL, const TArrayParametros& Parametros, const QString& Condicionais);
    static void ConsultaAlt_SetoresDeFluxoNormalDeItem(QString& SQL, const TArrayParametros& Parametros, const QString& Condicionais);
    // The index field and the filter both use CODIGO_SETOR, with DESCRICAO_SETOR as the text
    // searched.
    [[nodiscard]] QString CampoIndice() const override;
    [[nodiscard]] QString MontarFiltro(const QString& Texto) const override;

protected:
    void MontarConsultaPadrao(QString& SQL, const TArrayParametros& Parametros,
                              const QString& Condicionais) const override;
    void ConfigurarMapeamentos() override;
};
