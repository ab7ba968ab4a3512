/*
 * Runs server methods by their declared signatures. Prepare fetches the parameter list through the
 * connection's metadata cache, and AssignArgument converts each argument to its declared type.
 * ExecuteUpdate sends the inputs as JSON and stores the answer in the return parameter, and
 * ReturnValue converts it back to a variant. CallServerMethod chains these steps in that order for
 * one call. A trailing parameter named ReturnParameter marks a method with a result and is never
 * sent.
 */
#include "ServerMethodCommand.h"

#include "VariantJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

TServerMethodCommand::TServerMethodCommand(TServerConnection& connection) : m_connection(connection) {}

void TServerMethodCommand::Prepare()
{
    const TServerMethodInfo info = m_connection.MethodInfo(m_text);
    // Rebuilding the list drops any values set before, so arguments must be assigned after
    // Prepare.
    m_params.clear();
    for (const TServerParameter& p : info.Parameters)
        m_params.append({p.Name, p.DataType, Variant(), QJsonValue()});
}

void TServerMethodCommand::ExecuteUpdate()
{
    const bool hasReturn = !m_params.isEmpty() && m_params.last().Name == QLatin1String("ReturnParameter");
    const qsizetype inputs = hasReturn ? m_params.size() - 1 : m_params.size();
    QJsonArray args;
    for (qsizetype i = 0; i < inputs; ++i)
        args.append(VariantToJson(m_params[i].Value));
    const QJsonValue result = m_connection.Call(m_text, args, m_timeout);
    if (hasReturn) {
        TServerMethodParam& ret = m_params.last();
        ret.RawJson = result;
        // A JSON-typed return keeps only the raw value, which ReturnValue renders as text; every
        // other type is converted to a variant here.
        ret.Value = ret.DataType == TDataType::JSON ? Variant() : VariantFromJson(result);
    }
}

namespace {

[[noreturn]] void NotPrepared(TDataType type, const QString& what, const QString& name)
{
    throw Exception("Tipo " + DataTypeName(type) + " não preparado para " + what + " " + name);
}

QString EscapeJsonText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() < 32 || c.unicode() > 127)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

} // namespace

void AssignArgument(TServerMethodParam& param, const Variant& element, const TFormatSettings& fs)
{
    // Null is checked before the type, so a Null argument passes even for a type the switch would
    // reject.
    if (element.IsNull()) {
        param.Value = Variant::Null();
        return;
    }
    switch (param.DataType) {
    case TDataType::ZSTRING:
    case TDataType::WideString: param.Value = element.ToString(fs); return;
    case TDataType::DATE:
    case TDataType::DATETIME:
    case TDataType::TIMESTAMP: param.Value = Variant(element.ToString(fs)).ToDateTime(fs); return;
    case TDataType::BLOB:
    case TDataType::REF:
    case TDataType::BYTES:
    case TDataType::VARBYTES:
        // Byte arguments pass as they are; any other argument is sent as the UTF-8 of its text.
        param.Value = element.Type() == TVarType::Bytes ? element.ToBytes() : element.ToString(fs).toUtf8();
        return;
    case TDataType::BOOL: param.Value = element.ToBool(); return;
    case TDataType::INT8:
    case TDataType::UINT8:
    case TDataType::INT16:
    // Integers are read through their text under the format settings, so an argument of "12" and
    // one of 12 give the same value.
    case TDataType::INT32: param.Value = Variant(element.ToString(fs)).ToInt(fs); return;
    case TDataType::DOUBLE:
    case TDataType::BCD:
        // Passed through a currency value: four decimal places reach the server.
        param.Value = Currency::Parse(element.ToString(fs), fs).ToDouble();
        return;
    case TDataType::INT64:
    case TDataType::UINT64: param.Value = Variant(element.ToString(fs)).ToInt64(fs); return;
    case TDataType::Currency: param.Value = Currency::Parse(element.ToString(fs), fs); return;
    case TDataType::Variant: param.Value = element; return;
    default: NotPrepared(param.DataType, QStringLiteral("o parâmetro"), param.Name);
    }
}

Variant ReturnValue(const TServerMethodParam& param)
{
    const Variant& v = param.Value;
    switch (param.DataType) {
    case TDataType::ZSTRING:
    case TDataType::WideString: return v.ToString();
    case TDataType::DATE:
    case TDataType::DATETIME:
    case TDataType::TIMESTAMP: return v.ToDateTime();
    case TDataType::BLOB:
    case TDataType::Variant:
    case TDataType::TABLE: return v;
    case TDataType::BOOL: return v.ToBool();
    // The casts truncate to the declared width; for example, 300 returned as INT8 gives 44.
    case TDataType::INT16: return Variant::Int16(int16_t(v.ToInt()));
    case TDataType::INT32: return v.ToInt();
    case TDataType::INT8:
    case TDataType::UINT8: return Variant::Int8(int8_t(v.ToInt()));
    case TDataType::DOUBLE:
    case TDataType::BCD:
    case TDataType::Currency: return v.ToDouble();
    case TDataType::INT64:
    case TDataType::UINT64: return Variant(int64_t(v.ToInt64()));
    case TDataType::JSON: {
        const QJsonValue& j = param.RawJson;
        QString text;
        if (j.isObject())
            text = QString::fromUtf8(QJsonDocument(j.toObject()).toJson(QJsonDocument::Compact));
        else if (j.isArray())
            text = QString::fromUtf8(QJsonDocument(j.toArray()).toJson(QJsonDocument::Compact));
        else
            text = QString::fromUtf8(QJsonDocument(QJsonArray{j}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
        return EscapeJsonText(text);
    }
    default: NotPrepared(param.DataType, QStringLiteral("o retorno"), param.Name);
    }
}

Variant CallServerMethod(TServerConnection& connection, const QString& method, const TVariantArray& args,
                         int timeoutSeconds)
{
    TServerMethodCommand command(connection);
    command.SetText(method);
    command.SetCommandTimeout(timeoutSeconds);
    command.Prepare();
    QList<TServerMethodParam>& params = command.Parameters();
    const bool hasReturn = !params.isEmpty() && params.last().Name == QLatin1String("ReturnParameter");
    const qsizetype inputs = hasReturn ? params.size() - 1 : params.size();
    // With three declared parameters, the last being ReturnParameter, exactly two arguments are
    // expected; any other count throws before anything is sent.
    if (inputs != args.size())
        throw Exception("Numero de parâmetros inválidos para a chamada do metodos \"" + method +
                        "\", esperado " + QString::number(inputs) + " encontrado " +
                        QString::number(args.size()));
    for (qsizetype i = 0; i < inputs; ++i)
        AssignArgument(params[i], args[i]);
    command.ExecuteUpdate();
    return hasReturn ? ReturnValue(params.last()) : Variant();
}
