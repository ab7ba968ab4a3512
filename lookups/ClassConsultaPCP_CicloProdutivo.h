#pragma once

#include "ClassConsulta_Pai.h"

// Production cycles; parameter: company code (0: no restriction).
class TClassConsultaPCP_CicloProdutivo : public TClassConsulta_Pai
{
public:
    TClassConsultaPCP_CicloProdutivo();

    [[nodiscard]] QString CampoIndice() const override;
    [[nodiscard]] QString MontarFiltro(const QString& Texto) const override;

    // At most Linhas cycles, newest first, and only those older than the cycle AntesDe when it is
    // not 0; Linhas 0 (the default) brings every one in the server's order.
    void SetLimite(int Linhas, int64_t AntesDe = 0)
    {
        FLimite = Linhas;
        FAntesDe = AntesDe;
    }

protected:
    void MontarConsultaPadrao(QString& SQL, const TArrayParametros& Parametros,
                              const QString& Condicionais) const override;
    void ConfigurarMapeamentos() override;

private:
    int FLimite = 0;
    int64_t FAntesDe = 0;
};
