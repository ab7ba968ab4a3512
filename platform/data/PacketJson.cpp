/*
 * Encodes TDataPacket as JSON and decodes it back. The encoder writes a "fields" list (name, type,
 * size, required, provider flags, kind, nested fields) and "rows": plain rows are arrays of cells,
 * and change-log rows are objects with a status, their values, and original values when modified
 * or deleted. The decoder checks every part and throws EConvertError "Malformed data packet",
 * naming a path such as rows[3].original[2] and the offending value. FromJsonText first tries the
 * fast plain-packet reader and falls back to QJsonDocument. RegisterDataPacketJson installs this
 * pair once as the Variant packet codec.
 */
#include "DataPacket.h"
#include "PacketJson.h"

#include <DateTime.h>
#include <Exceptions.h>
#include <VariantJson.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <cmath>
#include <mutex>

using namespace varizo_data_detail;

namespace {

// A fixed '.' decimal separator keeps currency text the same on every locale. It is built once, on
// first use.
const TFormatSettings& Dot()
{
    static const TFormatSettings fs = [] {
        TFormatSettings s = TFormatSettings::EnUS();
        s.DecimalSeparator = '.';
        s.ThousandSeparator = ',';
        return s;
    }();
    return fs;
}

// The return after the switch covers values outside the four statuses.
const char* StatusName(TUpdateStatus s)
{
    switch (s) {
    case usUnmodified: return "unmodified";
    case usModified: return "modified";
    case usInserted: return "inserted";
    case usDeleted: return "deleted";
    }
    return "unmodified";
}

// 2^53, which is 9007199254740992, is the range in which a double holds every integer exactly.
// ftLargeint values beyond it are written as strings: 2^53+1 becomes "9007199254740993".
constexpr int64_t kMaxSafeInt = int64_t(1) << 53;

// Dates that convert to ISO 8601 go out as text, and others as their raw day count. The decoder
// accepts both forms.
QJsonValue DateToJson(double days)
{
    QString text;
    return TryDateTimeToISO8601(days, text) ? QJsonValue(text) : QJsonValue(days);
}

// A null cell is JSON null for every type. The other branches choose the JSON form that the
// decoder below accepts back for the same type.
QJsonValue CellToJson(const TColumn& c, uint32_t slot)
{
    if (c.IsNull(slot))
        return QJsonValue(QJsonValue::Null);
    switch (c.type) {
    case ftShortint:
    case ftSmallint:
    case ftInteger:
    case ftAutoInc: return QJsonValue(c.i32[slot]);
    case ftLargeint: {
        const int64_t v = c.i64[slot];
        if (v >= -kMaxSafeInt && v <= kMaxSafeInt)
            return QJsonValue(qint64(v));
        return QJsonValue(QString::number(v));
    }
    // Currency and BCD are stored as raw scaled integers and written as dot-separated text, so no
    // precision is lost through a double.
    case ftCurrency:
    case ftBCD: return QJsonValue(Currency::FromRaw(c.i64[slot]).ToString(Dot()));
    // JSON has no NaN or infinity numbers, so these become the strings that CellFromJson maps
    // back.
    case ftFloat: {
        const double v = c.f64[slot];
        if (std::isnan(v))
            return QJsonValue(QStringLiteral("NaN"));
        if (std::isinf(v))
            return QJsonValue(v > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity"));
        return QJsonValue(v);
    }
    case ftDate:
    case ftTime:
    case ftDateTime: return DateToJson(c.f64[slot]);
    case ftBoolean: return QJsonValue(bool(c.b[slot]));
    case ftString:
    case ftMemo: return QJsonValue(c.Str(slot).toString());
    case ftBytes: return QJsonValue(QString::fromLatin1(c.bytes[slot].toBase64()));
    // Types without a case become null. Nested datasets never reach here, because RowsToJson
    // recurses into them instead.
    default: return QJsonValue(QJsonValue::Null);
    }
}

QJsonValue VariantCellToJson(TFieldType type, const Variant& v)
{
    // Originals are kept as Variants; encode them through a one-cell column to share the rules.
    TColumn c;
    c.Init(type);
    c.Resize(1);
    c.Set(0, v);
    return CellToJson(c, 0);
}

// Flags are written in a fixed order. The "kind" key appears only for internal calculated fields,
// and the decoder treats an absent kind as data.
QJsonArray FieldsToJson(const std::vector<TFieldDef>& defs)
{
    QJsonArray out;
    for (const auto& def : defs) {
        QJsonObject o;
        o["name"] = def.Name;
        o["type"] = FieldTypeName(def.DataType);
        o["size"] = def.Size;
        o["required"] = def.Required;
        QJsonArray flags;
        if (def.ProviderFlags.testFlag(pfInUpdate))
            flags.append("inUpdate");
        if (def.ProviderFlags.testFlag(pfInWhere))
            flags.append("inWhere");
        if (def.ProviderFlags.testFlag(pfInKey))
            flags.append("inKey");
        if (def.ProviderFlags.testFlag(pfHidden))
            flags.append("hidden");
        o["flags"] = flags;
        if (def.Kind == fkInternalCalc)
            o["kind"] = "internalCalc";
        if (def.DataType == ftDataSet)
            o["fields"] = FieldsToJson(def.ChildDefs);
        out.append(o);
    }
    return out;
}

// group selects the rows to write: the top group, or the child rows of one parent slot. A nested
// column therefore recurses with the current row's slot as its group.
QJsonArray RowsToJson(const TRecordStore& store, uint32_t group, bool changeLog)
{
    QJsonArray rows;
    const auto rowSlots = RowsOf(&store, group, changeLog);
    for (uint32_t s : *rowSlots) {
        QJsonArray values;
        for (size_t c = 0; c < store.cols.size(); ++c) {
            if (store.children[c])
                values.append(RowsToJson(*store.children[c], s, changeLog));
            else
                values.append(CellToJson(store.cols[c], s));
        }
        if (!changeLog) {
            rows.append(values);
            continue;
        }
        QJsonObject o;
        const TUpdateStatus st = store.Status(s);
        o["status"] = StatusName(st);
        o["values"] = values;
        // Original values come from the recorded originals when present, and otherwise from the
        // current cells. Nested columns always get null, because their own rows carry their
        // history.
        if (st == usModified || st == usDeleted) {
            QJsonArray original;
            auto it = store.originals.find(s);
            for (size_t c = 0; c < store.cols.size(); ++c) {
                if (store.children[c])
                    original.append(QJsonValue(QJsonValue::Null));
                else if (it != store.originals.end())
                    original.append(VariantCellToJson(store.defs[c].DataType, it->second[c]));
                else
                    original.append(CellToJson(store.cols[c], s));
            }
            o["original"] = original;
        }
        rows.append(o);
    }
    return rows;
}

// ---- decoding

[[noreturn]] void Bad(const QString& where, const QString& what)
{
    throw EConvertError(QString("Malformed data packet: %1: %2").arg(where, what));
}

// Renders a value for error messages. Strings longer than 40 characters are cut and marked with
// "...", and numbers use 17 significant digits so the exact value shows.
QString Shown(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Null: return "null";
    case QJsonValue::Bool: return v.toBool() ? "true" : "false";
    case QJsonValue::Double: return QString::number(v.toDouble(), 'g', 17);
    case QJsonValue::String: {
        QString s = v.toString();
        if (s.size() > 40)
            s = s.left(40) + "...";
        return '"' + s + '"';
    }
    case QJsonValue::Array: return "an array";
    case QJsonValue::Object: return "an object";
    default: return "nothing";
    }
}

// False when name (in any case) is already among names; adds it otherwise.
bool Unique(QSet<QString>& names, const QString& name)
{
    // Names are case-folded, so "ID" and "id" clash. Comparing the set's size before and after the
    // insert tells whether the name was new without a second lookup.
    const qsizetype before = names.size();
    names.insert(name.toCaseFolded());
    return names.size() != before;
}

} // namespace

