#pragma once

#include <ClientDataSet.h>
#include <LocalDatabase.h>
#include <Variant.h>

#include <memory>

// System defaults kept in the local table PADROES_SISTEMA (one row in practice).
class TDMPrincipal
{
public:
    enum TPadroesSistema
    {
        psSetorCiclo,
    };

    explicit TDMPrincipal(LocalDatabase& conLocal);
    ~TDMPrincipal();
    TDMPrincipal(const TDMPrincipal&) = delete;
    TDMPrincipal& operator=(const TDMPrincipal&) = delete;

    // psSetorCiclo: SETORCICLO_PDSIS of the first row as an integer, 0 when there is no row.
    [[nodiscard]] Variant GetPadraoSistema(TPadroesSistema campo);
    // Stores the value in the first row, creating it on an empty table.
    void SetPadraoSistema(TPadroesSistema campo, const Variant& valor);

    TClientDataSet qryPadroesSistema;

private:
    void AbrirSeFechada();
};
