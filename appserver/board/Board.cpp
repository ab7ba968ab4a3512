/*
 * Serves the supervision board under Prefix: static page files, a JSON API behind a session
 * cookie, and sign-in and sign-out. Install sends GET requests to Get and POST requests to Post.
 * Post signs in through the server module method TSMConexao.Autenticar and reads the session token
 * from its response headers. It then checks the user's board flag and sets the cookie. Get
 * validates that cookie on each API call and rechecks the flag inside every read transaction;
 * every response passes through WithHeaders.
 */
#include "Board.h"

#include "BoardData.h"
#include "Database.h"
#include "Passwords.h"
#include "ServerModules.h"
#include "Sessions.h"
#include "SharedKeys.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QUrlQuery>

#include <algorithm>
#include <cstdio>


namespace {

// One parameter of the request's query, decoded ("inicio", "setor"...); empty when absent.
QString QueryValue(const FrontRequest& request, const QString& name)
{
    // An empty value cannot be told apart from an absent one, and callers treat both alike.
    return QUrlQuery(request.Query).queryItemValue(name, QUrl::FullyDecoded);
}
// No inline script or style anywhere: the page's code comes from its own files only.
const QString Csp = "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' data:; "
                    "connect-src 'self'; form-action 'self'; frame-ancestors 'none'; base-uri 'none'";

// Adds the fixed security headers; Cache-Control falls back to no-store only when the caller set
// none, so the static assets keep their no-cache.
FrontResponse WithHeaders(FrontResponse r)
{
    r.Headers.insert("Content-Security-Policy", Csp);
    r.Headers.insert("X-Content-Type-Options", "nosniff");
    r.Headers.insert("Referrer-Policy", "no-referrer");
    r.Headers.insert("X-Frame-Options", "DENY");
    if (!r.Headers.contains("Cache-Control"))
        r.Headers.insert("Cache-Control", "no-store");
    return r;
}

// Serialises the object compactly as the body, with a UTF-8 JSON content type and the common
// headers.
FrontResponse Json(int status, const QJsonObject& body)
{
    FrontResponse r;
    r.Status = status;
    r.Body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    r.Headers.insert("Content-Type", "application/json; charset=utf-8");
    return WithHeaders(r);
}

// Every error answer is a JSON object with a single "erro" field and the given status.
FrontResponse Refusal(int status, const QString& message)
{
    return Json(status, QJsonObject{{"erro", message}});
}

const QString MsgNaoAutenticado = "Entre com seu usuário e senha para ver o painel.";

// Reads the header stored as "cookie", splits it on ';' and returns the first pair whose trimmed
// name matches. For "a=1; sid=xyz" and name "sid" the result is "xyz". A pair with no '=' or with
// '=' first is skipped, and no match gives an empty string.
QString CookieValue(const FrontRequest& request, const QString& name)
{
    for (const QString& part : request.Headers.value("cookie").split(';')) {
        const qsizetype eq = part.indexOf('=');
        if (eq > 0 && part.left(eq).trimmed() == name)
            return part.mid(eq + 1).trimmed();
    }
    return {};
}

// One line of a device description: no line breaks or '=' that could forge another.
QString DeviceText(QString text)
{
    // Caps the text at 120 characters, then turns control characters and '=' into spaces:
    // "a=b\r\nc" becomes "a b  c".
    text = text.left(120);
    for (QChar& c : text)
        if (c.unicode() < 32 || c == '=')
            c = ' ';
    return text;
}

// True only for an active user (ATIVO_USUARIO 'S') whose PAINEL_USUARIO trims to "S"; an unknown
// code gives false.
bool BoardAllowed(QSqlDatabase& db, int user)
{
    QSqlQuery q = Database::Select(db, "select PAINEL_USUARIO from USUARIO where CODIGO_USUARIO = ? and ATIVO_USUARIO = 'S'",
                                   {user});
    return q.next() && q.value(0).toString().trimmed() == "S";
}

QString RefusedMessage(const QString& login)
{
    return QString("O usuário %1 não tem acesso ao painel de supervisão. Peça a liberação a um administrador do "
                   "sistema.")
        .arg(login);
}

// Maps a path below Prefix to a file under :/painel/assets/ and its content type; only these four
// paths are served as files.
struct Asset
{
    const char* Path;
    const char* File;
    const char* Type;
};
const Asset Assets[] = {
    {"/", "index.html", "text/html; charset=utf-8"},
    {"/painel.js", "painel.js", "text/javascript; charset=utf-8"},
    {"/painel.css", "painel.css", "text/css; charset=utf-8"},
    {"/chart.min.js", "chart.min.js", "text/javascript; charset=utf-8"},
};

// Tries the yyyy-MM-ddTHH:mm form first and falls back to the one with seconds; anything else
// gives an invalid time, which the caller refuses.
QDateTime ParseStamp(const QString& text)
{
    QDateTime t = QDateTime::fromString(text, "yyyy-MM-ddTHH:mm");
    if (!t.isValid())
        t = QDateTime::fromString(text, "yyyy-MM-ddTHH:mm:ss");
    return t;
}
} // namespace