// Nesting beyond 32 levels is refused. Keys that are absent leave the TFieldDef defaults in place,
// while keys that are present must be well formed: a size of 10.5, -1 or "10" is rejected.
std::vector<TFieldDef> varizo_data_detail::FieldsFromJson(const QJsonValue& json, const QString& where, int depth)
{
    if (depth > 32)
        Bad(where, "nested too deeply");
    if (!json.isArray())
        Bad(where, "the field list must be an array");
    std::vector<TFieldDef> defs;
    const QJsonArray arr = json.toArray();
    defs.reserve(size_t(arr.size()));
    // Every packet a server answers or a client sends is read here, so the place named in an error
    // is only spelled out when there is one, and names are checked for repeats in one pass.
    QSet<QString> names;
    names.reserve(arr.size());
    for (qsizetype i = 0; i < arr.size(); ++i) {
        const auto at = [&] { return QString("%1[%2]").arg(where).arg(i); };
        if (!arr[i].isObject())
            Bad(at(), "a field must be an object");
        const QJsonObject o = arr[i].toObject();
        TFieldDef def;
        // A name that is missing, not a string, or only whitespace is refused.
        if (!o.value("name").isString() || o.value("name").toString().trimmed().isEmpty())
            Bad(at(), "the field has no name");
        def.Name = o.value("name").toString();
        if (!Unique(names, def.Name))
            Bad(at(), QString("duplicate field '%1'").arg(def.Name));
        def.DataType = FieldTypeFromName(o.value("type").toString());
        if (def.DataType == ftUnknown)
            Bad(at(), QString("field '%1' has an unknown type %2").arg(def.Name, Shown(o.value("type"))));
        const QJsonValue size = o.value("size");
        if (!size.isUndefined()) {
            if (!size.isDouble() || size.toDouble() < 0 || size.toDouble() > 1e9 ||
                size.toDouble() != std::floor(size.toDouble()))
                Bad(at(), QString("field '%1' has an invalid size %2").arg(def.Name, Shown(size)));
            def.Size = size.toInt();
        }
        const QJsonValue req = o.value("required");
        if (!req.isUndefined()) {
            if (!req.isBool())
                Bad(at(), QString("field '%1': \"required\" must be true or false").arg(def.Name));
            def.Required = req.toBool();
        }
        const QJsonValue flags = o.value("flags");
        if (!flags.isUndefined()) {
            if (!flags.isArray())
                Bad(at(), QString("field '%1': \"flags\" must be an array").arg(def.Name));
            // A present "flags" array replaces the default flags entirely, so [] clears them. A
            // non-string entry reads as empty text and is rejected as unknown.
            def.ProviderFlags = {};
            for (const QJsonValue f : flags.toArray()) {
                const QString n = f.toString();
                if (n == "inUpdate")
                    def.ProviderFlags |= pfInUpdate;
                else if (n == "inWhere")
                    def.ProviderFlags |= pfInWhere;
                else if (n == "inKey")
                    def.ProviderFlags |= pfInKey;
                else if (n == "hidden")
                    def.ProviderFlags |= pfHidden;
                else
                    Bad(at(), QString("field '%1' has an unknown provider flag %2").arg(def.Name, Shown(f)));
            }
        }
        // Only "data" and "internalCalc" are accepted. A non-string kind reads as empty text and
        // is rejected.
        const QJsonValue kind = o.value("kind");
        if (!kind.isUndefined()) {
            if (kind.toString() == "internalCalc")
                def.Kind = fkInternalCalc;
            else if (kind.toString() != "data")
                Bad(at(), QString("field '%1' has an unknown kind %2").arg(def.Name, Shown(kind)));
        }
        // A nested dataset needs its own "fields" list, and errors in it name paths such as
        // fields[2].fields[0].
        if (def.DataType == ftDataSet) {
            if (def.Kind != fkData)
                Bad(at(), QString("field '%1': a nested dataset cannot be calculated").arg(def.Name));
            def.ChildDefs = FieldsFromJson(o.value("fields"), at() + ".fields", depth + 1);
        }
        defs.push_back(std::move(def));
    }
    return defs;
}

