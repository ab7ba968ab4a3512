/*
 * Fills a TRecordStore straight from UTF-8 text for a plain packet, in a single pass with no JSON
 * document for the rows. Read walks the top-level keys: "fields" is copied out, parsed with
 * QJsonDocument and checked by FieldsFromJson; "rows" must come after it and is decoded cell by
 * cell into the columns; "changeLog" may only be false; other keys are skipped. Every failure
 * returns nullptr rather than throwing, and the caller then falls back to the document decoder.
 * The accepted forms are narrower than CellFromJson's (integers of at most 15 digits, currency
 * only as strings, floats only as bare numbers), so some valid packets simply take the slower
 * path.
 */
#include "PacketJson.h"

#include <DateTime.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <charconv>
#include <cctype>
#include <cstring>
#include <set>

using namespace varizo_data_detail;

namespace {

// Reads a plain packet (no change log) without building a JSON document. Gives up (nullptr) at
// anything unusual, and the caller then decodes through QJsonDocument, which also words the error.
class TFastReader
{
public:
    TFastReader(const char* begin, const char* end) : p(begin), e(end) {}

    // A repeated top-level key gives up. Rows that appear before fields also give up, because
    // there is no store yet to decode them into.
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
            // Skip checks where the fields value ends, and only that span is handed to
            // QJsonDocument. Any exception from FieldsFromJson just means giving up.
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
                // A true change log means status objects per row, which only the document decoder
                // reads.
                if (!Lit("false"))
                    return nullptr;
            } else if (!Skip(0)) {
                return nullptr;
            }
        }
        Ws();
        // The packet must end after optional whitespace, and it must have had fields. Missing rows
        // leave an empty store.
        return p == e && store ? store : nullptr;
    }

private:
    const char* p;
    const char* e;
    // Reused buffer holding the most recently decoded string, read by Cell right after Text
    // returns.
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
    // Keys containing escapes are not decoded here. Such a key makes Read give up.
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
            const auto c = static_cast<unsigned char>(*p);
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
            // The lead byte and all its continuation bytes must lie inside the buffer.
            if (e - p <= extra)
                return false;
            ++p;
            for (int i = 0; i < extra; ++i) {
                const auto cc = static_cast<unsigned char>(*p++);
                if ((cc & 0xC0) != 0x80)
                    return false;
                cp = (cp << 6) | (cc & 0x3F);
            }
            // Overlong encodings, surrogate code points and values above U+10FFFF are refused.
            if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) ||
                cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
                return false;
            // Code points above the BMP are split into a surrogate pair: U+1F600 leaves 0xF600,
            // which gives 0xD83D and 0xDE00.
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
    // Collects the characters a number may use, then requires from_chars to consume exactly that
    // span.
    bool Number(double& out)
    {
        const char* start = p;
        while (p < e && (std::isdigit(static_cast<unsigned char>(*p)) || *p == '-' || *p == '+' || *p == '.' ||
                         *p == 'e' || *p == 'E'))
            ++p;
        const auto r = std::from_chars(start, p, out);
        return r.ec == std::errc() && r.ptr == p && p > start;
    }
    // Checks and passes over one JSON value of any kind, refusing nesting deeper than 64. Object
    // keys go through Text, so escaped keys are allowed here.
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

    // Columns start out null, so a JSON null needs no write. Only a successfully stored scalar
    // clears the null bit.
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
        // Currency must be quoted, with at most 14 integer digits and 1 to 4 decimals, and is
        // stored scaled by 10000: "-12.5" gives 12, then frac 5 padded to 5000, so raw is 125000
        // and -125000 is stored.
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
            // Quoted specials such as "NaN" give up here and are left to the full decoder.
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
            // Text longer than 23 characters, the length of yyyy-mm-ddThh:nn:ss.zzz, gives up
            // before the date is parsed.
            if (!Text() || m_text.size() > 23)
                return false;
            TDateTime days;
            if (!TryISO8601ToDateTime(QStringView(m_text.data(), qsizetype(m_text.size())), days))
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
        // A nested cell holds the child rows of this slot. It returns directly because nested
        // columns have no null bit of their own to clear.
        case ftDataSet:
            return Rows(*store.children[c], slot, depth + 1);
        default:
            return false;
        }
        col.SetNullBit(slot, false);
        return true;
    }

    // Null means no rows. Each row must be an array of exactly as many cells as there are fields,
    // so a missing or extra cell or a trailing comma gives up.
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

std::shared_ptr<TRecordStore> varizo_data_detail::ReadPlainPacket(QByteArrayView text)
{
    return TFastReader(text.data(), text.data() + text.size()).Read();
}
