/*
 * Builds the JSON body of a method-metadata request and turns the server's answer into a
 * TServerMethodInfo.
 */
#include "WireProtocol.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace WireProtocol {

QByteArray MetadataBody(const QString& method)
{
    return QJsonDocument(QJsonObject{{"method", method}}).toJson(QJsonDocument::Compact);
}

TServerMethodInfo ParseMetadata(const QString& method, const QJsonObject& answer)
{
    const QJsonValue result = answer.value("result");
    // The result object and its params array must both be present; an empty params array is
    // accepted and gives no parameters.
    if (!result.isObject() || !result.toObject().value("params").isArray())
        throw EServerError("Invalid method metadata for \"" + method + "\"", QString());
    TServerMethodInfo info;
    // When the answer has no method name, the name that was asked for is used.
    info.Name = result.toObject().value("method").toString(method);
    for (const QJsonValue p : result.toObject().value("params").toArray()) {
        const QJsonObject o = p.toObject();
        // A parameter with no name reads as empty, and an unlisted or missing type reads as
        // UNKNOWN.
        info.Parameters.append({o.value("name").toString(), DataTypeFromName(o.value("type").toString())});
    }
    return info;
}

} // namespace WireProtocol