Board::Board(ServerModules& modules, Database& database, SessionStore& sessions, BoardOptions options)
    : m_modules(modules), m_db(database), m_sessions(sessions), m_options(options)
{
}

// The handlers capture this, so the Board must outlive the server that holds them.
void Board::Install(AppServer& server) const
{
    server.AddRoute("GET", Prefix, [this](const FrontRequest& r) { return Get(r); });
    server.AddRoute("POST", Prefix + "/", [this](const FrontRequest& r) { return Post(r); });
}

FrontResponse Board::Get(const FrontRequest& request) const
{
    // The bare prefix is redirected to its trailing-slash form, the path at which index.html is
    // served.
    if (request.Path == Prefix) {
        FrontResponse r;
        r.Status = 302;
        r.Headers.insert("Location", Prefix + "/");
        r.Headers.insert("Content-Type", "text/plain; charset=utf-8");
        return WithHeaders(r);
    }
    if (!request.Path.startsWith(Prefix + "/"))
        return Refusal(404, "Página não encontrada.");
    // The path keeps its leading slash: Prefix + "/painel.js" gives "/painel.js".
    const QString path = request.Path.mid(Prefix.size());
    for (const Asset& a : Assets) {
        if (path != QLatin1String(a.Path))
            continue;
        QFile file(QString(":/painel/assets/") + a.File);
        // A listed asset that is missing from the resources answers 404, like an unknown page.
        if (!file.open(QIODevice::ReadOnly))
            return Refusal(404, "Página não encontrada.");
        FrontResponse r;
        r.Body = file.readAll();
        r.Headers.insert("Content-Type", a.Type);
        // no-cache lets the browser keep the file but revalidate it, and WithHeaders leaves this
        // value in place.
        r.Headers.insert("Cache-Control", "no-cache");
        return WithHeaders(r);
    }
    if (!path.startsWith("/api/"))
        return Refusal(404, "Página não encontrada.");

    // Started before the session check, so the Server-Timing value includes it.
    QElapsedTimer timer;
    timer.start();
    SessionInfo session;
    try {
        // An absent cookie is passed as an empty string; only ESessionError becomes 401 here, and
        // other exceptions leave Get.
        session = m_sessions.Validate(CookieValue(request, Cookie));
    }
    catch (const ESessionError&) {
        return Refusal(401, MsgNaoAutenticado);
    }
    // Drops the "/api/" part: "/api/agora" gives "agora".
    const QString api = path.mid(5);
    try {
        FrontResponse response;
        // Set inside a transaction when the board flag is off; that transaction then returns an
        // empty response.
        QString refused;
        if (api == "sessao") {
            response = m_db.ReadTransaction([&](QSqlDatabase& db) {
                // The flag is rechecked on every call, so turning it off also stops a session that
                // is already open.
                if (!BoardAllowed(db, session.UsuarioCodigo)) {
                    refused = RefusedMessage(session.UsuarioNome);
                    return FrontResponse();
                }
                QSqlQuery e = Database::Select(db, "select NOME_EMP from EMPRESA where CODIGO_EMP = ?",
                                               {session.EmpresaCodigo});
                const QString company = e.next() ? e.value(0).toString().trimmed() : QString();
                QJsonArray sectors;
                // Lists sectors with a positive code and a status other than 2, by type and then
                // code; the answer also carries MaxPeriodDays as the report limit.
                QSqlQuery s = Database::Select(db, "select CODIGO_SETOR, DESCRICAO_SETOR from SETOR where CODIGO_SETOR > 0 "
                                                   "and STATUS_SETOR <> 2 order by TIPO_SETOR, CODIGO_SETOR");
                while (s.next())
                    sectors.append(QJsonObject{{"codigo", s.value(0).toInt()},
                                               {"descricao", s.value(1).toString().trimmed()}});
                return Json(200, QJsonObject{{"usuario", session.UsuarioNome},
                                             {"nome", session.UsuarioNomeCompleto},
                                             {"empresa", session.EmpresaCodigo},
                                             {"empresaNome", company},
                                             {"setores", sectors},
                                             {"periodoMaximoDias", m_options.MaxPeriodDays}});
            });
        }
        else if (api == "agora") {
            response = m_db.ReadTransaction([&](QSqlDatabase& db) {
                if (!BoardAllowed(db, session.UsuarioCodigo)) {
                    refused = RefusedMessage(session.UsuarioNome);
                    return FrontResponse();
                }
                return Json(200, BoardNow(db, session.EmpresaCodigo));
            });
        }
        else if (api == "relatorio" || api == "relatorio.csv") {
            const QDateTime from = ParseStamp(QueryValue(request, "inicio"));
            const QDateTime to = ParseStamp(QueryValue(request, "fim"));
            // Both ends must parse and the end must be strictly later, so equal ends are refused.
            if (!from.isValid() || !to.isValid() || to <= from)
                return Refusal(400, "Informe um período válido: o fim deve ser depois do início.");
            // Compared in seconds, widened to qint64 before multiplying: with MaxPeriodDays 31, a
            // span of exactly 31 days passes and one of 31 days and 1 minute is refused.
            if (from.secsTo(to) > qint64(m_options.MaxPeriodDays) * 24 * 3600)
                return Refusal(400, QString("O período pode ter no máximo %1 dias.").arg(m_options.MaxPeriodDays));
            bool sectorOk = true;
            const QString sectorText = QueryValue(request, "setor");
            // An absent sector becomes 0; "abc" fails toInt and "-3" is negative, and both are
            // refused.
            const int sector = sectorText.isEmpty() ? 0 : sectorText.toInt(&sectorOk);
            if (!sectorOk || sector < 0)
                return Refusal(400, "Setor inválido.");
            // Used only by the CSV form; whether the name is known is decided by BoardReportCsv
            // returning an empty body.
            const QString table = QueryValue(request, "tabela");
            response = m_db.ReadTransaction([&](QSqlDatabase& db) {
                if (!BoardAllowed(db, session.UsuarioCodigo)) {
                    refused = RefusedMessage(session.UsuarioNome);
                    return FrontResponse();
                }
                // The CSV is built from this same JSON report, so both forms come from one query.
                const QJsonObject report = BoardReport(db, session.EmpresaCodigo, from, to, sector);
                if (api == "relatorio")
                    return Json(200, report);
                FrontResponse r;
                r.Body = BoardReportCsv(report, table);
                // An empty body means the table name is unknown; the echoed name is cut to 40
                // characters.
                if (r.Body.isEmpty())
                    return Refusal(400, "Tabela desconhecida: " + table.left(40));
                // A byte order mark, so spreadsheets read the file as UTF-8.
                r.Body.prepend("\xEF\xBB\xBF");
                r.Headers.insert("Content-Type", "text/csv; charset=utf-8");
                // The file name joins the table and the start as yyyyMMdd-HHmm, giving
                // painel-<tabela>-yyyyMMdd-HHmm.csv.
                r.Headers.insert("Content-Disposition",
                                 QString("attachment; filename=\"painel-%1-%2.csv\"")
                                     .arg(table, from.toString("yyyyMMdd-HHmm")));
                return WithHeaders(r);
            });
        }
        else if (api == "historico") {
            bool ok = false;
            // toInt fails on an absent or non-numeric value, so "ciclo" is required.
            const int cycle = QueryValue(request, "ciclo").toInt(&ok);
            if (!ok)
                return Refusal(400, "Ciclo inválido.");
            response = m_db.ReadTransaction([&](QSqlDatabase& db) {
                if (!BoardAllowed(db, session.UsuarioCodigo)) {
                    refused = RefusedMessage(session.UsuarioNome);
                    return FrontResponse();
                }
                // The cycle must belong to the session's company before its audit trail is read,
                // so a cycle of another company answers 404 as if it did not exist.
                QSqlQuery c = Database::Select(
                    db, "select count(*) from PCP_CICLO_PRODUTIVO where CODIGO_CICLOPCP = ? and EMPRESA_CICLOPCP = ?",
                    {cycle, session.EmpresaCodigo});
                if (!c.next() || c.value(0).toInt() == 0)
                    return Refusal(404, QString("Ciclo %1 não encontrado.").arg(cycle));
                // At most the 500 most recent entries, newest first, with the audit code breaking
                // ties.
                QSqlQuery h = Database::Select(
                    db,
                    "select first 500 MOMENTO_AUDIT, USUARIO_AUDIT, TABELA_AUDIT, OPERACAO_AUDIT, CAMPOS_AUDIT "
                    "from AUDITORIA where CICLO_AUDIT = ? and EMPRESA_AUDIT = ? order by MOMENTO_AUDIT desc, CODIGO_AUDIT desc",
                    {cycle, session.EmpresaCodigo});
                QJsonArray rows;
                while (h.next())
                    rows.append(QJsonObject{{"momento", h.value(0).toDateTime().toString("yyyy-MM-ddTHH:mm:ss")},
                                            {"usuario", h.value(1).toString().trimmed()},
                                            {"tabela", h.value(2).toString().trimmed()},
                                            {"operacao", h.value(3).toString().trimmed()},
                                            {"campos", h.value(4).toString()}});
                return Json(200, QJsonObject{{"ciclo", cycle}, {"historico", rows}});
            });
        }
        else
            return Refusal(404, "Página não encontrada.");
        // Checked only after the transaction, so the 403 replaces the empty response built inside
        // it.
        if (!refused.isEmpty())
            return Refusal(403, refused);
        // Reports elapsed milliseconds with two decimals (12.345678 ms gives "app;dur=12.35");
        // answers returned earlier carry no such header.
        response.Headers.insert("Server-Timing", QString("app;dur=%1").arg(double(timer.nsecsElapsed()) / 1e6, 0, 'f', 2));
        return response;
    }
    catch (const std::exception& e) {
        // The log keeps the real error and at most 40 characters of the API name, while the client
        // gets only a generic 500.
        std::fprintf(stderr, "painel: %s: %s\n", api.left(40).toUtf8().constData(), ExceptionMessage(e).toUtf8().constData());
        return Refusal(500, "Não foi possível consultar os dados agora. Tente de novo em instantes.");
    }
}

