/*
 * Builds and reads row data packets. MakeRowsPacket describes each column as a JSON field and
 * turns every cell into JSON by the column's type name; TDataPacket::FromJson then makes the
 * packet. ReadRowsPacket goes the other way, listing the packet's fields and then its values row
 * by row.
 */
#include "Packets.h"

#include "DataPacket.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace {
// Packet texts of dates and times: the day count as a calendar date to the millisecond, no time zone.
QString DayCountText(TDateTime value)
{
    // Day counts start at 30 December 1899 in UTC, so 1.5 is 1899-12-31T12:00:00.000; llround
    // takes the nearest millisecond instead of truncating.
    static const QDateTime origin(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    return origin.addMSecs(qint64(std::llround(value.Value() * 86400000.0))).toString("yyyy-MM-ddTHH:mm:ss.zzz");
}

QJsonValue CellJson(const Variant& v, const QString& type)
{
    if (v.IsNullOrEmpty())
        return QJsonValue(QJsonValue::Null);
    if (type == "int8" || type == "int16" || type == "int32")
        return v.ToInt();
    // 64-bit integers go out as text, since a JSON number is a double and loses integers past
    // 2^53.
    if (type == "int64")
        return QString::number(v.ToInt64());
    if (type == "double")
        return v.ToDouble();
    // Currency and BCD use en-US formatting, so the decimal separator is a dot whatever the
    // locale.
    if (type == "currency" || type == "bcd")
        return v.ToCurrency().ToString(TFormatSettings::EnUS());
    if (type == "boolean")
        return v.ToBool();
    if (type == "date" || type == "time" || type == "datetime")
        return DayCountText(v.ToDateTime());
    if (type == "bytes")
        return QString::fromLatin1(v.ToBytes().toBase64());
    // Any other type name, text among them, is written as the value's string form.
    return v.ToString();
}
} // namespace

Variant MakeRowsPacket(const QList<PacketColumn>& columns, const QList<TVariantArray>& rows)
{
    QJsonArray fields;
    for (const PacketColumn& c : columns)
        fields.append(QJsonObject{{"name", c.Name}, {"type", c.Type}, {"size", c.Size}, {"required", c.Required}});
    QJsonArray data;
    for (const TVariantArray& row : rows) {
        QJsonArray r;
        for (qsizetype i = 0; i < columns.size(); ++i)
            r.append(CellJson(i < row.size() ? row[i] : Variant::Null(), columns[i].Type));
        data.append(r);
    }
    return TDataPacket::FromJson(QJsonObject{{"fields", fields}, {"rows", data}}).ToVariant();
}

PacketRows ReadRowsPacket(const Variant& packet)
{
    const TDataPacket p = TDataPacket::FromVariant(packet);
    PacketRows out;
    for (const TFieldDef& f : p.Fields())
        out.Columns.append({f.Name, FieldTypeName(f.DataType), f.Size, f.Required});
    for (int r = 0; r < p.RowCount(); ++r) {
        TVariantArray row;
        for (int c = 0; c < int(p.Fields().size()); ++c)
            row.append(p.Value(r, c));
        out.Rows.append(row);
    }
    return out;
}
