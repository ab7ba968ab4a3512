#pragma once

#include <QString>

// Declared data types of server-method parameters; the names are those used on the wire and in
// messages ("Tipo INT32 não preparado ...").
enum class TDataType
{
    UNKNOWN,
    ZSTRING,
    DATE,
    BLOB,
    BOOL,
    INT16,
    INT32,
    DOUBLE,
    BCD,
    BYTES,
    TIME,
    DATETIME,
    UINT16,
    UINT32,
    VARBYTES,
    CURSOR,
    INT64,
    UINT64,
    ADT,
    ARRAY_TYPE,
    REF,
    TABLE,
    TIMESTAMP,
    Currency,
    WideString,
    SINGLE,
    INT8,
    UINT8,
    Variant,
    TIMESTAMPOFFSET,
    JSON,
};

[[nodiscard]] QString DataTypeName(TDataType type);
// Unknown names read as UNKNOWN (compared exactly: "Currency" and "CURRENCY" differ on purpose).
[[nodiscard]] TDataType DataTypeFromName(const QString& name);
