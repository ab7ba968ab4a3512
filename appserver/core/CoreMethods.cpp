/*
 * Registers the connection-level remote methods: sign-in, sign-out, the session description,
 * read-only client queries, the server clock, key reservation, the method list and the batch
 * method. Sign-in parses the request's "key=value" lines, checks the application's identity, then
 * the password through PasswordCheck while SignInGuard counts failures per login and address. It
 * ends by creating a session whose token goes back in the X-Session-Token header. A client query
 * passes the textual filter CheckClientQuery, then Database::Select's statement-type check, and
 * runs as the reader user under the call's time limit. The sign-in handler holds the guard and the
 * password check through shared pointers, while sessions and the registry are captured by
 * reference and must outlive the registered handlers.
 */
#include "BatchMethod.h"
#include "Database.h"
#include "DatabaseClock.h"
#include "KeyReservations.h"
#include "Packets.h"
#include "PasswordCheck.h"
#include "Passwords.h"
#include "ServerModules.h"
#include "Sessions.h"
#include "SharedKeys.h"
#include "SignInGuard.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaType>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <mutex>
#include <optional>

namespace {
// Splits on any kind of line break and keeps each "key=value" pair with the key trimmed and the
// value untouched, so spaces in a password survive. A line without '=' or with an empty key is
// dropped. A repeated key keeps its last value, because QHash::insert replaces.
QHash<QString, QString> ParseLines(const QString& text)
{
    QHash<QString, QString> values;
    static const QRegularExpression breaks("\r\n|\n|\r");
    for (const QString& line : text.split(breaks, Qt::SkipEmptyParts)) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0)
            values.insert(line.left(eq).trimmed(), line.mid(eq + 1));
    }
    return values;
}

// The user's row as sign-in reads it.
struct SignInUser
{
    // Stays false when no row matched the login; every other field then keeps its default.
    bool Found = false;
    int Code = 0;
    QString FullName;
    QString Stored; // the stored password hash
    bool Active = false;
    int Company = 0;       // the company asked for; the user's default one when 0 was asked
    bool MayEnter = false; // the user may enter that company
};

// One trip: the user and whether it may enter the company (0: its default one).
SignInUser ReadSignInUser(Database& database, const QString& login, int company)
{
    return database.ReadTransaction([&](QSqlDatabase& db) {
        SignInUser user;
        // The chosen company: 0 picks the user's EMPRESAPADRAO_USUARIO, any other code is taken as
        // asked. The expression appears twice, each use with two placeholders, so the binds are
        // company four times and then the login.
        const QString chosen = "iif(cast(? as integer) = 0, u.EMPRESAPADRAO_USUARIO, cast(? as integer))";
        QSqlQuery q = Database::Exec(db,
                                     "select u.CODIGO_USUARIO, u.NOMECOMPLETO_USUARIO, u.SENHA_USUARIO, u.ATIVO_USUARIO, " +
                                         chosen +
                                         ", (select count(*) from USUARIO_EMPRESA ue join EMPRESA e on "
                                         "e.CODIGO_EMP = ue.EMPRESA_USUEMP where ue.USUARIO_USUEMP = u.CODIGO_USUARIO "
                                         "and ue.EMPRESA_USUEMP = " +
                                         chosen + ") from USUARIO u where u.NOME_USUARIO = ?",
                                     {company, company, company, company, login});
        if (q.next()) {
            user.Found = true;
            user.Code = q.value(0).toInt();
            user.FullName = q.value(1).toString();
            user.Stored = q.value(2).toString();
            // A user is active only when the flag reads "S" after trimming.
            user.Active = q.value(3).toString().trimmed() == "S";
            user.Company = q.value(4).toInt();
            // Counts links in USUARIO_EMPRESA to a company that exists in EMPRESA; a link to a
            // missing company does not count.
            user.MayEnter = q.value(5).toInt() > 0;
        }
        return user;
    });
}

