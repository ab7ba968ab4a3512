// Packet texts through the decoder and into a dataset; whatever decodes must encode and decode again
// to the same text.
#include "FuzzSupport.h"

#include <ClientDataSet.h>
#include <Exceptions.h>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray first;
    try {
        TClientDataSet t("T");
        t.SetData(TDataPacket::FromJsonText(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size))));
        first = t.Data().ToJsonText();
        t.CancelUpdates();
    } catch (const Exception&) {
        return 0;
    }
    try {
        const QByteArray second = TDataPacket::FromJsonText(first).ToJsonText();
        if (second != first)
            fuzz::Fail("packet changed on a second round trip:", QString::fromUtf8(first));
    } catch (const Exception& e) {
        fuzz::Fail("a packet the encoder wrote does not decode:", e.Message());
    }
    return 0;
}
