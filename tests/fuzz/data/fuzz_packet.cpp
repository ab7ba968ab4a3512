// libFuzzer harness: packet texts through the decoder and into a dataset. Build and run with run.sh.
#include <ClientDataSet.h>
#include <Exceptions.h>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        TClientDataSet t("T");
        t.SetData(TDataPacket::FromJsonText(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size))));
        (void)t.Data().ToJsonText();
        t.CancelUpdates();
    } catch (const Exception&) {
    }
    return 0;
}