Variant Autenticar(SessionStore& sessions, SignInGuard& guard, PasswordCheck& check, const CallContext& ctx,
                   const QString& request)
{
    const QHash<QString, QString> v = ParseLines(request);
    const TChavesCompartilhadas& keys = TChavesCompartilhadas::Get();
    // Both identity lines must match the shared keys before any user is looked up, so an unknown
    // application never reaches the password check.
    if (v.value("Sistema").trimmed() != QString::number(keys.IndicePrograma) ||
        v.value("Consumidor").trimmed() != keys.IdentificadorConsumidor)
        throw Exception("Aplicação não autorizada a conectar neste servidor.");
    // The login is trimmed and upper-cased before it is compared with NOME_USUARIO. The password
    // is used exactly as sent.
    const QString login = v.value("DSAuthenticationUser").trimmed().toUpper();
    const QString password = v.value("DSAuthenticationPassword");
    if (login.isEmpty() || password.isEmpty())
        throw Exception("Usuário ou senha não informados.");
    bool quebraOk = true;
    const QString quebraText = v.value("Quebra").trimmed();
    // A missing "Quebra" line means 0, the user's default company. Text that is not a number
    // ("abc") or a negative code is refused.
    int quebra = quebraText.isEmpty() ? 0 : quebraText.toInt(&quebraOk);
    if (!quebraOk || quebra < 0)
        throw Exception("Código de empresa inválido: " + quebraText);

    // A password found right moments ago (another device of the same operator) costs no hash, only the
    // lock check. Otherwise the device waits for a check of the same user name already running, which
    // may make its password remembered, and else takes its turn among the attempts and is hashed.
    SignInUser user = ReadSignInUser(ctx.Db(), login, quebra);
    // Takes only the quick path, and only for a found, active user; it is re-asked after waiting
    // for the turn.
    auto remembered = [&] { return user.Found && user.Active && check.Remembered(login, password, user.Stored); };
    std::optional<PasswordCheck::Turn> turn;
    bool passwordOk = remembered();
    if (!passwordOk) {
        // Waits for the turn of this login. If another check finished meanwhile and remembered
        // this password, the turn is released at once and no hash is computed.
        turn.emplace(check, login);
        passwordOk = remembered();
        if (passwordOk)
            turn.reset();
    }
    int failures = 0;
    std::optional<SignInGuard::Attempt> attempt;
    if (passwordOk) {
        // The quick path opens no attempt; it only takes the failure count for the later
        // RecordSuccess.
        failures = guard.Check(login, ctx.PeerAddress);
    }
    else {
        // The attempt object is held until after RecordSuccess, or until the exception on failure
        // unwinds it.
        attempt.emplace(guard.Begin(login, ctx.PeerAddress));
        failures = attempt->Failures();
        user = ReadSignInUser(ctx.Db(), login, quebra); // the turn may have taken a while
        if (!user.Found)
            check.Equalize(password);
        else
            passwordOk = check.Verify(login, password, user.Stored) && user.Active;
    }
    if (!passwordOk) {
        // Every failure, whether unknown user, wrong password or inactive account, forgets the
        // remembered password, counts against the login and address, and gives one message.
        check.Forget(login);
        guard.RecordFailure(login, ctx.PeerAddress);
        throw Exception("Usuário ou senha inválidos.");
    }
    turn.reset();
    // Clears the user's failures from this address (when there are any) and knows the address.
    guard.RecordSuccess(login, ctx.PeerAddress, failures);
    attempt.reset();

    SessionInfo info;
    info.Sistema = keys.IndicePrograma;
    info.UsuarioCodigo = user.Code;
    info.UsuarioNome = login;
    info.UsuarioNomeCompleto = user.FullName;
    // The message names the company that was chosen, which is the default one when 0 was asked.
    if (!user.MayEnter)
        throw Exception(QString("O usuário não tem acesso à empresa de código %1.").arg(user.Company));
    info.EmpresaCodigo = user.Company;
    // The address the server saw goes first, so no length of the client's own lines pushes it out.
    QStringList device{"Peer=" + ctx.PeerAddress};
    // Only these client lines are stored, in this order, each as "key=value", after the server's
    // own Peer line.
    for (const char* key : {"Plataforma", "IP", "Host", "SistemaOperacional", "UsuarioSO", "App", "Versao", "TipoConexao"})
        if (v.contains(key))
            device.append(QString(key) + "=" + v.value(key));
    // The token only travels in the response header; the method's result is the session's Guid.
    const SessionStore::Created created = sessions.Create(info, device.join('\n'));
    ctx.SetResponseHeader("X-Session-Token", created.Token);
    return created.Guid;
}

