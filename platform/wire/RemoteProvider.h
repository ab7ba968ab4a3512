#pragma once

#include "DataProvider.h"
#include "Variant.h"

#include <QString>

#include <functional>

// A dataset provider that lives on the application server ("TSMCadPCP_CicloProdutivo.DSPCadastro"):
// its parameter list, fetch and apply travel as the server methods <name>.GetParams,
// <name>.Fetch and <name>.ApplyUpdates of docs/protocol.md.
class TRemoteProvider final : public IDataProvider
{
public:
    // Runs one server method with its arguments and answers its result; the program passes the
    // connection module's ExecuteMethods so provider traffic gets the same reconnection and messages.
    using TServerCall = std::function<Variant(const QString& method, const TVariantArray& args)>;

    TRemoteProvider(QString name, TServerCall call);

    [[nodiscard]] const QString& Name() const { return m_name; }
    [[nodiscard]] TParams FetchParams() override;
    [[nodiscard]] TDataPacket GetRecords(const TParams& params) override;
    [[nodiscard]] TApplyResult ApplyUpdates(const TDataPacket& delta, int maxErrors) override;

private:
    QString m_name;
    TServerCall m_call;
};

class TServerConnection;
// A call function over a bare connection (no reconnection), for tools and tests.
[[nodiscard]] TRemoteProvider::TServerCall DirectServerCall(TServerConnection& connection);
