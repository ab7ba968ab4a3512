#pragma once

#include "Variant.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class Database;

// Declared types of server-method parameters and return values. Their wire names (ParamTypeName)
// are the ones the client's call layer converts by.
enum class ParamType
{
    WideString, // text
    Bool,
    Int8,
    UInt8,
    Int16,
    Int32,
    Int64,
    Double,
    Currency,
    DateTime,
    Variant, // any value, also data packets and arrays
    Table,   // a data packet of rows
};

[[nodiscard]] QString ParamTypeName(ParamType type); // "WideString", "BOOL", "INT32", "TABLE"...
// An argument as the declared type: Null and Empty give Null; throws EConvertError when impossible.
[[nodiscard]] Variant ConvertToParamType(const Variant& value, ParamType type);

struct ParamInfo
{
    QString Name;
    ParamType Type = ParamType::Variant;
};

// The signed-in user of the call, read from the sessions table.
struct SessionInfo
{
    QString Guid;
    int UsuarioCodigo = 0;
    QString UsuarioNome;         // login name, upper case
    QString UsuarioNomeCompleto; // full name
    int EmpresaCodigo = 0;
    int Sistema = 0;
    QString Dispositivo; // the device lines the client signed in with (at most 1000 characters)
};

// What a handler knows about its call: who is calling and where the data is.
class CallContext
{
public:
    CallContext(Database& db, const SessionInfo* session) : m_db(db), m_session(session) {}

    // The session of the call; null only for methods registered with RequiresSession = false.
    [[nodiscard]] const SessionInfo* Session() const { return m_session; }
    [[nodiscard]] int EmpresaCodigo() const { return m_session ? m_session->EmpresaCodigo : 0; }
    [[nodiscard]] int UsuarioCodigo() const { return m_session ? m_session->UsuarioCodigo : 0; }
    // The server's database; Database::WriteTransaction / ReadTransaction give this thread's connection.
    [[nodiscard]] Database& Db() const { return m_db; }

    // Response headers a handler wants to add (the session token of Autenticar).
    void SetResponseHeader(const QString& name, const QString& value) const;
    [[nodiscard]] const QList<std::pair<QString, QString>>& ResponseHeaders() const { return m_headers; }

    // Request headers and peer address, for methods that record them.
    QHash<QString, QString> RequestHeaders; // lower-case names
    // The id the client gave the request ("id" in the body; empty when none): a repeated apply
    // carries the same one (AppliedRequests.h).
    QString RequestId;
    QString PeerAddress;
    // How long a reading statement may run (0: no limit), and whether the caller has gone away.
    int StatementLimitMs = 0;
    std::function<bool()> ClientGone;

private:
    Database& m_db;
    const SessionInfo* m_session;
    mutable QList<std::pair<QString, QString>> m_headers;
};

// A handler receives the arguments already converted to the declared parameter types (a Null
// argument stays Null) and returns the result; any exception becomes the call's error message.
using MethodHandler = std::function<Variant(const CallContext&, const TVariantArray&)>;

struct MethodInfo
{
    QString ClassName;  // "TSMConexao"
    QString MethodName; // "ExecuteReader"
    QList<ParamInfo> Params;
    std::optional<ParamType> Return; // no value: the method returns nothing (result is Empty)
    bool RequiresSession = true;
    MethodHandler Handler;

    [[nodiscard]] QString QualifiedName() const { return ClassName + "." + MethodName; }
};

// The operations of a data provider reached as "Class.Provider". Fetch receives the provider's
// parameter values in order and returns a data packet; ApplyUpdates receives a delta packet and the
// most errors to tolerate (-1 = any) and reports how many rows failed with their messages.
struct ProviderResult
{
    int ErrorCount = 0;
    QList<QString> Messages;
};

struct ProviderHandlers
{
    // Descriptions of the parameters Fetch takes (name and type), in order.
    QList<ParamInfo> Params;
    std::function<Variant(const CallContext&, const TVariantArray& params)> Fetch;
    std::function<ProviderResult(const CallContext&, const Variant& delta, int maxErrors)> ApplyUpdates;
};

// Every server method by its qualified name. Registration happens before the server starts
// listening; lookups afterwards are read-only and safe from any thread.
class MethodRegistry
{
public:
    // qualifiedName is "Class.Method"; a second registration of the same name replaces the first.
    void Register(const QString& qualifiedName, QList<ParamInfo> params, std::optional<ParamType> returnType,
                  MethodHandler handler, bool requiresSession = true);

    // A provider becomes three methods (wire form in docs/server.md):
    //   "<name>.GetParams" ()                          -> Variant array of [name, type] pairs
    //   "<name>.Fetch" (Params: Variant array)         -> Variant (data packet)
    //   "<name>.ApplyUpdates" (Delta: Variant, MaxErrors: INT32)
    //                                                  -> Variant array [ErrorCount (Int32), [messages...]]
    // name is "Class.Provider", for example "TSMCadPCP_CicloProdutivo.DSPCadastro".
    void RegisterProvider(const QString& name, ProviderHandlers handlers);

    // Case-insensitive lookup; null when unknown.
    [[nodiscard]] const MethodInfo* Find(const QString& qualifiedName) const;
    // Methods whose class and method match; an empty pattern matches anything; case-insensitive.
    [[nodiscard]] QList<const MethodInfo*> Match(const QString& className, const QString& methodName) const;
    [[nodiscard]] QList<const MethodInfo*> All() const;

private:
    QHash<QString, std::shared_ptr<MethodInfo>> m_methods; // key: upper-case qualified name
    QList<QString> m_order;
};
