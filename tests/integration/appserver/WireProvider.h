/*
 * Lets a TClientDataSet reach the cycle provider through a TestAppServer under one session token.
 * FetchParams builds the two key parameters locally without any call. GetRecords sends them to the
 * Fetch method, and ApplyUpdates sends the delta and turns the answer into an error count and
 * messages. The server is held by reference, so it must outlive the provider.
 */
#pragma once

#include "ClientDataSet.h"
#include "Exceptions.h"
#include "TestAppServer.h"

#include <memory>

// The cycle provider over the wire, as a client's dataset reaches it.
class WireProvider : public IDataProvider
{
public:
    WireProvider(TestAppServer& server, QString token) : m_server(server), m_token(std::move(token)) {}
    TParams FetchParams() override
    {
        TParams p;
        p.Add("EMPRESA_CICLOPCP", ftInteger);
        p.Add("CODIGO_CICLOPCP", ftInteger);
        return p;
    }
    TDataPacket GetRecords(const TParams& params) override
    {
        // Sends params[0] and params[1] in the order FetchParams declares them, company then cycle
        // code. A failed call throws the server's message.
        const RawResponse r = m_server.Call("TSMCadPCP_CicloProdutivo.DSPCadastro.Fetch",
                                            {Variant(TVariantArray{params[0].Value(), params[1].Value()})}, m_token);
        if (!r.ok())
            throw Exception(r.errorMessage());
        return TDataPacket::FromVariant(r.value());
    }
    TApplyResult ApplyUpdates(const TDataPacket& delta, int maxErrors) override
    {
        const RawResponse r = m_server.Call("TSMCadPCP_CicloProdutivo.DSPCadastro.ApplyUpdates",
                                            {delta.ToVariant(), maxErrors}, m_token);
        // A failed call does not throw; it counts as one error carrying the server's message.
        if (!r.ok())
            return {1, {r.errorMessage()}};
        // The answer is read as [errorCount, [message, ...]].
        const TVariantArray answer = r.value().ToArray();
        TApplyResult result{answer[0].ToInt(), {}};
        for (const Variant& m : answer[1].ToArray())
            result.Messages.append(m.ToString());
        return result;
    }

private:
    TestAppServer& m_server;
    QString m_token;
};