// Wraps an object as {"fields": {...}}, the shape every level of the session description uses.
QJsonObject Fields(const QJsonObject& fields)
{
    return QJsonObject{{"fields", fields}};
}

Variant SecaoAtualSerializada(const CallContext& ctx)
{
    // The session is dereferenced unchecked, so this runs only for calls that carry a session.
    const SessionInfo& s = *ctx.Session();
    return ctx.Db().ReadTransaction([&](QSqlDatabase& db) {
        QSqlQuery u = Database::Exec(db, "select NOMECOMPLETO_USUARIO from USUARIO where CODIGO_USUARIO = ?",
                                     {s.UsuarioCodigo});
        // The full name is read again so a rename shows at once; if the user row is gone, the name
        // saved in the session is used.
        const QString fullName = u.next() ? u.value(0).toString() : s.UsuarioNomeCompleto;
        QSqlQuery e = Database::Exec(db, "select NOME_EMP, CNPJ_EMP from EMPRESA where CODIGO_EMP = ?", {s.EmpresaCodigo});
        if (!e.next())
            throw Exception(QString("Empresa %1 não encontrada.").arg(s.EmpresaCodigo));
        // Only the first CONFIG_SISTEMA row by CODIGO_CONFIG is used; having no row is an error.
        QSqlQuery c = Database::Exec(
            db, "select TRABALHAVARIACAO_CONFIG, TRABALHACOR_CONFIG, TRABALHAACABAMENTO_CONFIG, TRABALHAGRADE_CONFIG, "
                "STATUSINATIVO_CONFIG, STATUSLISTANEGRA_CONFIG, STATUSCLIENTEENCERRADO_CONFIG, STATUSDOCPENDENTE_CONFIG, "
                "STATUSRECEPCAO_CONFIG, STATUSDOCCANCPARCIAL_CONFIG, STATUSDOCCANCELADO_CONFIG, STATUSLIBERADO_CONFIG, "
                "STATUSEMCARGA_CONFIG, STATUSFATURADOPARCIAL_CONFIG, STATUSFATURADO_CONFIG, STATUSEMTRANSPORTE_CONFIG, "
                "STATUSENTREGUE_CONFIG, STATUSENCPRODUCAO_CONFIG, STATUSNFECOMPARTORGAO_CONFIG, "
                "STATUSFATSOLICITADO_CONFIG, STATUSFATPENDENTE_CONFIG, QUALIFICACAOEXTRA_CONFIG, "
                "AVISAAPONTINCOMPATIVEL_CONFIG from CONFIG_SISTEMA order by CODIGO_CONFIG");
        if (!c.next())
            throw Exception("A configuração do sistema (CONFIG_SISTEMA) não foi encontrada.");
        // Reads column i as a yes/no flag, true only for "S".
        auto flag = [&](int i) { return c.value(i).toString().trimmed() == "S"; };
        QJsonObject parametro{{"Variacao", flag(0)}, {"Cor", flag(1)}, {"Acabamento", flag(2)}, {"Grade", flag(3)}};
        const char* statusNames[] = {"StatusInativo",          "StatusListaNegra",        "StatusClienteEncerrado",
                                     "StatusDocPendente",      "StatusRecepcao",          "StatusDocCanceladoParcial",
                                     "StatusDocCancelado",     "StatusLiberado",          "StatusEmCarga",
                                     "StatusFaturadoParcial",  "StatusFaturado",          "StatusEmTransporte",
                                     "StatusEntregue",         "StatusEncProducao",       "StatusNfeCompartOrgao",
                                     "StatusFaturamentoSolicitado", "StatusFaturamentoPendente"};
        // The 17 names map in order onto columns 4 to 20. Column 21 is QualificacaoExtra and
        // column 22 is the PCP warning flag.
        for (int i = 0; i < 17; ++i)
            parametro.insert(statusNames[i], c.value(4 + i).toInt());
        parametro.insert("QualificacaoExtra", c.value(21).toInt());
        const QJsonObject root{
            {"Sistema", s.Sistema},
            {"Guid", s.Guid},
            {"Usuario", Fields({{"Codigo", s.UsuarioCodigo}, {"Nome", fullName}, {"Login", s.UsuarioNome}})},
            {"Empresa", Fields({{"Codigo", s.EmpresaCodigo},
                                {"Nome", e.value(0).toString()},
                                {"CNPJ", e.value(1).toString()}})},
            {"Parametro", Fields(parametro)},
            {"ConfigPCP", Fields({{"AvisarApontamentoIncompativel", flag(22)}})},
        };
        // The whole description is wrapped in "fields" once more and returned as compact JSON
        // text.
        return Variant(QString::fromUtf8(QJsonDocument(Fields(root)).toJson(QJsonDocument::Compact)));
    });
}

