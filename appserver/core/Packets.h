#pragma once

#include "Variant.h"

#include <QList>
#include <QString>

// Field types of the rows the server sends, named as the dataset engine names them.
struct PacketColumn
{
    QString Name;
    QString Type; // "String", "Integer", "SmallInt", "LargeInt", "Float", "Currency", "Boolean",
                  // "DateTime", "Date", "Time", "Blob", "Memo"
    int Size = 0; // characters for String, else 0
    bool Required = false;
};

// A flat data packet of rows; one row holds one value per column, in column order.
// Built with the dataset engine when it is linked, else with a stand-in of the same JSON shape.
[[nodiscard]] Variant MakeRowsPacket(const QList<PacketColumn>& columns, const QList<TVariantArray>& rows);

// Columns and rows of any data packet (the stand-in's or the engine's, flat level only).
struct PacketRows
{
    QList<PacketColumn> Columns;
    QList<TVariantArray> Rows;
};
[[nodiscard]] PacketRows ReadRowsPacket(const Variant& packet);

// Makes sure packets can travel inside variants in this process (the engine's codec when linked).
void EnsurePacketCodec();
