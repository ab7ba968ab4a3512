#include "DataPacket.h"
#include "RecordStore.h"

#include <Exceptions.h>
#include <VariantJson.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <mutex>
#include <set>

using namespace varizo_data_detail;

namespace {

std::shared_ptr<const std::vector<uint32_t>> RowsOf(const TRecordStore* store, uint32_t group, bool changeLog)
{
    auto rows = std::make_shared<std::vector<uint32_t>>();
    if (!store)
        return rows;
    if (const auto* g = store->Group(group)) {
        rows->reserve(g->size());
        for (uint32_t s : *g) {
            if (!store->IsLive(s))
                continue;
            if (!changeLog && store->Status(s) == usDeleted)
                continue;
            rows->push_back(s);
        }
    }
    return rows;
}

const std::shared_ptr<const TRecordStore>& EmptyStore()
{
    static const std::shared_ptr<const TRecordStore> empty =
        std::make_shared<const TRecordStore>(std::vector<TFieldDef>());
    return empty;
}

} // namespace

TDataPacket::TDataPacket() : TDataPacket(EmptyStore(), kTopGroup, false) {}

TDataPacket::TDataPacket(std::shared_ptr<const TRecordStore> store, uint32_t group, bool changeLog)
    : m_store(std::move(store)), m_group(group), m_changeLog(changeLog)
{
    m_rows = RowsOf(m_store.get(), m_group, m_changeLog);
}

TDataPacket::~TDataPacket() = default;
TDataPacket::TDataPacket(const TDataPacket&) = default;
TDataPacket& TDataPacket::operator=(const TDataPacket&) = default;

const std::vector<TFieldDef>& TDataPacket::Fields() const { return m_store->defs; }

int TDataPacket::FieldIndex(const QString& name) const { return m_store->ColumnIndex(name); }

bool TDataPacket::HasChangeLog() const { return m_changeLog; }

int TDataPacket::RowCount() const { return int(m_rows->size()); }

namespace {

void CheckCell(const TDataPacket& p, int row, int field)
{
    if (row < 0 || row >= p.RowCount())
        throw EDatabaseError(QString("Data packet: row %1 out of range (%2 rows)").arg(row).arg(p.RowCount()));
    if (field < 0 || size_t(field) >= p.Fields().size())
        throw EDatabaseError(QString("Data packet: field %1 out of range (%2 fields)").arg(field).arg(p.Fields().size()));
}

} // namespace

TUpdateStatus TDataPacket::RowStatus(int row) const
{
    if (row < 0 || row >= RowCount())
        throw EDatabaseError(QString("Data packet: row %1 out of range (%2 rows)").arg(row).arg(RowCount()));
    return m_changeLog ? m_store->Status((*m_rows)[size_t(row)]) : usUnmodified;
}

Variant TDataPacket::Value(int row, int field) const
{
    CheckCell(*this, row, field);
    return m_store->cols[size_t(field)].Get((*m_rows)[size_t(row)]);
}

Variant TDataPacket::Value(int row, const QString& field) const
{
    const int f = FieldIndex(field);
    if (f < 0)
        throw EDatabaseError(QString("Data packet: field '%1' not found").arg(field));
    return Value(row, f);
}

Variant TDataPacket::OldValue(int row, int field) const
{
    CheckCell(*this, row, field);
    const uint32_t slot = (*m_rows)[size_t(row)];
    if (m_changeLog) {
        auto it = m_store->originals.find(slot);
        if (it != m_store->originals.end())
            return it->second[size_t(field)];
    }
    return m_store->cols[size_t(field)].Get(slot);
}

TDataPacket TDataPacket::Detail(int row, int field) const
{
    CheckCell(*this, row, field);
    const auto& child = m_store->children[size_t(field)];
    if (!child)
        throw EDatabaseError(QString("Data packet: field '%1' is not a nested dataset").arg(Fields()[size_t(field)].Name));
    return TDataPacket(child, (*m_rows)[size_t(row)], m_changeLog);
}