// Maps a result column to a packet column type by its Qt type, and its precision and length.
PacketColumn ColumnOf(const QSqlField& field)
{
    PacketColumn c;
    c.Name = field.name();
    // Reader results are for reading; marking NOT NULL columns required would only get in the way of
    // callers that copy rows into scratch datasets.
    c.Required = false;
    switch (field.metaType().id()) {
    case QMetaType::Bool: c.Type = "boolean"; break;
    case QMetaType::Short: c.Type = "int16"; break;
    case QMetaType::Int: c.Type = "int32"; break;
    // A 64-bit integer with a scale is a scaled NUMERIC, so it is typed currency.
    case QMetaType::LongLong: c.Type = field.precision() > 0 ? "currency" : "int64"; break;
    case QMetaType::Float:
    case QMetaType::Double: c.Type = "double"; break;
    case QMetaType::QDateTime: c.Type = "datetime"; break;
    case QMetaType::QDate: c.Type = "date"; break;
    case QMetaType::QTime: c.Type = "time"; break;
    case QMetaType::QByteArray: c.Type = "bytes"; break;
    case QMetaType::QString:
        // Under the high-precision policy, scaled numbers arrive as text, so precision > 0 means
        // currency. An unknown length or one over 32765 becomes memo; any other length becomes a
        // string sized to the column.
        if (field.precision() > 0)
            c.Type = "currency";
        else if (field.length() <= 0 || field.length() > 32765) {
            c.Type = "memo";
        }
        else {
            c.Type = "string";
            c.Size = field.length();
        }
        break;
    // Any type not listed above is sent as a string.
    default: c.Type = "string"; break;
    }
    return c;
}

// The text without comments and string literals, upper case: what the engine will read as names
// and keywords.
QString CodeOf(const QString& sql)
{
    // The result keeps the positions of code but turns each literal and comment into one space.
    QString code;
    code.reserve(sql.size());
    for (qsizetype i = 0; i < sql.size();) {
        const QChar c = sql[i];
        if (c == '\'') {
            qsizetype j = i + 1;
            // Stops at a closing quote and skips a doubled quote (j += 2). For example, "select
            // 'a''b' x" becomes "SELECT   X". An unclosed literal runs to the end of the text.
            while (j < sql.size() && !(sql[j] == '\'' && !(j + 1 < sql.size() && sql[j + 1] == '\'')))
                j += sql[j] == '\'' ? 2 : 1;
            code += ' ';
            i = j + 1;
        }
        else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            const qsizetype end = sql.indexOf('\n', i);
            code += ' ';
            // The newline that ends a line comment is kept; an unterminated line comment ends the
            // text.
            i = end < 0 ? sql.size() : end;
        }
        else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            const qsizetype end = sql.indexOf("*/", i + 2);
            code += ' ';
            // An unclosed block comment swallows the rest of the text.
            i = end < 0 ? sql.size() : end + 2;
        }
        else {
            code += c.toUpper();
            ++i;
        }
    }
    return code;
}

