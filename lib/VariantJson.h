#pragma once

#include "Variant.h"

#include <QJsonValue>

#include <functional>

// Typed JSON for Variant values, shared by client and server.
//
//   Null      -> null                      Bool   -> true / false
//   Int32     -> 12 (JSON number)          String -> "text"
//   Empty     -> {"$":"empty"}
//   Int8      -> {"$":"int8","v":12}       Int16  -> {"$":"int16","v":12}
//   Int64     -> {"$":"int64","v":"9007199254740993"}        (decimal text: no precision loss)
//   Double    -> {"$":"double","v":1.5}    (NaN / Infinity / -Infinity as texts)
//   Currency  -> {"$":"currency","v":"1.2346"}               (exact, '.' as separator)
//   DateTime  -> {"$":"datetime","v":"2026-12-13T08:59:00.000","days":46004.374305555555}
//                "v" is the wall time to the millisecond for readers; "days" is authoritative.
//   Bytes     -> {"$":"bytes","v":"<base64>"}
//   Array     -> {"$":"array","v":[ ...typed values... ]}
//   Packet    -> {"$":"packet","v":{ ...data packet... }}    (format of the dataset engine)
//
// Anything else (a bare object or array, a non-integral bare number) is refused with EConvertError,
// except that a bare non-integral number is read as Double to be lenient with hand-written calls.
[[nodiscard]] QJsonValue VariantToJson(const Variant& value);
[[nodiscard]] Variant VariantFromJson(const QJsonValue& json);

// The dataset engine installs these so packets travel inside variants.
using TPacketToJson = std::function<QJsonValue(const TVariantPacket&)>;
using TPacketFromJson = std::function<std::shared_ptr<const TVariantPacket>(const QJsonValue&)>;
void SetVariantPacketCodec(TPacketToJson toJson, TPacketFromJson fromJson);