Variant TDataPacket::ToVariant() const
{
    return Variant(std::shared_ptr<const TVariantPacket>(std::make_shared<TDataPacket>(*this)));
}

TDataPacket TDataPacket::FromVariant(const Variant& value)
{
    const auto p = value.ToPacket();
    const auto* packet = dynamic_cast<const TDataPacket*>(p.get());
    if (!packet)
        throw EConvertError(QString("A %1 value is not a data packet").arg(value.TypeName()));
    return *packet;
}

// ---------------------------------------------------------------- JSON

namespace {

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

constexpr int64_t kMsPerDay = 86400000;
constexpr int64_t kMaxSafeInt = int64_t(1) << 53;

// Days from 1970-01-01 for a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = int64_t(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp + (mp < 10 ? 3 : -9);
    y += m <= 2;
}

const int64_t kEpochShift = DaysFromCivil(1899, 12, 30); // TDateTime day 0, in days from 1970

QJsonValue DateToJson(double days)
{
    if (!std::isfinite(days) || std::fabs(days) > 3.0e6)
        return QJsonValue(days);
    const int64_t ms = std::llround(days * double(kMsPerDay));
    int64_t day = ms / kMsPerDay;
    int64_t rem = ms % kMsPerDay;
    if (rem < 0) {
        rem += kMsPerDay;
        --day;
    }
    int64_t y;
    unsigned m, d;
    CivilFromDays(day + kEpochShift, y, m, d);
    if (y < 1 || y > 9999)
        return QJsonValue(days);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d.%03d", int(y), m, d, int(rem / 3600000),
                  int(rem / 60000 % 60), int(rem / 1000 % 60), int(rem % 1000));
    return QJsonValue(QString::fromLatin1(buf));
}

bool Digits(QStringView s, qsizetype at, int n, int& out)
{
    out = 0;
    if (at + n > s.size())
        return false;
    for (int i = 0; i < n; ++i) {
        const QChar c = s[at + i];
        if (!c.isDigit() || c.unicode() > '9')
            return false;
        out = out * 10 + (c.unicode() - '0');
    }
    return true;
}

bool DateFromText(QStringView s, double& days)
{
    int y, mo, d, h = 0, mi = 0, se = 0, ms = 0;
    if (s.size() != 10 && s.size() != 19 && s.size() != 23)
        return false;
    if (!Digits(s, 0, 4, y) || s[4] != u'-' || !Digits(s, 5, 2, mo) || s[7] != u'-' || !Digits(s, 8, 2, d))
        return false;
    if (s.size() >= 19) {
        if ((s[10] != u'T' && s[10] != u' ') || !Digits(s, 11, 2, h) || s[13] != u':' || !Digits(s, 14, 2, mi) ||
            s[16] != u':' || !Digits(s, 17, 2, se))
            return false;
        if (s.size() == 23 && (s[19] != u'.' || !Digits(s, 20, 3, ms)))
            return false;
    }
    static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > kDays[mo - 1] || h > 23 || mi > 59 || se > 59)
        return false;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (mo == 2 && d == 29 && !leap)
        return false;
    const int64_t day = DaysFromCivil(y, unsigned(mo), unsigned(d)) - kEpochShift;
    const int64_t total = day * kMsPerDay + ((int64_t(h) * 60 + mi) * 60 + se) * 1000 + ms;
    days = double(total) / double(kMsPerDay);
    return true;
}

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
    case ftCurrency:
    case ftBCD: return QJsonValue(Currency::FromRaw(c.i64[slot]).ToString(Dot()));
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