// Second line behind the reader user's grants: the statement must start as a query (an
// "execute block" reports itself as a select, and its body may open other attachments), and the
// monitoring tables stay out of reach.
void CheckClientQuery(const QString& sql)
{
    const QString code = CodeOf(sql);
    // The literal text is searched too: a quoted name keeps its "$".
    if (code.contains("MON$") || sql.contains("MON$", Qt::CaseInsensitive))
        throw Exception("As tabelas de monitoramento não podem ser consultadas por este método.");
    // Allows leading whitespace and opening parentheses before SELECT or WITH as a whole word. "((
    // select" passes; "EXECUTE BLOCK" and "UPDATE" do not.
    static const QRegularExpression start(R"(^[\s(]*(SELECT|WITH)\b)");
    if (!start.match(code).hasMatch())
        throw Exception("Somente consultas (select) podem ser executadas por este método.");
}

// A client's query: checked, then run by the reader user within the call's time limit.
template <class Fn>
Variant RunClientQuery(const CallContext& ctx, const QString& sql, Fn&& read)
{
    // The text is checked before any reader connection or transaction is taken.
    CheckClientQuery(sql);
    // The statement limit and the client-gone callback go to the reader transaction, so the watch
    // can cancel the query.
    return ctx.Db().ReaderTransaction(ctx.StatementLimitMs, ctx.ClientGone, [&](QSqlDatabase& db) {
        QSqlQuery q = Database::Select(db, sql);
        Variant result = read(q);
        // A statement cancelled while its rows were read ends the loop like the last row did.
        if (q.lastError().isValid())
            throw EDatabaseError(q.lastError().databaseText().trimmed().isEmpty() ? q.lastError().text()
                                                                                 : q.lastError().databaseText());
        return result;
    });
}

// packetSize below 0 returns every row. With 0, no row is read, but the columns are still
// described.
Variant ExecuteReader(const CallContext& ctx, const QString& sql, int packetSize)
{
    return RunClientQuery(ctx, sql, [&](QSqlQuery& q) {
        const QSqlRecord record = StatementCache::Columns(q);
        QList<PacketColumn> columns;
        QList<int> scales;
        for (int i = 0; i < record.count(); ++i) {
            columns.append(ColumnOf(record.field(i)));
            // Each column's precision is kept as its scale for converting values.
            scales.append(record.field(i).precision());
        }
        QList<TVariantArray> rows;
        // The size is tested before next(), so no row past the limit is fetched. For example, a
        // packet size of 2 on a ten-row result fetches exactly two rows.
        while ((packetSize < 0 || rows.size() < packetSize) && q.next()) {
            TVariantArray row;
            row.reserve(columns.size());
            for (int i = 0; i < columns.size(); ++i) {
                Variant v = Database::ToVariant(q.value(i), scales[i]);
                // A currency column's value is forced to Currency, whatever type the conversion
                // gave; nulls stay null.
                if (columns[i].Type == "currency" && !v.IsNull())
                    v = v.ToCurrency();
                row.append(v);
            }
            rows.append(row);
        }
        return MakeRowsPacket(columns, rows);
    });
}

Variant ExecuteScalar(const CallContext& ctx, const QString& sql)
{
    return RunClientQuery(ctx, sql, [&](QSqlQuery& q) {
        // A result with no row gives Null; only the first column of the first row is read.
        if (!q.next())
            return Variant::Null();
        return Database::ToVariant(q.value(0), StatementCache::Columns(q).field(0).precision());
    });
}

Variant FindMethods(const MethodRegistry& registry, const QString& className, const QString& methodName)
{
    QList<TVariantArray> rows;
    // Each listed method appears as one row. Parameters are joined as "Name: Type; Name: Type",
    // and a method with no return value gets an empty ReturnType.
    for (const MethodInfo* m : registry.Match(className, methodName)) {
        QStringList params;
        for (const ParamInfo& p : m->Params)
            params.append(p.Name + ": " + ParamTypeName(p.Type));
        rows.append({m->QualifiedName(), m->ClassName, m->MethodName, params.join("; "),
                     m->Return ? ParamTypeName(*m->Return) : QString()});
    }
    return MakeRowsPacket({{"MethodAlias", "string", 200},
                           {"ServerClassName", "string", 200},
                           {"ServerMethodName", "string", 200},
                           {"Parameters", "string", 2000},
                           {"ReturnType", "string", 40}},
                          rows);
}
} // namespace

