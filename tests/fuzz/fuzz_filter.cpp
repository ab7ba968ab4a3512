// Filter expressions against a small dataset: a parse error is an answer, a crash or a hang is not.
#include "FuzzSupport.h"

#include <ClientDataSet.h>
#include <Exceptions.h>

// Filtering is switched on once while the dataset is built, so from then on each input only swaps
// the filter expression.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The dataset is built once per process and reused by every input. It has 8 rows with CODIGO 0
    // to 7. DESCRICAO is assigned only when i % 3 is nonzero, so rows 0, 3 and 6 never get one.
    // VALOR is built from the raw value i * 12345, ATIVO is true on odd rows, and DATA is never
    // assigned.
    static TClientDataSet* t = [] {
        auto* ds = new TClientDataSet("T");
        ds->FieldDefs().Add("CODIGO", ftInteger);
        ds->FieldDefs().Add("DESCRICAO", ftString, 40);
        ds->FieldDefs().Add("VALOR", ftCurrency);
        ds->FieldDefs().Add("DATA", ftDateTime);
        ds->FieldDefs().Add("ATIVO", ftBoolean);
        ds->CreateDataSet();
        for (int i = 0; i < 8; ++i) {
            ds->Append();
            ds->FieldByName("CODIGO")->SetAsInteger(i);
            if (i % 3)
                ds->FieldByName("DESCRICAO")->SetAsString(QString("ITEM %1").arg(i));
            ds->FieldByName("VALOR")->SetAsCurrency(Currency::FromRaw(i * 12345));
            ds->FieldByName("ATIVO")->SetAsBoolean(i % 2);
            ds->Post();
        }
        ds->SetFiltered(true);
        return ds;
    }();
    const QString expression = fuzz::Text(data, size);
    try {
        t->SetFilter(expression);
        // Walking every row makes the filter run against each row, not just be parsed.
        for (t->First(); !t->Eof(); t->Next())
            (void)t->FieldByName("CODIGO")->AsInteger();
    } catch (const Exception&) {
    }
    // This runs after the catch, so the next input starts with no filter even when this expression
    // threw.
    t->SetFilter("");
    return 0;
}
