/*
 * Keeps the table of server methods and the conversions their arguments and types go through.
 * Register splits a "Class.Method" name, stores a MethodInfo under the upper-case name and
 * remembers the order of first registration. RegisterProvider expands a provider into three
 * methods that share one ProviderHandlers. Find and Match look methods up case-insensitively, and
 * ConvertToParamType and ParamTypeName give values and types their declared forms.
 */
#include "MethodRegistry.h"

#include <limits>

QString ParamTypeName(ParamType type)
{
    switch (type) {
    case ParamType::WideString: return "WideString";
    case ParamType::Bool: return "BOOL";
    case ParamType::Int8: return "INT8";
    case ParamType::UInt8: return "UINT8";
    case ParamType::Int16: return "INT16";
    case ParamType::Int32: return "INT32";
    case ParamType::Int64: return "INT64";
    case ParamType::Double: return "DOUBLE";
    case ParamType::Currency: return "Currency";
    case ParamType::DateTime: return "DATETIME";
    case ParamType::Variant: return "Variant";
    case ParamType::Table: return "TABLE";
    }
    // Reached only for a value outside the listed enumerators.
    return "UNKNOWN";
}

namespace {
int CheckedRange(const Variant& value, int low, int high, const char* typeName)
{
    const int i = value.ToInt();
    // The bounds themselves pass: 255 is a valid UINT8, and 256 throws "256 fora da faixa do tipo
    // UINT8".
    if (i < low || i > high)
        throw EConvertError(QString("%1 fora da faixa do tipo %2").arg(i).arg(typeName));
    return i;
}
} // namespace

Variant ConvertToParamType(const Variant& value, ParamType type)
{
    // Null and Empty return before any conversion, so a missing argument never reaches the range
    // checks.
    if (value.IsNullOrEmpty())
        return Variant::Null();
    switch (type) {
    case ParamType::WideString: return value.ToString();
    case ParamType::Bool: return value.ToBool();
    case ParamType::Int8: return Variant::Int8(int8_t(CheckedRange(value, -128, 127, "INT8")));
    // UINT8 is held as Int16, since 0 to 255 does not fit int8_t.
    case ParamType::UInt8: return Variant::Int16(int16_t(CheckedRange(value, 0, 255, "UINT8")));
    case ParamType::Int16: return Variant::Int16(int16_t(CheckedRange(value, -32768, 32767, "INT16")));
    case ParamType::Int32: return value.ToInt();
    case ParamType::Int64: return value.ToInt64();
    case ParamType::Double: return value.ToDouble();
    case ParamType::Currency: return value.ToCurrency();
    case ParamType::DateTime: return value.ToDateTime();
    case ParamType::Variant:
    // Variant and Table pass the value through unchanged.
    case ParamType::Table: return value;
    }
    return value;
}

void CallContext::SetResponseHeader(const QString& name, const QString& value) const
{
    // m_headers is mutable so a handler holding a const CallContext can add headers; each call
    // appends, duplicates included.
    m_headers.append({name, value});
}

void MethodRegistry::Register(const QString& qualifiedName, QList<ParamInfo> params,
                              std::optional<ParamType> returnType, MethodHandler handler, bool requiresSession)
{
    const qsizetype dot = qualifiedName.lastIndexOf('.');
    // Uses the last dot, so "A.B.C" is class "A.B" and method "C"; a name without a dot, or
    // starting or ending with it, is refused.
    if (dot <= 0 || dot == qualifiedName.size() - 1)
        throw Exception("Nome de método inválido: " + qualifiedName);
    auto info = std::make_shared<MethodInfo>();
    info->ClassName = qualifiedName.left(dot);
    info->MethodName = qualifiedName.mid(dot + 1);
    info->Params = std::move(params);
    info->Return = returnType;
    info->RequiresSession = requiresSession;
    info->Handler = std::move(handler);
    const QString key = qualifiedName.toUpper();
    // A replacement keeps the first registration's place in m_order, while its entry in m_methods
    // is overwritten.
    if (!m_methods.contains(key))
        m_order.append(key);
    m_methods.insert(key, info);
}

void MethodRegistry::RegisterProvider(const QString& name, ProviderHandlers handlers)
{
    // The three handlers each hold a copy of this pointer, so they share one set of provider
    // handlers.
    auto shared = std::make_shared<ProviderHandlers>(std::move(handlers));
    Register(
        name + ".GetParams", {}, ParamType::Variant,
        [shared](const CallContext&, const TVariantArray&) {
            TVariantArray list;
            for (const ParamInfo& p : shared->Params)
                list.append(VarArrayOf({p.Name, ParamTypeName(p.Type)}));
            return Variant(list);
        });
    Register(name + ".Fetch", {{"Params", ParamType::Variant}}, ParamType::Variant,
             [shared, name](const CallContext& ctx, const TVariantArray& args) {
                 if (!shared->Fetch)
                     throw Exception("O provedor " + name + " não permite leitura.");
                 TVariantArray params;
                 // Params may come as an array, a single value, or Null or Empty. A single value
                 // becomes a one-element list, and Null or Empty an empty one, which fits a
                 // provider without parameters.
                 if (args[0].IsArray())
                     params = args[0].ToArray();
                 else if (!args[0].IsNullOrEmpty())
                     params.append(args[0]);
                 // A provider with 2 parameters given a single value throws "espera 2 parâmetros e
                 // recebeu 1".
                 if (params.size() != shared->Params.size())
                     throw Exception(QString("O provedor %1 espera %2 parâmetros e recebeu %3.")
                                         .arg(name)
                                         .arg(shared->Params.size())
                                         .arg(params.size()));
                 for (qsizetype i = 0; i < params.size(); ++i)
                     params[i] = ConvertToParamType(params[i], shared->Params[i].Type);
                 return shared->Fetch(ctx, params);
             });
    Register(name + ".ApplyUpdates", {{"Delta", ParamType::Variant}, {"MaxErrors", ParamType::Int32}},
             ParamType::Variant, [shared, name](const CallContext& ctx, const TVariantArray& args) {
                 if (!shared->ApplyUpdates)
                     throw Exception("O provedor " + name + " não permite gravação.");
                 // A Null MaxErrors becomes -1, any number of errors.
                 const int maxErrors = args[1].IsNull() ? -1 : args[1].ToInt();
                 const ProviderResult r = shared->ApplyUpdates(ctx, args[0], maxErrors);
                 TVariantArray messages;
                 for (const QString& m : r.Messages)
                     messages.append(m);
                 return VarArrayOf({r.ErrorCount, Variant(messages)});
             });
}

const MethodInfo* MethodRegistry::Find(const QString& qualifiedName) const
{
    const auto it = m_methods.constFind(qualifiedName.toUpper());
    // The pointer is owned by the shared_ptr in m_methods.
    return it == m_methods.constEnd() ? nullptr : it->get();
}

QList<const MethodInfo*> MethodRegistry::Match(const QString& className, const QString& methodName) const
{
    QList<const MethodInfo*> out;
    // Walks m_order rather than the hash, so results come in order of first registration.
    for (const QString& key : m_order) {
        const MethodInfo* m = m_methods.value(key).get();
        if (!className.isEmpty() && m->ClassName.compare(className, Qt::CaseInsensitive) != 0)
            continue;
        if (!methodName.isEmpty() && m->MethodName.compare(methodName, Qt::CaseInsensitive) != 0)
            continue;
        out.append(m);
    }
    return out;
}

QList<const MethodInfo*> MethodRegistry::All() const
{
    // Empty patterns match every method.
    return Match({}, {});
}