std::vector<TFieldDef> FieldsFromJson(const QJsonValue& json, const QString& where, int depth)
{
    if (depth > 32)
        Bad(where, "nested too deeply");
    if (!json.isArray())
        Bad(where, "the field list must be an array");
    std::vector<TFieldDef> defs;
    const QJsonArray arr = json.toArray();
    for (qsizetype i = 0; i < arr.size(); ++i) {
        const QString at = QString("%1[%2]").arg(where).arg(i);
        if (!arr[i].isObject())
            Bad(at, "a field must be an object");
        const QJsonObject o = arr[i].toObject();
        TFieldDef def;
        if (!o.value("name").isString() || o.value("name").toString().trimmed().isEmpty())
            Bad(at, "the field has no name");
        def.Name = o.value("name").toString();
        for (const auto& other : defs)
            if (other.Name.compare(def.Name, Qt::CaseInsensitive) == 0)
                Bad(at, QString("duplicate field '%1'").arg(def.Name));
        def.DataType = FieldTypeFromName(o.value("type").toString());
        if (def.DataType == ftUnknown)
            Bad(at, QString("field '%1' has an unknown type %2").arg(def.Name, Shown(o.value("type"))));
        const QJsonValue size = o.value("size");
        if (!size.isUndefined()) {
            if (!size.isDouble() || size.toDouble() < 0 || size.toDouble() > 1e9 ||
                size.toDouble() != std::floor(size.toDouble()))
                Bad(at, QString("field '%1' has an invalid size %2").arg(def.Name, Shown(size)));
            def.Size = size.toInt();
        }
        const QJsonValue req = o.value("required");
        if (!req.isUndefined()) {
            if (!req.isBool())
                Bad(at, QString("field '%1': \"required\" must be true or false").arg(def.Name));
            def.Required = req.toBool();
        }
        const QJsonValue flags = o.value("flags");
        if (!flags.isUndefined()) {
            if (!flags.isArray())
                Bad(at, QString("field '%1': \"flags\" must be an array").arg(def.Name));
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
                    Bad(at, QString("field '%1' has an unknown provider flag %2").arg(def.Name, Shown(f)));
            }
        }
        const QJsonValue kind = o.value("kind");
        if (!kind.isUndefined()) {
            if (kind.toString() == "internalCalc")
                def.Kind = fkInternalCalc;
            else if (kind.toString() != "data")
                Bad(at, QString("field '%1' has an unknown kind %2").arg(def.Name, Shown(kind)));
        }
        if (def.DataType == ftDataSet) {
            if (def.Kind != fkData)
                Bad(at, QString("field '%1': a nested dataset cannot be calculated").arg(def.Name));
            def.ChildDefs = FieldsFromJson(o.value("fields"), at + ".fields", depth + 1);
        }
        defs.push_back(std::move(def));
    }
    return defs;
}

Variant CellFromJson(const TFieldDef& def, const QJsonValue& v, const QString& where)
{
    if (v.isNull())
        return Variant::Null();
    auto wrong = [&](const QString& expected) -> Variant {
        Bad(where, QString("field '%1' expects %2, found %3").arg(def.Name, expected, Shown(v)));
    };
    switch (def.DataType) {
    case ftShortint:
    case ftSmallint:
    case ftInteger:
    case ftAutoInc: {
        if (!v.isDouble())
            return wrong("an integer");
        const double x = v.toDouble();
        const double lo = def.DataType == ftShortint ? INT8_MIN : def.DataType == ftSmallint ? INT16_MIN : INT32_MIN;
        const double hi = def.DataType == ftShortint ? INT8_MAX : def.DataType == ftSmallint ? INT16_MAX : INT32_MAX;
        if (x != std::floor(x) || x < lo || x > hi)
            return wrong(QString("an integer from %1 to %2").arg(lo).arg(hi));
        return Variant(int(x));
    }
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
    case ftDateTime: {
        double days = 0;
        if (v.isDouble())
            return Variant(TDateTime(v.toDouble()));
        if (!v.isString() || !DateFromText(v.toString(), days))
            return wrong("a date and time (yyyy-mm-ddThh:nn:ss.zzz)");
        return Variant(TDateTime(days));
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
        auto r = QByteArray::fromBase64Encoding(v.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!r)
            return wrong("base64 text");
        return Variant(*r);
    }
    default:
        return wrong("nothing");
    }
}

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
        const uint32_t slot = store.NewSlot(group);
        for (size_t c = 0; c < n; ++c) {
            const QString cellAt = QString("%1[%2]").arg(at).arg(c);
            if (store.children[c])
                RowsFromJson(*store.children[c], slot, values[qsizetype(c)], changeLog, cellAt, depth + 1);
            else
                store.cols[c].Set(slot, CellFromJson(store.defs[c], values[qsizetype(c)], cellAt));
        }
        store.status[slot] = uint8_t(st);
        if (!original.isEmpty()) {
            std::vector<Variant> orig(n);
            for (size_t c = 0; c < n; ++c)
                orig[c] = store.children[c] ? Variant::Null()
                                            : CellFromJson(store.defs[c], original[qsizetype(c)],
                                                           QString("%1.original[%2]").arg(at).arg(c));
            store.originals.emplace(slot, std::move(orig));
        }
    }
}


