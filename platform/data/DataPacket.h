#pragma once

#include "DataTypes.h"

#include <Variant.h>

#include <QByteArray>
#include <QJsonValue>

#include <memory>

namespace varizo_data_detail {
struct TRecordStore;
}

// The whole content of a dataset as one value: field structure (with nested structures),
// rows, nested rows and, when asked, the change log (each row's status and original values).
// A delta is a packet with the change log that holds only the changed rows (and the unchanged
// rows whose nested rows changed, with status usUnmodified).
//
// Packets are immutable once built and cheap to copy (shared content). A dataset gives one with
// TClientDataSet::Data() / Delta() and takes one with SetData(); the JSON format is in
// docs/packets.md. Build packets with a TClientDataSet (FieldDefs, CreateDataSet, Append...,
// MergeChangeLog, Data) and read them with the accessors below or by loading them into a dataset.
class TDataPacket final : public TVariantPacket
{
public:
    TDataPacket(); // no fields, no rows
    ~TDataPacket() override;
    TDataPacket(const TDataPacket&);
    TDataPacket& operator=(const TDataPacket&);

    [[nodiscard]] const std::vector<TFieldDef>& Fields() const;
    [[nodiscard]] int FieldIndex(const QString& name) const; // -1 when absent; case-insensitive
    [[nodiscard]] bool HasChangeLog() const;

    // Rows in their stored order (deleted rows included when the packet has a change log).
    [[nodiscard]] int RowCount() const;
    [[nodiscard]] TUpdateStatus RowStatus(int row) const;
    [[nodiscard]] Variant Value(int row, int field) const;
    [[nodiscard]] Variant Value(int row, const QString& field) const; // throws for an unknown name
    // The value the server last had: for usModified and usDeleted rows the original value,
    // otherwise the current one.
    [[nodiscard]] Variant OldValue(int row, int field) const;
    // The nested rows of one row for a ftDataSet field, as a packet of their own.
    [[nodiscard]] TDataPacket Detail(int row, int field) const;

    // A packet inside a Variant (and back: throws EConvertError when the Variant holds none).
    [[nodiscard]] Variant ToVariant() const;
    [[nodiscard]] static TDataPacket FromVariant(const Variant& value);

    // JSON codec shared with the server (docs/packets.md). Decoding validates everything and
    // throws EConvertError naming the place ("rows[12][3]: 'x' is not a valid integer value").
    [[nodiscard]] QJsonValue ToJson() const;
    [[nodiscard]] QByteArray ToJsonText() const;
    [[nodiscard]] static TDataPacket FromJson(const QJsonValue& json);
    [[nodiscard]] static TDataPacket FromJsonText(QByteArrayView text);

    // Internal: the engine's storage.
    explicit TDataPacket(std::shared_ptr<const varizo_data_detail::TRecordStore> store, uint32_t group,
                         bool changeLog);
    [[nodiscard]] const std::shared_ptr<const varizo_data_detail::TRecordStore>& Store() const { return m_store; }
    [[nodiscard]] uint32_t Group() const { return m_group; }

private:
    std::shared_ptr<const varizo_data_detail::TRecordStore> m_store;
    uint32_t m_group = 0;
    bool m_changeLog = false;
    std::shared_ptr<const std::vector<uint32_t>> m_rows; // rowSlots of m_group, in order
};

// Installs the packet codec of lib/VariantJson.h so a Variant holding a TDataPacket encodes and
// decodes as {"$":"packet","v":...}. Idempotent; every TClientDataSet constructor calls it, and a
// program that moves packets without creating a dataset calls it once at start-up.
void RegisterDataPacketJson();
