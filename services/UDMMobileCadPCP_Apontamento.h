#pragma once

#include "ServidorCiclo.h"

#include <Variant.h>

#include <QString>

// Questions about the pieces a sector is planned to make and where an item normally flows. Each
// returns the server's data packet, for a client dataset.
class TDMMobileCadPCP_Apontamento
{
public:
    [[nodiscard]] static Variant BuscarPecasPrevistasParaSetor(int32_t codSetor, int32_t codOP, int32_t codLote);
    [[nodiscard]] static Variant BuscarPecasPrevistasAlternativasParaSetor(int32_t codSetor, int32_t codOP,
                                                                           int32_t codLote);
    [[nodiscard]] static Variant BuscarSetoresFluxoNormalDeItem(int32_t codItem, int32_t codSetorAlternativo);

    // The SQL text of BuscarSetoresFluxoNormalDeItem.
    [[nodiscard]] static QString SQLSetoresFluxoNormalDeItem(int32_t codItem, int32_t codSetorAlternativo,
                                                             int32_t statusInativo);

    // The server these class-level calls use; the session's by default.
    static void SetServidor(std::shared_ptr<IServidorCiclo> servidor);
    [[nodiscard]] static std::shared_ptr<IServidorCiclo> Servidor();
};