// ---- fast path for plain packets: straight from the text into the columns

// Reads a plain packet (no change log) without building a JSON document. Gives up (nullptr) at
// anything unusual, and the caller then decodes through QJsonDocument, which also words the error.
class TFastReader
{
public:
    TFastReader(const char* begin, const char* end) : p(begin), e(end) {}

    std::shared_ptr<TRecordStore> Read()
    {
        std::shared_ptr<TRecordStore> store;
        std::set<std::string> seen;
        Ws();
        if (!Eat('{'))
            return nullptr;
        bool first = true;
        for (;;) {
            Ws();
            if (Eat('}'))
                break;
            if (!first && !Eat(','))
                return nullptr;
            first = false;
            Ws();
            std::string key;
            if (!Key(key))
                return nullptr;
            Ws();
            if (!Eat(':'))
                return nullptr;
            Ws();
            if (seen.count(key))
                return nullptr; // a repeated key: the document reader decides
            seen.insert(key);
            if (key == "fields") {
                const char* start = p;
                if (!Skip(0))
                    return nullptr;
                QJsonParseError err;
                const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(start, p - start), &err);
                if (err.error != QJsonParseError::NoError || !doc.isArray())
                    return nullptr;
                try {
                    store = std::make_shared<TRecordStore>(FieldsFromJson(doc.array(), "fields", 0));
                } catch (const std::exception&) {
                    return nullptr;
                }
            } else if (key == "rows") {
                if (!store || !Rows(*store, kTopGroup, 0))
                    return nullptr;
            } else if (key == "changeLog") {
                if (!Lit("false"))
                    return nullptr;
            } else if (!Skip(0)) {
                return nullptr;
            }
        }
        Ws();
        return p == e && store ? store : nullptr;
    }