namespace {

// row is the row's place and part what follows it ("" or ".original"); the cell's place is
// only spelled out for an error.
Variant CellFromJson(const TFieldDef& def, const QJsonValue& v, const QString& row, const char* part, size_t column)
{
    // Null is accepted for every type before any type check.
    if (v.isNull())
        return Variant::Null();
    // Bad never returns, so this lambda only builds the cell's path and message when a check
    // fails.
    auto wrong = [&](const QString& expected) -> Variant {
        Bad(QString("%1%2[%3]").arg(row, QLatin1String(part)).arg(column),
            QString("field '%1' expects %2, found %3").arg(def.Name, expected, Shown(v)));
    };
    switch (def.DataType) {
    case ftShortint:
    case ftSmallint:
    case ftInteger:
    case ftAutoInc: {
        if (!v.isDouble())
            return wrong("an integer");
        const double x = v.toDouble();
        // The bounds follow the column width: -128..127 for ftShortint, -32768..32767 for
        // ftSmallint, and the 32-bit range otherwise. For ftShortint, 200 and 3.5 are both
        // rejected.
        const double lo = def.DataType == ftShortint ? INT8_MIN : def.DataType == ftSmallint ? INT16_MIN : INT32_MIN;
        const double hi = def.DataType == ftShortint ? INT8_MAX : def.DataType == ftSmallint ? INT16_MAX : INT32_MAX;
        if (x != std::floor(x) || x < lo || x > hi)
            return wrong(QString("an integer from %1 to %2").arg(lo).arg(hi));
        return Variant(int(x));
    }
    // Numbers must stay within ±2^53. Larger values must arrive as decimal strings, as the encoder
    // writes them, and strings that overflow 64 bits fail to parse.
    case ftLargeint: {
        if (v.isDouble()) {
            const double x = v.toDouble();
            if (x != std::floor(x) || std::fabs(x) > double(kMaxSafeInt))
                return wrong("an integer");
            return Variant(int64_t(x));
        }
        bool ok = false;
        const qlonglong x = v.toString().toLongLong(&ok);
        if (!v.isString() || !ok)
            return wrong("an integer");
        return Variant(int64_t(x));
    }
    case ftCurrency:
    case ftBCD: {
        // Numbers are accepted up to 9e14 in magnitude. Text containing a comma is refused, so the
        // thousand separator in Dot() is never accepted on input.
        if (v.isDouble()) {
            if (!std::isfinite(v.toDouble()) || std::fabs(v.toDouble()) > 9e14)
                return wrong("a currency value");
            return Variant(Currency::FromDouble(v.toDouble()));
        }
        Currency c;
        if (!v.isString() || v.toString().contains(u',') || !Currency::TryParse(v.toString(), c, Dot()))
            return wrong("a currency value");
        return Variant(c);
    }
    case ftFloat: {
        if (v.isDouble())
            return Variant(v.toDouble());
        const QString s = v.toString();
        if (s == "NaN")
            return Variant(std::nan(""));
        if (s == "Infinity")
            return Variant(HUGE_VAL);
        if (s == "-Infinity")
            return Variant(-HUGE_VAL);
        return wrong("a number");
    }
    case ftDate:
    case ftTime:
    // A number is taken as a raw day count. Text must parse as ISO 8601.
    case ftDateTime: {
        TDateTime days = 0;
        if (v.isDouble())
            return Variant(TDateTime(v.toDouble()));
        if (!v.isString() || !TryISO8601ToDateTime(v.toString(), days))
            return wrong("a date and time (yyyy-mm-ddThh:nn:ss.zzz)");
        return Variant(days);
    }
    case ftBoolean:
        if (!v.isBool())
            return wrong("true or false");
        return Variant(v.toBool());
    case ftString:
    case ftMemo:
        if (!v.isString())
            return wrong("a text");
        return Variant(v.toString());
    case ftBytes: {
        if (!v.isString())
            return wrong("base64 text");
        // Decoding aborts on any invalid base64 character instead of skipping it.
        auto r = QByteArray::fromBase64Encoding(v.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!r)
            return wrong("base64 text");
        return Variant(*r);
    }
    default:
        return wrong("nothing");
    }
}

// A non-string status reads as empty text and is reported as unknown.
TUpdateStatus StatusFromName(const QJsonValue& v, const QString& where)
{
    const QString s = v.toString();
    if (s == "unmodified")
        return usUnmodified;
    if (s == "modified")
        return usModified;
    if (s == "inserted")
        return usInserted;
    if (s == "deleted")
        return usDeleted;
    Bad(where, QString("unknown row status %1").arg(Shown(v)));
}

// Absent or null rows mean no rows. Any error throws out of the whole decode, so the partly filled
// store is discarded with it.
void RowsFromJson(TRecordStore& store, uint32_t group, const QJsonValue& json, bool changeLog, const QString& where,
                  int depth)
{
    if (depth > 32)
        Bad(where, "nested too deeply");
    if (json.isNull() || json.isUndefined())
        return;
    if (!json.isArray())
        Bad(where, "rows must be an array");
    const QJsonArray rows = json.toArray();
    const size_t n = store.defs.size();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString at = QString("%1[%2]").arg(where).arg(i);
        QJsonArray values, original;
        TUpdateStatus st = usUnmodified;
        if (changeLog) {
            if (!rows[i].isObject())
                Bad(at, "a row of a packet with change log must be an object");
            const QJsonObject o = rows[i].toObject();
            st = StatusFromName(o.value("status"), at);
            if (!o.value("values").isArray())
                Bad(at, "the row has no \"values\" array");
            values = o.value("values").toArray();
            if (st == usModified || st == usDeleted) {
                if (!o.value("original").isArray())
                    Bad(at, "a modified or deleted row needs its \"original\" values");
                original = o.value("original").toArray();
                // Original values are required only for modified and deleted rows, and they must
                // have one entry per field, just like the values.
                if (size_t(original.size()) != n)
                    Bad(at, QString("expected %1 original values, found %2").arg(n).arg(original.size()));
            }
        } else {
            if (!rows[i].isArray())
                Bad(at, "a row must be an array of values");
            values = rows[i].toArray();
        }
        if (size_t(values.size()) != n)
            Bad(at, QString("expected %1 values, found %2").arg(n).arg(values.size()));
        // The slot is created only after the row's shape has been checked. Nested columns then
        // decode their rows into this slot's group.
        const uint32_t slot = store.NewSlot(group);
        for (size_t c = 0; c < n; ++c) {
            if (store.children[c])
                RowsFromJson(*store.children[c], slot, values[qsizetype(c)], changeLog,
                             QString("%1[%2]").arg(at).arg(c), depth + 1);
            else
                store.cols[c].Set(slot, CellFromJson(store.defs[c], values[qsizetype(c)], at, "", c));
        }
        store.status[slot] = uint8_t(st);
        // The originals map gets an entry only for rows that carried "original". Nested entries
        // are always null, whatever the JSON holds.
        if (!original.isEmpty()) {
            std::vector<Variant> orig(n);
            for (size_t c = 0; c < n; ++c)
                orig[c] = store.children[c] ? Variant::Null()
                                            : CellFromJson(store.defs[c], original[qsizetype(c)], at, ".original", c);
            store.originals.emplace(slot, std::move(orig));
        }
    }
}

} // namespace

