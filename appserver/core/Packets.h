#pragma once

#include "Variant.h"

#include <QList>
#include <QString>

// One column of a flat packet of rows, typed with the dataset engine's type names (docs/packets.md):
// "int16", "int32", "int64", "double", "currency", "string", "memo", "boolean", "date", "time",
// "datetime", "bytes".
struct PacketColumn
{
    QString Name;
    QString Type;
    int Size = 0; // characters for "string", else 0
    bool Required = false;
};

// A flat data packet (the dataset engine's TDataPacket) of rows; one value per column, in order.
[[nodiscard]] Variant MakeRowsPacket(const QList<PacketColumn>& columns, const QList<TVariantArray>& rows);

// Columns and rows of a flat data packet.
struct PacketRows
{
    QList<PacketColumn> Columns;
    QList<TVariantArray> Rows;
};
[[nodiscard]] PacketRows ReadRowsPacket(const Variant& packet);

