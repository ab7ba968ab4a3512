#include "Packets.h"

#include "VariantJson.h"

#include <QJsonArray>
#include <QJsonObject>

#include <mutex>

namespace {
// Stand-in packet until the dataset engine's packet class is linked; its JSON has the same shape.
class RowsPacket final : public TVariantPacket
{
public:
    PacketRows Data;
};

QJsonValue RowsToJson(const TVariantPacket& packet)
{
    const auto* rows = dynamic_cast<const RowsPacket*>(&packet);
    if (!rows)
        throw EConvertError("Pacote de dados de tipo desconhecido");
    QJsonArray fields;
    for (const PacketColumn& c : rows->Data.Columns) {
        QJsonObject f{{"name", c.Name}, {"type", c.Type}};
        if (c.Size > 0)
            f.insert("size", c.Size);
        if (c.Required)
            f.insert("required", true);
        fields.append(f);
    }
    QJsonArray data;
    for (const TVariantArray& row : rows->Data.Rows) {
        QJsonArray r;
        for (const Variant& v : row)
            r.append(VariantToJson(v));
        data.append(r);
    }
    return QJsonObject{{"fields", fields}, {"rows", data}};
}

std::shared_ptr<const TVariantPacket> RowsFromJson(const QJsonValue& json)
{
    if (!json.isObject())
        throw EConvertError("Pacote de dados inválido");
    auto packet = std::make_shared<RowsPacket>();
    const QJsonObject o = json.toObject();
    for (const QJsonValue& f : o.value("fields").toArray()) {
        const QJsonObject fo = f.toObject();
        packet->Data.Columns.append({fo.value("name").toString(), fo.value("type").toString(),
                                     fo.value("size").toInt(), fo.value("required").toBool()});
    }
    for (const QJsonValue& r : o.value("rows").toArray()) {
        TVariantArray row;
        for (const QJsonValue& v : r.toArray())
            row.append(VariantFromJson(v));
        if (row.size() != packet->Data.Columns.size())
            throw EConvertError("Pacote de dados com linha de tamanho errado");
        packet->Data.Rows.append(row);
    }
    return packet;
}
} // namespace

void EnsurePacketCodec()
{
    static std::once_flag once;
    std::call_once(once, [] { SetVariantPacketCodec(RowsToJson, RowsFromJson); });
}

Variant MakeRowsPacket(const QList<PacketColumn>& columns, const QList<TVariantArray>& rows)
{
    EnsurePacketCodec();
    auto packet = std::make_shared<RowsPacket>();
    packet->Data.Columns = columns;
    packet->Data.Rows = rows;
    return Variant(std::shared_ptr<const TVariantPacket>(std::move(packet)));
}

PacketRows ReadRowsPacket(const Variant& packet)
{
    const auto p = packet.ToPacket();
    const auto* rows = dynamic_cast<const RowsPacket*>(p.get());
    if (!rows)
        throw EConvertError("O valor não é um pacote de dados");
    return rows->Data;
}
