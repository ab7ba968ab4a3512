#pragma once

// Internal: what the packet JSON codec and its fast reader share.

#include "DataTypes.h"
#include "RecordStore.h"

#include <QByteArrayView>
#include <QJsonValue>

#include <memory>
#include <vector>

namespace varizo_data_detail {

// The "fields" array of a packet; throws EConvertError naming the place of the first fault.
[[nodiscard]] std::vector<TFieldDef> FieldsFromJson(const QJsonValue& json, const QString& where, int depth);

// Reads a plain packet (no change log) straight from its text into the columns, without building
// a JSON document. Gives up (nullptr) at anything unusual; the caller then decodes through
// QJsonDocument, which also words the error.
[[nodiscard]] std::shared_ptr<TRecordStore> ReadPlainPacket(QByteArrayView text);

} // namespace varizo_data_detail
