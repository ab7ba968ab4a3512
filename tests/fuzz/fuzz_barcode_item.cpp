// Produced-item bar codes (BI item V variation C colour A finish G grade Q quantity): any text reads
// without harm, and a reading that is accepted has a positive item and quantity and reads the same
// when written back in its plain form.
#include "FuzzSupport.h"

#include <CodigosDeBarras.h>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<TCodigoDeBarrasDoItem> lido = TCodigoDeBarrasDoItem::Ler(fuzz::Text(data, size));
    if (!lido)
        return 0;
    if (lido->CodigoItem <= 0 || !(lido->Quantidade > Currency(0)))
        fuzz::Fail("accepted an item or quantity not above 0");
    const QString plano = QStringLiteral("BI%1V%2C%3A%4G%5Q%6")
                              .arg(lido->CodigoItem)
                              .arg(lido->CodigoVariacao)
                              .arg(lido->CodigoCor)
                              .arg(lido->CodigoAcabamento)
                              .arg(lido->CodigoGrade)
                              .arg(lido->Quantidade.ToString());
    const std::optional<TCodigoDeBarrasDoItem> relido = TCodigoDeBarrasDoItem::Ler(plano);
    if (!relido || relido->CodigoItem != lido->CodigoItem || relido->CodigoVariacao != lido->CodigoVariacao ||
        relido->CodigoCor != lido->CodigoCor || relido->CodigoAcabamento != lido->CodigoAcabamento ||
        relido->CodigoGrade != lido->CodigoGrade || relido->Quantidade != lido->Quantidade)
        fuzz::Fail("a reading written back reads differently:", plano);
    return 0;
}
