#pragma once

#include "HttpTransport.h"
#include "ServerConnection.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// Endpoints and shapes of docs/protocol.md, in one place for the client.
namespace WireProtocol {

inline constexpr const char* kTokenHeader = kSessionTokenHeader;
inline const QByteArray kCallPath = "call";
inline const QByteArray kMetadataPath = "metadata";
inline const QByteArray kPingPath = "ping";

[[nodiscard]] QByteArray MetadataBody(const QString& method);
// Reads {"result":{"method":..,"params":[{"name":..,"type":..},...]}}; throws EServerError when the
// answer has another shape.
[[nodiscard]] TServerMethodInfo ParseMetadata(const QString& method, const QJsonObject& answer);

} // namespace WireProtocol
