#pragma once

#include "ClassConsulta_Pai.h"

// Persons flagged as employees; one optional parameter: the person status wanted.
class TClassConsulta_PessoaFuncionario : public TClassConsulta_Pai
{
public:
    TClassConsulta_PessoaFuncionario();

    [[nodiscard]] QString CampoIndice() const override;
    [[nodiscard]] QString MontarFiltro(const QString& Texto) const override;

protected:
    void MontarConsultaPadrao(QString& SQL, const TArrayParametros& Parametros,
                              const QString& Condicionais) const override;
    void ConfigurarMapeamentos() override;
};
