/*
 * Declares the variation lookup. Its static ConsultaAlt_VariacoesDeItem can stand in for the
 * default query and takes the item code as its single parameter.
 */
#pragma once

#include "ClassConsulta_Pai.h"

// Item variations.
class TClassConsulta_Variacao : public TClassConsulta_Pai
{
public:
    TClassConsulta_Variacao();
    static void ConsultaAlt_VariacoesDeItem(QString& SQL, const TArrayParametros& Parametros, const QString& Condicionais);
    [[nodiscard]] QString CampoIndice() const override;
    [[nodiscard]] QString MontarFiltro(const QString& Texto) const override;

protected:
    void MontarConsultaPadrao(QString& SQL, const TArrayParametros& Parametros,
                              const QString& Condicionais) const override;
    void ConfigurarMapeamentos() override;
};
