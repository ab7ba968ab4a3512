// Registration bar codes (O order, L lot, S sector, P process): any text reads without harm, and a
// reading written back in its plain form reads the same.
#include "FuzzSupport.h"

#include <CodigosDeBarras.h>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const TCodigoDeBarrasDoCiclo lido = TCodigoDeBarrasDoCiclo::Ler(fuzz::Text(data, size));
    if (!lido.Valido())
        return 0;
    const QString plano = QStringLiteral("O%1L%2S%3P%4")
                              .arg(lido.OrdemDeProducao)
                              .arg(lido.Lote)
                              .arg(lido.Setor)
                              .arg(lido.Processo);
    const TCodigoDeBarrasDoCiclo relido = TCodigoDeBarrasDoCiclo::Ler(plano);
    if (relido.OrdemDeProducao != lido.OrdemDeProducao || relido.Lote != lido.Lote || relido.Setor != lido.Setor ||
        relido.Processo != lido.Processo || !relido.ComOrdemOuLote)
        fuzz::Fail("a reading written back reads differently:", plano);
    return 0;
}
