/*
 * Declares the reason lookup definition, whose default builder takes no parameter or one, the
 * reason type, and always leaves inactive reasons out.
 */
#pragma once

#include "ClassConsulta_Pai.h"

// Active reasons; one optional parameter: the reason type wanted.
class TClassConsulta_Motivo : public TClassConsulta_Pai
{
public:
    TClassConsulta_Motivo();

    [[nodiscard]] QString CampoIndice() const override;
    [[nodiscard]] QString MontarFiltro(const QString& Texto) const override;

protected:
    void MontarConsultaPadrao(QString& SQL, const TArrayParametros& Parametros,
                              const QString& Condicionais) const override;
    void ConfigurarMapeamentos() override;
};