// The "changeLog" key is written only when true, and the decoder reads an absent key as false.
QJsonValue TDataPacket::ToJson() const
{
    QJsonObject o;
    o["fields"] = FieldsToJson(m_store->defs);
    if (m_changeLog)
        o["changeLog"] = true;
    o["rows"] = RowsToJson(*m_store, m_group, m_changeLog);
    return o;
}

QByteArray TDataPacket::ToJsonText() const
{
    return QJsonDocument(ToJson().toObject()).toJson(QJsonDocument::Compact);
}

// The field list is decoded before the rows, because rows are checked against its column count and
// types.
TDataPacket TDataPacket::FromJson(const QJsonValue& json)
{
    if (!json.isObject())
        Bad("packet", "a data packet must be a JSON object");
    const QJsonObject o = json.toObject();
    auto defs = FieldsFromJson(o.value("fields"), "fields", 0);
    const QJsonValue log = o.value("changeLog");
    if (!log.isUndefined() && !log.isBool())
        Bad("changeLog", "must be true or false");
    const bool changeLog = log.toBool(false);
    auto store = std::make_shared<TRecordStore>(std::move(defs));
    RowsFromJson(*store, kTopGroup, o.value("rows"), changeLog, "rows", 0);
    return TDataPacket(store, kTopGroup, changeLog);
}