void RegisterCoreMethods(ServerModules& modules, SessionStore& sessions, SignInLimits limits)
{
    MethodRegistry& r = modules.Methods;
    // Guard and check are shared pointers captured by value, so they live as long as the
    // registered sign-in handler.
    auto guard = std::make_shared<SignInGuard>(sessions.Db(), limits);
    auto check = std::make_shared<PasswordCheck>(0, limits.RememberSeconds);
    r.Register(
        "TSMConexao.Autenticar", {{"Dados", ParamType::WideString}}, ParamType::WideString,
        [&sessions, guard, check](const CallContext& ctx, const TVariantArray& a) {
            return Autenticar(sessions, *guard, *check, ctx, a[0].ToString());
        },
        false);
    // Sign-out: the client ends its session when it leaves, so the session cannot be used afterwards.
    r.Register("TSMConexao.Encerrar", {}, std::nullopt, [&sessions](const CallContext& ctx, const TVariantArray&) {
        // Ends the session named by the request's x-session-token header; the method returns
        // nothing.
        sessions.End(ctx.RequestHeaders.value("x-session-token"));
        return Variant();
    });
    r.Register("TSMConexao.SecaoAtualSerializada", {}, ParamType::WideString,
               [](const CallContext& ctx, const TVariantArray&) { return SecaoAtualSerializada(ctx); });
    r.Register("TSMConexao.ExecuteReader",
               {{"SQL", ParamType::WideString}, {"TamanhoPacote", ParamType::Int32}, {"CriarTransacao", ParamType::Bool}},
               ParamType::Variant, [](const CallContext& ctx, const TVariantArray& a) {
                   // A null TamanhoPacote becomes -1, meaning every row.
                   return ExecuteReader(ctx, a[0].ToString(), a[1].IsNull() ? -1 : a[1].ToInt());
               });
    r.Register("TSMConexao.ExecuteScalar", {{"SQL", ParamType::WideString}, {"CriarTransacao", ParamType::Bool}},
               ParamType::Variant,
               [](const CallContext& ctx, const TVariantArray& a) { return ExecuteScalar(ctx, a[0].ToString()); });
    // One clock object serves every call of DataHora. Its Now gets a function that reads the
    // database's current_timestamp in a read transaction of the calling thread.
    auto clock = std::make_shared<DatabaseClock>();
    r.Register("TSMConexao.DataHora", {}, ParamType::DateTime, [clock](const CallContext& ctx, const TVariantArray&) {
        return Variant(clock->Now([&ctx] {
            return ctx.Db()
                .ReadTransaction(
                    [](QSqlDatabase& db) { return Database::Scalar(db, "select current_timestamp from RDB$DATABASE"); })
                .ToDateTime();
        }));
    });
    r.Register("TSMConexao.ProximoCodigo", {{"Tabela", ParamType::WideString}, {"Quebra", ParamType::UInt8}},
               ParamType::Int64, [](const CallContext& ctx, const TVariantArray& a) {
                   // Reserves exactly one key for the named table.
                   return Variant(ReserveKeys(ctx, a[0].ToString(), 1));
               });
    r.Register("TSMConexao.ProximoCodigoAcrescimo",
               {{"Tabela", ParamType::WideString}, {"Quebra", ParamType::UInt8}, {"Acrescimo", ParamType::Int32}},
               ParamType::Int64, [](const CallContext& ctx, const TVariantArray& a) {
                   // A null Acrescimo reserves 0 keys.
                   return Variant(ReserveKeys(ctx, a[0].ToString(), a[2].IsNull() ? 0 : a[2].ToInt()));
               });
    r.Register("DSAdmin.FindMethods",
               {{"PackageName", ParamType::WideString},
                {"ClassPattern", ParamType::WideString},
                {"MethodPattern", ParamType::WideString}},
               ParamType::Variant, [&r](const CallContext&, const TVariantArray& a) {
                   // The class and method patterns are handed to the registry's Match.
                   return FindMethods(r, a[1].ToString(), a[2].ToString());
               });
    // The batch method looks methods up when called, so registering it last changes nothing.
    RegisterBatchMethod(r);
}
