/*
 * Maps TDataType values to their wire names and back through one table indexed by the enum's
 * numeric value, so the table's order must match the order in which the enum declares its values.
 */
#include "WireDataTypes.h"

#include <array>

namespace {
constexpr std::array<const char*, 31> kNames = {
    "UNKNOWN", "ZSTRING",  "DATE",   "BLOB",       "BOOL",     "INT16",     "INT32",     "DOUBLE",
    "BCD",     "BYTES",    "TIME",   "DATETIME",   "UINT16",   "UINT32",    "VARBYTES",  "CURSOR",
    "INT64",   "UINT64",   "ADT",    "ARRAY_TYPE", "REF",      "TABLE",     "TIMESTAMP", "Currency",
    "WideString", "SINGLE", "INT8",  "UINT8",      "Variant",  "TIMESTAMPOFFSET", "JSON"};
}

QString DataTypeName(TDataType type)
{
    const auto i = static_cast<size_t>(type);
    // Any value outside the table, such as a cast of 31 or more, is named "UNKNOWN".
    return i < kNames.size() ? QString::fromLatin1(kNames[i]) : QStringLiteral("UNKNOWN");
}

TDataType DataTypeFromName(const QString& name)
{
    // A linear scan in which the first exact match wins, so an empty or unlisted name falls
    // through to UNKNOWN.
    for (size_t i = 0; i < kNames.size(); ++i)
        if (name == QLatin1String(kNames[i]))
            return static_cast<TDataType>(i);
    return TDataType::UNKNOWN;
}