FrontResponse Board::Post(const FrontRequest& request) const
{
    // Only JSON bodies: a form on another site cannot send one without the browser asking first.
    if (!request.Headers.value("content-type").startsWith("application/json"))
        return Refusal(415, "Requisição inválida.");
    const QString path = request.Path.mid(Prefix.size());
    if (path == "/api/sair") {
        // Ends whatever session the cookie names, then clears the cookie with Max-Age=0 and the
        // same path and attributes set at sign-in, so the browser drops that same cookie.
        m_sessions.End(CookieValue(request, Cookie));
        FrontResponse r = Json(200, QJsonObject{{"ok", true}});
        r.Headers.insert("Set-Cookie", Cookie + "=; Path=" + Prefix + "/; Max-Age=0; HttpOnly; SameSite=Strict" +
                                           (m_options.Secure ? "; Secure" : ""));
        return r;
    }
    if (path != "/api/entrar")
        return Refusal(404, "Página não encontrada.");

    const QJsonObject body = QJsonDocument::fromJson(request.Body).object();
    // The login is trimmed and upper-cased; a missing or non-numeric empresa becomes 0, and a
    // negative one is raised to 0 below.
    const QString login = body.value("usuario").toString().trimmed().toUpper();
    const QString password = body.value("senha").toString();
    const int company = body.value("empresa").toInt(0);
    if (login.isEmpty() || password.isEmpty())
        return Refusal(400, "Informe o usuário e a senha.");

    // The ERP's own sign-in: the same password check, locks after repeated failures and records.
    const MethodInfo* autenticar = m_modules.Methods.Find("TSMConexao.Autenticar");
    // A server without this module method cannot sign anyone in, so the board answers 500.
    if (!autenticar)
        return Refusal(500, "O servidor não oferece a entrada de usuários.");
    const TChavesCompartilhadas& keys = TChavesCompartilhadas::Get();
    // The sign-in request is one text of Name=value lines joined by CRLF; DeviceText keeps the
    // login and user agent from adding a line or a name.
    const QStringList lines{"Sistema=" + QString::number(keys.IndicePrograma),
                            "Consumidor=" + keys.IdentificadorConsumidor,
                            "DSAuthenticationUser=" + DeviceText(login),
                            "DSAuthenticationPassword=" + EncipherPassword(password),
                            "Quebra=" + QString::number(std::max(0, company)),
                            "Plataforma=Navegador",
                            "App=Painel de supervisão",
                            "Host=" + DeviceText(request.Headers.value("user-agent"))};
    // The method sees the browser's address and request headers through this context.
    CallContext ctx(m_db, nullptr);
    ctx.PeerAddress = request.Peer;
    ctx.RequestHeaders = request.Headers;
    QString token;
    try {
        (void)autenticar->Handler(ctx, TVariantArray{Variant(lines.join("\r\n"))});
        // The token comes back as a response header of the method call, matched without regard to
        // case.
        for (const auto& [name, value] : ctx.ResponseHeaders())
            if (name.compare("X-Session-Token", Qt::CaseInsensitive) == 0)
                token = value;
    }
    catch (const std::exception& e) {
        // The method's own exception message becomes the 401 answer.
        return Refusal(401, ExceptionMessage(e));
    }
    if (token.isEmpty())
        return Refusal(500, "Não foi possível abrir a sessão.");
    try {
        // Validates the new token to learn its user; a user without the board flag has the
        // just-opened session ended, so the token cannot be used.
        const SessionInfo session = m_sessions.Validate(token);
        const bool allowed =
            m_db.ReadTransaction([&](QSqlDatabase& db) { return BoardAllowed(db, session.UsuarioCodigo); });
        if (!allowed) {
            m_sessions.End(token);
            std::fprintf(stderr, "painel: acesso recusado a %s de %s\n", DeviceText(login).toUtf8().constData(),
                         request.Peer.toUtf8().constData());
            return Refusal(403, RefusedMessage(login));
        }
    }
    catch (const std::exception& e) {
        // Any failure after sign-in also ends the session before the 500 is sent.
        m_sessions.End(token);
        return Refusal(500, ExceptionMessage(e));
    }
    FrontResponse r = Json(200, QJsonObject{{"ok", true}});
    // The cookie is HttpOnly and SameSite=Strict and limited to the board's path; Secure is added
    // only when BoardOptions::Secure is set.
    r.Headers.insert("Set-Cookie", Cookie + "=" + token + "; Path=" + Prefix + "/; HttpOnly; SameSite=Strict" +
                                       (m_options.Secure ? "; Secure" : ""));
    return r;
}
