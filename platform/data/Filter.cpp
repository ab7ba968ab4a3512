/*
 * Compiles a filter text into a tree of TFilterNode and tests records of a TRecordStore against
 * it. TFilterExpr::Parse runs a tokenizer and a recursive-descent parser with the precedence OR,
 * then AND, then NOT, then one predicate. At parse time it resolves field names to column indexes,
 * checks that both sides of each comparison are of the same type family, and converts constants to
 * the type of the field they are compared with. Matches then walks the tree for one record slot
 * with three-valued logic, and only a true result counts as a match. Errors are thrown as
 * EDatabaseError with a 1-based position.
 */
#include "Filter.h"

#include <Exceptions.h>

#include <QStringList>

namespace varizo_data_detail {

namespace {

// One evaluated value; k says which of the other fields hold it, and Null means none do.
struct TVal
{
    enum Kind : uint8_t
    {
        Null,
        Int,
        Dbl,
        // Currency: i holds the raw value, which CompareVals treats as the amount times 10000, so
        // 2.5 is 25000.
        Cur,
        Bool,
        Str,
    } k = Null;
    // Holds Int values, the raw Cur value, and Bool as 0 or 1.
    int64_t i = 0;
    double d = 0;
    // Text as a view: into the store's column, into a constant node's own, or into this value's
    // own.
    QStringView s;
    // Owns the text of constants and of UPPER/LOWER/TRIM results; s then views it.
    QString own;
};

// The first five kinds are operands (see IsOperandKind); the rest are conditions that Truth
// evaluates.
enum class TNodeKind
{
    Field,
    Const,
    Upper,
    Lower,
    Trim,
    Cmp,
    Like,
    IsNull,
    And,
    Or,
    Not,
};

enum class TCmpOp
{
    Eq,
    Ne,
    Lt,
    Gt,
    Le,
    Ge,
};

// Constant LIKE patterns are sorted into these shapes at parse time, so the common cases run as
// one compare, startsWith, endsWith or indexOf.
enum class TLikeShape
{
    Exact,
    Prefix,
    Suffix,
    Contains,
    General,
};

bool IsNumericKind(TVal::Kind k)
{
    return k == TVal::Int || k == TVal::Dbl || k == TVal::Cur;
}

} // namespace

// One node of the parsed expression. Children are owned through a and b, so the tree is freed from
// its root.
struct TFilterNode
{
    TNodeKind kind = TNodeKind::Const;
    // Field nodes: index into both store.cols and store.defs, resolved against the store given at
    // parse time.
    int column = -1;
    TVal value; // Const (owned text in value.own)
    TCmpOp op = TCmpOp::Eq;
    // Set for IS NOT NULL and NOT LIKE.
    bool negate = false;
    // a is the operand or left side; b is the right side, or a LIKE pattern that must be computed
    // per row.
    std::unique_ptr<TFilterNode> a, b;
    TLikeShape likeShape = TLikeShape::General;
    QString likeNeedle;
    // The type family the node yields, for checks at parse time.
    TVal::Kind yields = TVal::Null;
    QString fieldName;
};

namespace {

// Maps a field type to the value kind ReadField gives for it, so the parser knows each Field
// node's type family.
TVal::Kind KindOfField(TFieldType t)
{
    switch (StorageOf(t)) {
    case stI32:
        return TVal::Int;
    case stI64:
        // Of the 64-bit integer types, only ftLargeint reads as a plain integer; every other stI64
        // column reads as currency.
        return t == ftLargeint ? TVal::Int : TVal::Cur;
    case stF64:
        return TVal::Dbl;
    case stBool:
        return TVal::Bool;
    case stStr:
        return TVal::Str;
    default:
        return TVal::Null;
    }
}

void ReadField(const TRecordStore& store, int col, uint32_t slot, TVal& out)
{
    const TColumn& c = store.cols[size_t(col)];
    if (c.IsNull(slot)) {
        out.k = TVal::Null;
        return;
    }
    switch (c.storage) {
    case stI32: out.k = TVal::Int; out.i = c.i32[slot]; break;
    case stI64:
        out.k = c.type == ftLargeint ? TVal::Int : TVal::Cur;
        out.i = c.i64[slot];
        break;
    case stF64: out.k = TVal::Dbl; out.d = c.f64[slot]; break;
    case stBool: out.k = TVal::Bool; out.i = c.b[slot]; break;
    // A view into the column, valid only while the store is not changed.
    case stStr: out.k = TVal::Str; out.s = c.Str(slot); break;
    default: out.k = TVal::Null; break;
    }
}

// Matches text against a pattern where % stands for any run of characters and _ for exactly one.
// For "ABXC" and "A%C": A matches, % records starP=1 and starT=1, C fails on B and on X, each time
// retrying with % swallowing one more character, then C matches C and the pattern is used up, so
// the result is true.
bool LikeGeneral(QStringView text, QStringView pat, Qt::CaseSensitivity cs)
{
    qsizetype t = 0, p = 0, starP = -1, starT = 0;
    auto eq = [cs](QChar x, QChar y) {
        return cs == Qt::CaseSensitive ? x == y : x.toCaseFolded() == y.toCaseFolded();
    };
    // Greedy with one backtrack point: only the last % seen is ever retried, which is enough
    // because a later % can absorb anything an earlier one would.
    while (t < text.size()) {
        if (p < pat.size() && pat[p] == u'%') {
            starP = p++;
            starT = t;
        } else if (p < pat.size() && (pat[p] == u'_' || eq(pat[p], text[t]))) {
            ++p;
            ++t;
        } else if (starP >= 0) {
            // Let the last % absorb one more character of the text and match the rest of the
            // pattern from just after it.
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    // Once the text is used up, the pattern may only have % left; so an empty text matches "%" but
    // a non-empty text never matches an empty pattern.
    while (p < pat.size() && pat[p] == u'%')
        ++p;
    return p == pat.size();
}

// Returns -1, 0 or 1. Text compares with the given case sensitivity, Bool orders false before
// true, Int against Int and Int against Cur compare exactly, and every other numeric mix falls
// back to double.
int CompareVals(const TVal& x, const TVal& y, Qt::CaseSensitivity cs)
{
    if (x.k == TVal::Str && y.k == TVal::Str) {
        const int r = x.s.compare(y.s, cs);
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
    if (x.k == TVal::Bool && y.k == TVal::Bool)
        return int(x.i) - int(y.i);
    if (x.k == TVal::Int && y.k == TVal::Int)
        return x.i < y.i ? -1 : (x.i > y.i ? 1 : 0);
    // Integers are scaled to currency in 128 bits so no product overflows: Int 2 against Cur 2.5
    // compares 20000 with 25000 and gives -1.
    if ((x.k == TVal::Cur || x.k == TVal::Int) && (y.k == TVal::Cur || y.k == TVal::Int)) {
        const __int128 a = x.k == TVal::Cur ? __int128(x.i) : __int128(x.i) * 10000;
        const __int128 b = y.k == TVal::Cur ? __int128(y.i) : __int128(y.i) * 10000;
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    auto asDouble = [](const TVal& v) {
        return v.k == TVal::Dbl ? v.d : (v.k == TVal::Cur ? double(v.i) / 10000.0 : double(v.i));
    };
    const double a = asDouble(x), b = asDouble(y);
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Evaluates a tree for one record slot of the store; cs applies to text comparisons and LIKE.
struct TEval
{
    const TRecordStore& store;
    uint32_t slot;
    Qt::CaseSensitivity cs;

    // Fills out with an operand's value for the current slot.
    void Operand(const TFilterNode& n, TVal& out) const
    {
        switch (n.kind) {
        case TNodeKind::Field:
            ReadField(store, n.column, slot, out);
            return;
        case TNodeKind::Const:
            out.k = n.value.k;
            out.i = n.value.i;
            out.d = n.value.d;
            // A view into the node's own text, valid only while the tree lives.
            out.s = n.value.own;
            return;
        case TNodeKind::Upper:
        case TNodeKind::Lower:
        case TNodeKind::Trim: {
            TVal in;
            Operand(*n.a, in);
            if (in.k == TVal::Null) {
                out.k = TVal::Null;
                return;
            }
            // The functions return Null for a Null argument rather than an empty text.
            if (n.kind == TNodeKind::Upper)
                out.own = in.s.toString().toUpper();
            else if (n.kind == TNodeKind::Lower)
                out.own = in.s.toString().toLower();
            else
                out.own = in.s.trimmed().toString();
            out.k = TVal::Str;
            // The view points into out's own text, so out must stay where it is while s is read.
            out.s = out.own;
            return;
        }
        // A condition used as an operand reads as Bool, with unknown read as false.
        default:
            out.k = TVal::Bool;
            out.i = Truth(n) == 1;
            return;
        }
    }

    // 1 true, 0 false, -1 unknown (a comparison with null).
    int Truth(const TFilterNode& n) const
    {
        switch (n.kind) {
        // Short-circuits on false; otherwise any unknown side makes the result unknown, so unknown
        // AND false is false but unknown AND true is unknown.
        case TNodeKind::And: {
            const int x = Truth(*n.a);
            if (x == 0)
                return 0;
            const int y = Truth(*n.b);
            if (y == 0)
                return 0;
            return (x == 1 && y == 1) ? 1 : -1;
        }
        // Short-circuits on true; unknown OR false stays unknown.
        case TNodeKind::Or: {
            const int x = Truth(*n.a);
            if (x == 1)
                return 1;
            const int y = Truth(*n.b);
            if (y == 1)
                return 1;
            return (x == 0 && y == 0) ? 0 : -1;
        }
        case TNodeKind::Not: {
            // NOT of unknown stays unknown, so NOT (QTY = 5) still excludes rows where QTY is
            // null.
            const int x = Truth(*n.a);
            return x < 0 ? -1 : 1 - x;
        }
        case TNodeKind::IsNull: {
            TVal v;
            Operand(*n.a, v);
            // Never unknown: this is the one test that yields true on a null.
            return (v.k == TVal::Null) != n.negate ? 1 : 0;
        }
        case TNodeKind::Cmp: {
            TVal x, y;
            Operand(*n.a, x);
            Operand(*n.b, y);
            // Any null side makes the comparison unknown, so QTY = 5 and QTY <> 5 both reject a
            // row whose QTY is null.
            if (x.k == TVal::Null || y.k == TVal::Null)
                return -1;
            const int c = CompareVals(x, y, cs);
            switch (n.op) {
            case TCmpOp::Eq: return c == 0;
            case TCmpOp::Ne: return c != 0;
            case TCmpOp::Lt: return c < 0;
            case TCmpOp::Gt: return c > 0;
            case TCmpOp::Le: return c <= 0;
            case TCmpOp::Ge: return c >= 0;
            }
            return 0;
        }
        case TNodeKind::Like: {
            TVal x;
            Operand(*n.a, x);
            if (x.k == TVal::Null)
                return -1;
            bool r = false;
            // A non-constant pattern such as UPPER(NAME) is computed per row, and a null pattern
            // gives unknown.
            if (n.b) { // pattern computed per row
                TVal p;
                Operand(*n.b, p);
                if (p.k == TVal::Null)
                    return -1;
                r = LikeGeneral(x.s, p.s, cs);
            } else {
                // Constant patterns use the shape and needle fixed by CompileLike.
                switch (n.likeShape) {
                case TLikeShape::Exact: r = x.s.compare(n.likeNeedle, cs) == 0; break;
                case TLikeShape::Prefix: r = x.s.startsWith(n.likeNeedle, cs); break;
                case TLikeShape::Suffix: r = x.s.endsWith(n.likeNeedle, cs); break;
                case TLikeShape::Contains: r = x.s.indexOf(n.likeNeedle, 0, cs) >= 0; break;
                case TLikeShape::General: r = LikeGeneral(x.s, n.likeNeedle, cs); break;
                }
            }
            return r != n.negate ? 1 : 0;
        }
        // A bare Bool field or constant used as a condition: nonzero is true, null is unknown.
        case TNodeKind::Field:
        case TNodeKind::Const: {
            TVal v;
            Operand(n, v);
            if (v.k == TVal::Null)
                return -1;
            return v.i != 0 ? 1 : 0;
        }
        default:
            return -1;
        }
    }
};

// ---------------- parser ----------------

enum class TTok
{
    End,
    Ident,
    Text,
    Number,
    LParen,
    RParen,
    Op,
    Minus,
};

// One token; pos is its 0-based start in the source text and is used for error positions.
struct TToken
{
    TTok kind = TTok::End;
    QString text; // identifier (as written), text literal (unquoted), number, operator
    qsizetype pos = 0;
};

class TParser
{
public:
    // Reads the first token at once, so m_tok always holds the lookahead that every Parse method
    // inspects.
    TParser(const QString& src, const TRecordStore& store) : m_src(src), m_store(store) { Advance(); }

    // Parses the whole text and rejects both trailing tokens and a top level that is a non-Bool
    // operand such as 'abc'.
    std::unique_ptr<TFilterNode> ParseAll()
    {
        auto n = ParseOr();
        if (m_tok.kind != TTok::End)
            Fail(QString("unexpected '%1'").arg(m_tok.text));
        if (IsOperandKind(*n) && n->yields != TVal::Bool)
            Fail("the expression is not a condition", 0);
        return n;
    }

private:
    // Throws with a 1-based position, taken from the current token unless pos is given.
    [[noreturn]] void Fail(const QString& what, qsizetype pos = -1) const
    {
        throw EDatabaseError(QString("Invalid filter expression \"%1\": %2 at position %3")
                                 .arg(m_src, what)
                                 .arg((pos < 0 ? m_tok.pos : pos) + 1));
    }

    // Identifiers may contain digits, '_', '$' and '.', so a qualified name such as T.QTY is one
    // token.
    static bool IsIdentChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'.'; }

    // Skips spaces and reads the next token into m_tok; at the end of the text it leaves an End
    // token.
    void Advance()
    {
        const qsizetype n = m_src.size();
        while (m_i < n && m_src[m_i].isSpace())
            ++m_i;
        m_tok = TToken();
        m_tok.pos = m_i;
        if (m_i >= n)
            return;
        const QChar c = m_src[m_i];
        // Quoted text where a doubled quote stands for one quote: 'O''Brien' gives O'Brien.
        if (c == u'\'') {
            QString text;
            ++m_i;
            for (;;) {
                if (m_i >= n)
                    Fail("unterminated text literal", m_tok.pos);
                if (m_src[m_i] == u'\'') {
                    if (m_i + 1 < n && m_src[m_i + 1] == u'\'') {
                        text += u'\'';
                        m_i += 2;
                        continue;
                    }
                    ++m_i;
                    break;
                }
                text += m_src[m_i++];
            }
            m_tok.kind = TTok::Text;
            m_tok.text = text;
            return;
        }
        // A bracketed field name is taken verbatim up to the first ']', so names with spaces can
        // be written.
        if (c == u'[') {
            const qsizetype close = m_src.indexOf(u']', m_i + 1);
            if (close < 0)
                Fail("unterminated field name", m_tok.pos);
            m_tok.kind = TTok::Ident;
            m_tok.text = m_src.mid(m_i + 1, close - m_i - 1);
            m_i = close + 1;
            return;
        }
        // A number is a run of digits and dots; ParseOperand later rejects runs such as 1.2.3 that
        // do not convert.
        if (c.isDigit() || (c == u'.' && m_i + 1 < n && m_src[m_i + 1].isDigit())) {
            const qsizetype start = m_i;
            while (m_i < n && (m_src[m_i].isDigit() || m_src[m_i] == u'.'))
                ++m_i;
            // A number running into a letter, as in 12a, is an error rather than a number followed
            // by an identifier.
            if (m_i < n && IsIdentChar(m_src[m_i]))
                Fail("malformed number", start);
            m_tok.kind = TTok::Number;
            m_tok.text = m_src.mid(start, m_i - start);
            return;
        }
        if (c.isLetter() || c == u'_') {
            const qsizetype start = m_i;
            while (m_i < n && IsIdentChar(m_src[m_i]))
                ++m_i;
            m_tok.kind = TTok::Ident;
            m_tok.text = m_src.mid(start, m_i - start);
            return;
        }
        if (c == u'(' || c == u')') {
            m_tok.kind = c == u'(' ? TTok::LParen : TTok::RParen;
            m_tok.text = c;
            ++m_i;
            return;
        }
        // Minus is its own token; ParseOperand accepts it only directly before a number.
        if (c == u'-') {
            m_tok.kind = TTok::Minus;
            m_tok.text = c;
            ++m_i;
            return;
        }
        // Reads =, <, >, <=, >=, <> and also == or >= style pairs; pairs that are not operators,
        // such as ==, are rejected in ParsePredicate.
        if (c == u'=' || c == u'<' || c == u'>') {
            QString op = c;
            ++m_i;
            if (m_i < n && (m_src[m_i] == u'=' || (c == u'<' && m_src[m_i] == u'>'))) {
                op += m_src[m_i];
                ++m_i;
            }
            m_tok.kind = TTok::Op;
            m_tok.text = op;
            return;
        }
        m_tok.text = c;
        Fail(QString("unexpected character '%1'").arg(c));
    }

    // Keywords are matched case-insensitively and only against identifier tokens.
    bool IsKeyword(const char* kw) const
    {
        return m_tok.kind == TTok::Ident && m_tok.text.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0;
    }

    // Counts nesting of NOT, parentheses and function calls, and stops at 128 levels before
    // recursion can grow without bound.
    void Enter()
    {
        if (++m_depth > 128)
            Fail("expression nested too deeply");
    }

    // Builds an AND or OR node after checking that both sides are conditions, so QTY AND X fails
    // when QTY is not Bool.
    std::unique_ptr<TFilterNode> Binary(TNodeKind k, std::unique_ptr<TFilterNode> a, std::unique_ptr<TFilterNode> b)
    {
        CheckCondition(*a);
        CheckCondition(*b);
        auto n = std::make_unique<TFilterNode>();
        n->kind = k;
        n->a = std::move(a);
        n->b = std::move(b);
        n->yields = TVal::Bool;
        return n;
    }

    static bool IsOperandKind(const TFilterNode& n)
    {
        return n.kind == TNodeKind::Field || n.kind == TNodeKind::Const || n.kind == TNodeKind::Upper ||
               n.kind == TNodeKind::Lower || n.kind == TNodeKind::Trim;
    }

    // Bool-typed operands such as a Bool field are accepted as conditions; other operands are not.
    void CheckCondition(const TFilterNode& n)
    {
        if (IsOperandKind(n) && n.yields != TVal::Bool)
            Fail("a condition was expected");
    }

    // OR binds loosest and groups to the left: a OR b OR c becomes (a OR b) OR c.
    std::unique_ptr<TFilterNode> ParseOr()
    {
        auto left = ParseAnd();
        while (IsKeyword("or")) {
            Advance();
            left = Binary(TNodeKind::Or, std::move(left), ParseAnd());
        }
        return left;
    }

    std::unique_ptr<TFilterNode> ParseAnd()
    {
        auto left = ParseNot();
        while (IsKeyword("and")) {
            Advance();
            left = Binary(TNodeKind::And, std::move(left), ParseNot());
        }
        return left;
    }

    // NOT binds tighter than AND, so NOT a = 1 AND b = 2 reads as (NOT a = 1) AND b = 2.
    std::unique_ptr<TFilterNode> ParseNot()
    {
        Enter();
        std::unique_ptr<TFilterNode> r;
        if (IsKeyword("not")) {
            Advance();
            auto inner = ParseNot();
            CheckCondition(*inner);
            r = std::make_unique<TFilterNode>();
            r->kind = TNodeKind::Not;
            r->a = std::move(inner);
            r->yields = TVal::Bool;
        } else {
            r = ParsePredicate();
        }
        --m_depth;
        return r;
    }

    // Parses a parenthesized group, a comparison, [NOT] LIKE, IS [NOT] NULL, or a lone Bool
    // operand.
    std::unique_ptr<TFilterNode> ParsePredicate()
    {
        if (m_tok.kind == TTok::LParen) {
            Advance();
            auto inner = ParseOr();
            if (m_tok.kind != TTok::RParen)
                Fail("')' expected");
            Advance();
            return inner;
        }
        auto left = ParseOperand();
        if (m_tok.kind == TTok::Op) {
            const QString op = m_tok.text;
            const qsizetype opPos = m_tok.pos;
            Advance();
            auto right = ParseOperand();
            auto n = std::make_unique<TFilterNode>();
            n->kind = TNodeKind::Cmp;
            // Any other operator text the tokenizer can produce, such as ==, ends here in an
            // error.
            n->op = op == "=" ? TCmpOp::Eq
                  : op == "<>" ? TCmpOp::Ne
                  : op == "<" ? TCmpOp::Lt
                  : op == ">" ? TCmpOp::Gt
                  : op == "<=" ? TCmpOp::Le
                  : op == ">=" ? TCmpOp::Ge
                               : (Fail(QString("unknown operator '%1'").arg(op), opPos), TCmpOp::Eq);
            // Converts a constant side to the other side's type before the node is built, so Truth
            // never converts.
            Unify(*left, *right, opPos);
            n->a = std::move(left);
            n->b = std::move(right);
            n->yields = TVal::Bool;
            return n;
        }
        // NOT after an operand is only valid as the start of NOT LIKE.
        bool negate = false;
        if (IsKeyword("not")) {
            Advance();
            if (!IsKeyword("like"))
                Fail("LIKE expected after NOT");
            negate = true;
        }
        if (IsKeyword("like")) {
            const qsizetype likePos = m_tok.pos;
            Advance();
            auto pattern = ParseOperand();
            // A Null-typed left side such as the NULL constant is allowed and evaluates to
            // unknown.
            if (left->yields != TVal::Str && left->yields != TVal::Null)
                Fail("LIKE needs a text field", likePos);
            if (pattern->kind == TNodeKind::Const && pattern->value.k != TVal::Str)
                Fail("LIKE needs a text pattern", likePos);
            auto n = std::make_unique<TFilterNode>();
            n->kind = TNodeKind::Like;
            n->negate = negate;
            n->a = std::move(left);
            n->yields = TVal::Bool;
            // A constant pattern is compiled once here and n.b stays empty, which is how Truth
            // tells the two cases apart.
            if (pattern->kind == TNodeKind::Const) {
                CompileLike(*n, pattern->value.own);
            } else {
                if (pattern->yields != TVal::Str)
                    Fail("LIKE needs a text pattern", likePos);
                n->b = std::move(pattern);
            }
            return n;
        }
        if (IsKeyword("is")) {
            Advance();
            bool neg = false;
            if (IsKeyword("not")) {
                neg = true;
                Advance();
            }
            if (!IsKeyword("null"))
                Fail("NULL expected after IS");
            Advance();
            auto n = std::make_unique<TFilterNode>();
            n->kind = TNodeKind::IsNull;
            n->negate = neg;
            n->a = std::move(left);
            n->yields = TVal::Bool;
            return n;
        }
        // Without an operator the operand must itself be Bool, as in a bare Bool field.
        if (left->yields != TVal::Bool)
            Fail(m_tok.kind == TTok::End ? QString("a comparison was expected")
                                         : QString("unexpected '%1'").arg(m_tok.text));
        return left;
    }

    // Sorts a constant pattern: ABC% becomes Prefix ABC, %ABC becomes Suffix ABC, %ABC% becomes
    // Contains ABC, ABC becomes Exact, and A%C or anything with _ becomes General.
    static void CompileLike(TFilterNode& n, const QString& pat)
    {
        const bool hasUnderscore = pat.contains(u'_');
        const qsizetype inner = pat.mid(1, qMax<qsizetype>(0, pat.size() - 2)).count(u'%');
        const bool starts = pat.startsWith(u'%');
        const bool ends = pat.size() > 1 && pat.endsWith(u'%');
        if (hasUnderscore || inner > 0 || (pat == "%")) {
            // A lone % matches every non-null text, expressed as a prefix test with an empty
            // needle.
            if (pat == "%" && !hasUnderscore) {
                n.likeShape = TLikeShape::Prefix;
                n.likeNeedle.clear();
                return;
            }
            n.likeShape = TLikeShape::General;
            n.likeNeedle = pat;
            return;
        }
        // With no inner % and no _, only leading and trailing % remain; %% becomes Contains with
        // an empty needle, which matches any text.
        if (starts && ends) {
            n.likeShape = TLikeShape::Contains;
            n.likeNeedle = pat.mid(1, pat.size() - 2);
        } else if (starts) {
            n.likeShape = TLikeShape::Suffix;
            n.likeNeedle = pat.mid(1);
        } else if (ends) {
            n.likeShape = TLikeShape::Prefix;
            n.likeNeedle = pat.left(pat.size() - 1);
        } else {
            n.likeShape = TLikeShape::Exact;
            n.likeNeedle = pat;
        }
    }

    // Makes both sides of a comparison comparable: a constant takes the type of the field (or
    // function) on the other side; two non-constants must be of comparable families.
    void Unify(TFilterNode& a, TFilterNode& b, qsizetype pos)
    {
        // A constant facing a field or function takes that side's type.
        if (a.kind == TNodeKind::Const && b.kind != TNodeKind::Const)
            return Coerce(a, b, pos);
        if (b.kind == TNodeKind::Const && a.kind != TNodeKind::Const)
            return Coerce(b, a, pos);
        // Otherwise the kinds stay as they are and only the families are checked: all numeric
        // kinds count as one family, so an integer field may be compared with a currency field but
        // not with a text field, and 1 = 'a' fails.
        auto family = [](TVal::Kind k) { return IsNumericKind(k) ? TVal::Dbl : k; };
        if (a.yields != TVal::Null && b.yields != TVal::Null && family(a.yields) != family(b.yields))
            Fail("the two sides of the comparison are of different types", pos);
    }

    // Replaces the constant's value with one of the target field's kind, so Truth compares like
    // with like.
    void Coerce(TFilterNode& c, const TFilterNode& target, qsizetype pos)
    {
        // NULL constants are left alone, since any comparison with them is unknown anyway.
        if (c.value.k == TVal::Null || target.yields == TVal::Null)
            return;
        // Function results are text, so only a text constant can face them.
        if (target.kind != TNodeKind::Field) {
            if (target.yields == TVal::Str && c.value.k != TVal::Str)
                Fail("a text was expected", pos);
            return;
        }
        const TFieldType type = m_store.defs[size_t(target.column)].DataType;
        Variant v;
        switch (c.value.k) {
        case TVal::Int: v = Variant(int64_t(c.value.i)); break;
        case TVal::Dbl: v = Variant(c.value.d); break;
        case TVal::Bool: v = Variant(bool(c.value.i)); break;
        case TVal::Str: v = Variant(c.value.own); break;
        default: break;
        }
        try {
            TVal out;
            switch (target.yields) {
            case TVal::Int:
                // A fractional constant against an integer field stays a double, so QTY = 2.5
                // compares exactly instead of truncating.
                if (c.value.k == TVal::Dbl) {
                    out.k = TVal::Dbl;
                    out.d = c.value.d;
                } else {
                    out.k = TVal::Int;
                    out.i = v.ToInt64(TFormatSettings::EnUS());
                }
                break;
            case TVal::Cur:
                out.k = TVal::Cur;
                // Text constants convert with ToCurrency's default settings, numeric constants
                // with EnUS; the raw value is stored, so 2.5 becomes 25000.
                out.i = (c.value.k == TVal::Str ? v.ToCurrency() : v.ToCurrency(TFormatSettings::EnUS())).Raw();
                break;
            case TVal::Dbl:
                out.k = TVal::Dbl;
                // An ftFloat field takes the number as is; other double-stored types take it
                // through ToDateTime, as in a date field compared with a date text.
                out.d = (type == ftFloat) ? v.ToDouble(c.value.k == TVal::Str ? TFormatSettings::Current()
                                                                                : TFormatSettings::EnUS())
                                          : double(v.ToDateTime());
                break;
            case TVal::Bool:
                out.k = TVal::Bool;
                out.i = v.ToBool() ? 1 : 0;
                break;
            case TVal::Str:
                out.k = TVal::Str;
                // A numeric or Bool constant against a text field is compared as its text, such as
                // 5 as "5".
                out.own = c.value.k == TVal::Str ? c.value.own : m_srcTextOf(c);
                break;
            default:
                return;
            }
            c.value = out;
            c.yields = out.k;
        } catch (const std::exception& e) {
            Fail(QString("%1 (field '%2')").arg(ExceptionMessage(e), target.fieldName), pos);
        }
    }

    // Writes a constant as text: integers in decimal, doubles with 17 significant digits, Bool as
    // True or False.
    static QString m_srcTextOf(const TFilterNode& c)
    {
        if (c.value.k == TVal::Int)
            return QString::number(c.value.i);
        if (c.value.k == TVal::Dbl)
            return QString::number(c.value.d, 'g', 17);
        if (c.value.k == TVal::Bool)
            return c.value.i ? "True" : "False";
        return c.value.own;
    }

    // Parses one operand: a text, a number with an optional leading minus, NULL, TRUE, FALSE, a
    // function call or a field name.
    std::unique_ptr<TFilterNode> ParseOperand()
    {
        auto n = std::make_unique<TFilterNode>();
        const TToken t = m_tok;
        switch (t.kind) {
        case TTok::Text:
            Advance();
            n->kind = TNodeKind::Const;
            n->value.k = TVal::Str;
            n->value.own = t.text;
            n->yields = TVal::Str;
            return n;
        case TTok::Minus:
        case TTok::Number: {
            bool negative = false;
            if (t.kind == TTok::Minus) {
                Advance();
                if (m_tok.kind != TTok::Number)
                    Fail("number expected after '-'");
                negative = true;
            }
            const QString text = m_tok.text;
            Advance();
            n->kind = TNodeKind::Const;
            bool ok = false;
            // Numbers without a dot are read as 64-bit integers; one too large for that falls back
            // to a double.
            if (!text.contains(u'.')) {
                const qlonglong v = text.toLongLong(&ok);
                if (ok) {
                    n->value.k = TVal::Int;
                    n->value.i = negative ? -v : v;
                }
            }
            if (!ok) {
                const double v = text.toDouble(&ok);
                if (!ok)
                    Fail(QString("malformed number '%1'").arg(text), t.pos);
                n->value.k = TVal::Dbl;
                n->value.d = negative ? -v : v;
            }
            n->yields = n->value.k;
            return n;
        }
        case TTok::Ident: {
            // NULL becomes a constant of kind Null, which the type checks skip.
            if (IsKeyword("null")) {
                Advance();
                n->kind = TNodeKind::Const;
                n->yields = TVal::Null;
                return n;
            }
            if (IsKeyword("true") || IsKeyword("false")) {
                n->kind = TNodeKind::Const;
                n->value.k = TVal::Bool;
                n->value.i = IsKeyword("true") ? 1 : 0;
                n->yields = TVal::Bool;
                Advance();
                return n;
            }
            Advance();
            // An identifier followed by '(' is a call; only UPPER, LOWER and TRIM with one text
            // argument exist.
            if (m_tok.kind == TTok::LParen) {
                const QString fn = t.text.toLower();
                if (fn != "upper" && fn != "lower" && fn != "trim")
                    Fail(QString("unknown function '%1'").arg(t.text), t.pos);
                Enter();
                Advance();
                auto arg = ParseOperand();
                if (m_tok.kind != TTok::RParen)
                    Fail("')' expected");
                Advance();
                --m_depth;
                if (arg->yields != TVal::Str && arg->yields != TVal::Null)
                    Fail(QString("%1 needs a text").arg(t.text), t.pos);
                n->kind = fn == "upper" ? TNodeKind::Upper : fn == "lower" ? TNodeKind::Lower : TNodeKind::Trim;
                // A constant argument is evaluated now, so UPPER('abc') becomes the constant
                // 'ABC'.
                if (arg->kind == TNodeKind::Const) { // fold constants
                    QString s = arg->value.own;
                    s = fn == "upper" ? s.toUpper() : fn == "lower" ? s.toLower() : s.trimmed();
                    n->kind = TNodeKind::Const;
                    n->value.k = arg->value.k;
                    n->value.own = s;
                    n->yields = arg->yields;
                    return n;
                }
                n->a = std::move(arg);
                n->yields = TVal::Str;
                return n;
            }
            // The field is looked up by the name as written; a missing name is a parse error.
            const int col = m_store.ColumnIndex(t.text);
            if (col < 0)
                Fail(QString("field '%1' not found").arg(t.text), t.pos);
            const TFieldType type = m_store.defs[size_t(col)].DataType;
            // Nested dataset and bytes fields have no value kind to compare.
            if (type == ftDataSet || type == ftBytes)
                Fail(QString("field '%1' cannot be compared").arg(t.text), t.pos);
            n->kind = TNodeKind::Field;
            n->column = col;
            n->fieldName = m_store.defs[size_t(col)].Name;
            n->yields = KindOfField(type);
            return n;
        }
        case TTok::End:
            Fail("unexpected end of the expression");
        default:
            Fail(QString("unexpected '%1'").arg(t.text));
        }
    }

    // A reference to the caller's text, so the parser must not outlive it.
    const QString& m_src;
    const TRecordStore& m_store;
    qsizetype m_i = 0;
    TToken m_tok;
    int m_depth = 0;
};

} // namespace

TFilterExpr::~TFilterExpr() = default;

// Throws EDatabaseError on invalid text; column indexes are resolved against this store, and
// Matches reads its store by those indexes.
std::shared_ptr<TFilterExpr> TFilterExpr::Parse(const QString& text, const TRecordStore& store,
                                                TFilterOptions options)
{
    TParser parser(text, store);
    std::shared_ptr<TFilterExpr> e(new TFilterExpr());
    e->m_root = parser.ParseAll();
    e->m_options = options;
    return e;
}

// Case sensitivity comes from foCaseInsensitive; an unknown result, as from a comparison with
// null, counts as no match.
bool TFilterExpr::Matches(const TRecordStore& store, uint32_t slot) const
{
    TEval ev{store, slot, m_options.testFlag(foCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive};
    return ev.Truth(*m_root) == 1;
}

} // namespace varizo_data_detail