TDataPacket TDataPacket::FromJsonText(QByteArrayView text)
{
    // The fast reader handles only plain packets with no change log. For anything else it returns
    // nullptr and the full decoder below runs.
    if (auto store = ReadPlainPacket(text))
        return TDataPacket(store, kTopGroup, false);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError)
        throw EConvertError(QString("Malformed data packet: invalid JSON at offset %1: %2")
                                .arg(error.offset)
                                .arg(error.errorString()));
    // A well-formed document that is not an object, such as a top-level array, is passed as an
    // undefined value, so FromJson reports that a packet must be a JSON object.
    return FromJson(doc.object().isEmpty() && !doc.isObject() ? QJsonValue() : QJsonValue(doc.object()));
}

// call_once makes repeated registration harmless. The encoder refuses any TVariantPacket that is
// not a TDataPacket.
void RegisterDataPacketJson()
{
    static std::once_flag once;
    std::call_once(once, [] {
        SetVariantPacketCodec(
            [](const TVariantPacket& p) -> QJsonValue {
                const auto* packet = dynamic_cast<const TDataPacket*>(&p);
                if (!packet)
                    throw EConvertError("Unknown kind of data packet");
                return packet->ToJson();
            },
            [](const QJsonValue& json) -> std::shared_ptr<const TVariantPacket> {
                return std::make_shared<TDataPacket>(TDataPacket::FromJson(json));
            });
    });
}