private:
    const char* p;
    const char* e;
    std::u16string m_text;

    void Ws()
    {
        while (p < e && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t'))
            ++p;
    }
    bool Eat(char c)
    {
        if (p < e && *p == c) {
            ++p;
            return true;
        }
        return false;
    }
    bool Lit(const char* lit)
    {
        const size_t n = std::strlen(lit);
        if (size_t(e - p) < n || std::memcmp(p, lit, n) != 0)
            return false;
        p += n;
        return true;
    }
    bool Key(std::string& out)
    {
        if (!Eat('"'))
            return false;
        const char* start = p;
        while (p < e && *p != '"' && *p != '\\')
            ++p;
        if (p >= e || *p != '"')
            return false;
        out.assign(start, p);
        ++p;
        return true;
    }
    // Decodes a JSON text into m_text (UTF-16).
    bool Text()
    {
        if (!Eat('"'))
            return false;
        m_text.clear();
        while (p < e) {
            const unsigned char c = static_cast<unsigned char>(*p);
            if (c == '"') {
                ++p;
                return true;
            }
            if (c < 0x20)
                return false;
            if (c == '\\') {
                if (++p >= e)
                    return false;
                switch (*p++) {
                case '"': m_text += u'"'; break;
                case '\\': m_text += u'\\'; break;
                case '/': m_text += u'/'; break;
                case 'b': m_text += u'\b'; break;
                case 'f': m_text += u'\f'; break;
                case 'n': m_text += u'\n'; break;
                case 'r': m_text += u'\r'; break;
                case 't': m_text += u'\t'; break;
                case 'u': {
                    if (e - p < 4)
                        return false;
                    unsigned v = 0;
                    for (int i = 0; i < 4; ++i) {
                        const char h = *p++;
                        v <<= 4;
                        if (h >= '0' && h <= '9')
                            v |= unsigned(h - '0');
                        else if (h >= 'a' && h <= 'f')
                            v |= unsigned(h - 'a' + 10);
                        else if (h >= 'A' && h <= 'F')
                            v |= unsigned(h - 'A' + 10);
                        else
                            return false;
                    }
                    m_text += char16_t(v);
                    break;
                }
                default: return false;
                }
                continue;
            }
            if (c < 0x80) {
                m_text += char16_t(c);
                ++p;
                continue;
            }
            // UTF-8 sequence
            unsigned cp;
            int extra;
            if ((c & 0xE0) == 0xC0) {
                cp = c & 0x1F;
                extra = 1;
            } else if ((c & 0xF0) == 0xE0) {
                cp = c & 0x0F;
                extra = 2;
            } else if ((c & 0xF8) == 0xF0) {
                cp = c & 0x07;
                extra = 3;
            } else {
                return false;
            }
            if (e - p <= extra)
                return false;
            ++p;
            for (int i = 0; i < extra; ++i) {
                const unsigned char cc = static_cast<unsigned char>(*p++);
                if ((cc & 0xC0) != 0x80)
                    return false;
                cp = (cp << 6) | (cc & 0x3F);
            }
            if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) ||
                cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
                return false;
            if (cp >= 0x10000) {
                cp -= 0x10000;
                m_text += char16_t(0xD800 + (cp >> 10));
                m_text += char16_t(0xDC00 + (cp & 0x3FF));
            } else {
                m_text += char16_t(cp);
            }
        }
        return false;
    }
    // An integral JSON number without fraction or exponent.
    bool Integer(int64_t& out)
    {
        bool neg = Eat('-');
        if (p >= e || *p < '0' || *p > '9')
            return false;
        uint64_t v = 0;
        int digits = 0;
        while (p < e && *p >= '0' && *p <= '9') {
            v = v * 10 + uint64_t(*p++ - '0');
            if (++digits > 15)
                return false;
        }
        if (p < e && (*p == '.' || *p == 'e' || *p == 'E'))
            return false;
        out = neg ? -int64_t(v) : int64_t(v);
        return true;
    }
    bool Number(double& out)
    {
        const char* start = p;
        while (p < e && (std::isdigit(static_cast<unsigned char>(*p)) || *p == '-' || *p == '+' || *p == '.' ||
                         *p == 'e' || *p == 'E'))
            ++p;
        const auto r = std::from_chars(start, p, out);
        return r.ec == std::errc() && r.ptr == p && p > start;
    }
    bool Skip(int depth)
    {
        if (depth > 64)
            return false;
        Ws();
        if (p >= e)
            return false;
        if (*p == '"')
            return Text();
        if (*p == '{' || *p == '[') {
            const char close = *p == '{' ? '}' : ']';
            const bool object = *p == '{';
            ++p;
            Ws();
            if (Eat(close))
                return true;
            for (;;) {
                Ws();
                if (object) {
                    if (!Text())
                        return false;
                    Ws();
                    if (!Eat(':'))
                        return false;
                }
                if (!Skip(depth + 1))
                    return false;
                Ws();
                if (Eat(close))
                    return true;
                if (!Eat(','))
                    return false;
            }
        }
        if (Lit("true") || Lit("false") || Lit("null"))
            return true;
        double d;
        return Number(d);
    }

    bool Cell(TRecordStore& store, size_t c, uint32_t slot, int depth)
    {
        TColumn& col = store.cols[c];
        if (Lit("null"))
            return true; // new cells are null
        switch (col.type) {
        case ftShortint:
        case ftSmallint:
        case ftInteger:
        case ftAutoInc: {
            int64_t v;
            if (!Integer(v))
                return false;
            const int64_t lo = col.type == ftShortint ? INT8_MIN : col.type == ftSmallint ? INT16_MIN : INT32_MIN;
            const int64_t hi = col.type == ftShortint ? INT8_MAX : col.type == ftSmallint ? INT16_MAX : INT32_MAX;
            if (v < lo || v > hi)
                return false;
            col.i32[slot] = int32_t(v);
            break;
        }
        case ftLargeint: {
            int64_t v;
            if (!Integer(v))
                return false;
            col.i64[slot] = v;
            break;
        }
        case ftCurrency:
        case ftBCD: {
            if (!Eat('"'))
                return false;
            const bool neg = Eat('-');
            int64_t units = 0;
            int digits = 0, decimals = 0;
            while (p < e && *p >= '0' && *p <= '9') {
                units = units * 10 + (*p++ - '0');
                if (++digits > 14)
                    return false;
            }
            int64_t frac = 0;
            if (Eat('.')) {
                while (p < e && *p >= '0' && *p <= '9') {
                    if (++decimals > 4)
                        return false;
                    frac = frac * 10 + (*p++ - '0');
                }
                if (decimals == 0)
                    return false;
            }
            if (digits == 0 || !Eat('"'))
                return false;
            for (int i = decimals; i < 4; ++i)
                frac *= 10;
            const int64_t raw = units * 10000 + frac;
            col.i64[slot] = neg ? -raw : raw;
            break;
        }
        case ftFloat: {
            double v;
            if (p < e && *p == '"')
                return false;
            if (!Number(v))
                return false;
            col.f64[slot] = v;
            break;
        }
        case ftDate:
        case ftTime:
        case ftDateTime: {
            if (!Text() || m_text.size() > 23)
                return false;
            double days;
            if (!DateFromText(QStringView(m_text.data(), qsizetype(m_text.size())), days))
                return false;
            col.f64[slot] = days;
            break;
        }
        case ftBoolean:
            if (Lit("true"))
                col.b[slot] = 1;
            else if (Lit("false"))
                col.b[slot] = 0;
            else
                return false;
            break;
        case ftString:
        case ftMemo:
            if (!Text() || m_text.size() > 0xFFFFFF)
                return false;
            col.SetStr(slot, QStringView(m_text.data(), qsizetype(m_text.size())));
            break;
        case ftBytes: {
            if (!Text())
                return false;
            const QByteArray latin = QStringView(m_text.data(), qsizetype(m_text.size())).toLatin1();
            auto r = QByteArray::fromBase64Encoding(latin, QByteArray::AbortOnBase64DecodingErrors);
            if (!r)
                return false;
            col.bytes[slot] = *r;
            break;
        }
        case ftDataSet:
            return Rows(*store.children[c], slot, depth + 1);
        default:
            return false;
        }
        col.SetNullBit(slot, false);
        return true;
    }

    bool Rows(TRecordStore& store, uint32_t group, int depth)
    {
        if (depth > 32)
            return false;
        if (Lit("null"))
            return true;
        if (!Eat('['))
            return false;
        Ws();
        if (Eat(']'))
            return true;
        const size_t n = store.defs.size();
        for (;;) {
            Ws();
            if (!Eat('['))
                return false;
            const uint32_t slot = store.NewSlot(group);
            for (size_t c = 0; c < n; ++c) {
                Ws();
                if (c > 0) {
                    if (!Eat(','))
                        return false;
                    Ws();
                }
                if (!Cell(store, c, slot, depth))
                    return false;
            }
            Ws();
            if (!Eat(']'))
                return false;
            Ws();
            if (Eat(']'))
                return true;
            if (!Eat(','))
                return false;
        }
    }
};
} // namespace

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
    if (auto store = TFastReader(text.data(), text.data() + text.size()).Read())
        return TDataPacket(store, kTopGroup, false);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError)
        throw EConvertError(QString("Malformed data packet: invalid JSON at offset %1: %2")
                                .arg(error.offset)
                                .arg(error.errorString()));
    return FromJson(doc.object().isEmpty() && !doc.isObject() ? QJsonValue() : QJsonValue(doc.object()));
}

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
