/*
 * Carries a dataset provider's parameter list, fetch and apply to the server as calls named after
 * the provider, made through the TServerCall given at construction. Parameter types arrive as wire
 * type names and are mapped to field types. Apply answers are read as an error count followed by a
 * list of messages.
 */
#include "RemoteProvider.h"

#include "ServerMethodCommand.h"

namespace {

// Unsigned types map to the signed field type of the same width, and any name the switch does not
// list gives ftUnknown.
TFieldType FieldTypeOfWireType(const QString& type)
{
    switch (DataTypeFromName(type)) {
    case TDataType::INT8:
    case TDataType::UINT8: return ftShortint;
    case TDataType::INT16: return ftSmallint;
    case TDataType::INT32: return ftInteger;
    case TDataType::INT64:
    case TDataType::UINT64: return ftLargeint;
    case TDataType::DOUBLE: return ftFloat;
    case TDataType::Currency: return ftCurrency;
    case TDataType::BCD: return ftBCD;
    case TDataType::ZSTRING:
    case TDataType::WideString: return ftString;
    case TDataType::BOOL: return ftBoolean;
    case TDataType::DATE: return ftDate;
    case TDataType::TIME: return ftTime;
    case TDataType::DATETIME:
    case TDataType::TIMESTAMP: return ftDateTime;
    case TDataType::BLOB:
    case TDataType::BYTES:
    case TDataType::VARBYTES: return ftBytes;
    default: return ftUnknown;
    }
}

} // namespace

TRemoteProvider::TRemoteProvider(QString name, TServerCall call) : m_name(std::move(name)), m_call(std::move(call)) {}

TParams TRemoteProvider::FetchParams()
{
    TParams params;
    const Variant list = m_call(m_name + ".GetParams", {});
    // An answer that is not an array yields an empty parameter list rather than an error; entries
    // with fewer than two elements, a name and a type, are skipped.
    if (!list.IsArray())
        return params;
    for (const Variant& pair : list.ToArray()) {
        const TVariantArray& p = pair.ToArray();
        if (p.size() >= 2)
            params.Add(p[0].ToString(), FieldTypeOfWireType(p[1].ToString()));
    }
    return params;
}

TDataPacket TRemoteProvider::GetRecords(const TParams& params)
{
    return TDataPacket::FromVariant(m_call(m_name + ".Fetch", {Variant(params.Values())}));
}

TApplyResult TRemoteProvider::ApplyUpdates(const TDataPacket& delta, int maxErrors)
{
    // Every apply carries a request id (the caller's, when it keeps one for a retry), so that its
    // repetition after a lost answer is not stored twice.
    const QString current = TRequestIdScope::Current();
    TRequestIdScope scope(current.isEmpty() ? TRequestIdScope::NewId() : current);
    const Variant answer = m_call(m_name + ".ApplyUpdates", {delta.ToVariant(), maxErrors});
    TApplyResult result;
    // The answer is read as [errorCount, [message, ...]]; a missing part keeps its default, so an
    // empty answer reads as zero errors and no messages.
    const TVariantArray& parts = answer.ToArray();
    if (!parts.isEmpty())
        result.ErrorCount = parts[0].ToInt();
    if (parts.size() > 1 && parts[1].IsArray())
        for (const Variant& m : parts[1].ToArray())
            result.Messages << m.ToString();
    return result;
}

// The function keeps a reference to the connection, which must outlive it, and each call has no
// time-out.
TRemoteProvider::TServerCall DirectServerCall(TServerConnection& connection)
{
    return [&connection](const QString& method, const TVariantArray& args) {
        return CallServerMethod(connection, method, args);
    };
}
