#include "AppServer.h"

#include "Database.h"
#include "ServerModules.h"
#include "Sessions.h"
#include "VariantJson.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <httplib.h>

#include <cstdio>

namespace {
class ERequestError : public Exception
{
public:
    ERequestError(int status, const QString& message) : Exception(message), Status(status) {}
    int Status;
};

QByteArray ErrorBody(const QString& message, const QString& className)
{
    const QJsonObject error{{"message", message}, {"class", className}};
    return QJsonDocument(QJsonObject{{"error", error}}).toJson(QJsonDocument::Compact);
}

FrontResponse Error(int status, const QString& message, const QString& className = "Exception")
{
    return {status, ErrorBody(message, className), {}};
}

QString ClassOf(const std::exception& e)
{
    if (dynamic_cast<const ESessionError*>(&e))
        return "ESessionError";
    if (dynamic_cast<const EDatabaseError*>(&e))
        return "EDatabaseError";
    if (dynamic_cast<const EConvertError*>(&e))
        return "EConvertError";
    return "Exception";
}

QJsonObject ParseObject(const QByteArray& body)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &err);
    if (err.error != QJsonParseError::NoError)
        throw ERequestError(400, "Requisição inválida: " + err.errorString());
    if (!doc.isObject())
        throw ERequestError(400, "Requisição inválida: o corpo deve ser um objeto JSON");
    return doc.object();
}

QJsonObject MethodJson(const MethodInfo& m)
{
    QJsonArray params;
    for (const ParamInfo& p : m.Params)
        params.append(QJsonObject{{"name", p.Name}, {"type", ParamTypeName(p.Type)}});
    if (m.Return)
        params.append(QJsonObject{{"name", "ReturnParameter"}, {"type", ParamTypeName(*m.Return)}});
    return QJsonObject{{"method", m.QualifiedName()}, {"params", params}};
}
} // namespace

struct AppServer::Impl
{
    ServerModules& modules;
    Database& database;
    SessionStore& sessions;
    AppServerOptions options;
    httplib::Server server;
};

AppServer::AppServer(ServerModules& modules, Database& database, SessionStore& sessions, AppServerOptions options)
    : d(new Impl{modules, database, sessions, std::move(options), {}})
{
    QString context = d->options.Context;
    if (!context.startsWith('/'))
        context.prepend('/');
    if (!context.endsWith('/'))
        context.append('/');
    const std::string prefix = context.toStdString();
    auto& svr = d->server;
    const int threads = std::max(2, d->options.Threads);
    svr.new_task_queue = [threads] { return new httplib::ThreadPool(size_t(threads)); };
    svr.set_tcp_nodelay(true);
    svr.set_keep_alive_max_count(100000);
    svr.set_keep_alive_timeout(30);
    svr.set_read_timeout(30, 0);
    svr.set_payload_max_length(d->options.MaxBodyBytes);

    auto send = [](httplib::Response& res, const FrontResponse& r) {
        res.status = r.Status;
        for (auto it = r.Headers.constBegin(); it != r.Headers.constEnd(); ++it)
            res.set_header(it.key().toStdString(), it.value().toStdString());
        res.set_content(r.Body.toStdString(), "application/json; charset=utf-8");
    };
    svr.Post(prefix + "call", [this, send](const httplib::Request& req, httplib::Response& res) {
        QHash<QString, QString> headers;
        for (const auto& [name, value] : req.headers)
            headers.insert(QString::fromStdString(name).toLower(), QString::fromStdString(value));
        send(res, Call(QByteArray::fromStdString(req.body), headers, QString::fromStdString(req.remote_addr)));
    });
    svr.Post(prefix + "metadata", [this, send](const httplib::Request& req, httplib::Response& res) {
        send(res, Metadata(QByteArray::fromStdString(req.body)));
    });
    svr.Get(prefix + "ping", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"result":"pong"})", "application/json; charset=utf-8");
    });
    svr.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty())
            return;
        QString message;
        switch (res.status) {
        case 404: message = "Recurso não encontrado"; break;
        case 413: message = "Requisição maior que o limite aceito pelo servidor"; break;
        case 400: message = "Requisição inválida"; break;
        default: message = QString("Erro HTTP %1").arg(res.status); break;
        }
        res.set_content(ErrorBody(message, "Exception").toStdString(), "application/json; charset=utf-8");
    });
    svr.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        res.status = 500;
        res.set_content(ErrorBody("Erro interno do servidor", "Exception").toStdString(),
                        "application/json; charset=utf-8");
    });
}

AppServer::~AppServer() = default;

int AppServer::Bind()
{
    const std::string host = d->options.Host.toStdString();
    int port = d->options.Port;
    if (port == 0)
        port = d->server.bind_to_any_port(host);
    else if (!d->server.bind_to_port(host, port))
        port = -1;
    if (port <= 0)
        throw Exception(QString("Não foi possível escutar em %1:%2").arg(d->options.Host).arg(d->options.Port));
    return port;
}

void AppServer::Run()
{
    d->server.listen_after_bind();
}

void AppServer::Stop()
{
    d->server.stop();
}

FrontResponse AppServer::Call(const QByteArray& body, const QHash<QString, QString>& headers, const QString& peer) const
{
    QElapsedTimer timer;
    timer.start();
    QString method;
    FrontResponse response;
    try {
        const QJsonObject request = ParseObject(body);
        method = request.value("method").toString();
        if (method.isEmpty())
            throw ERequestError(400, "Requisição inválida: falta o nome do método");
        const QJsonValue paramsJson = request.value("params");
        if (!paramsJson.isUndefined() && !paramsJson.isNull() && !paramsJson.isArray())
            throw ERequestError(400, "Requisição inválida: \"params\" deve ser uma lista");
        const MethodInfo* info = d->modules.Methods.Find(method);
        if (!info)
            throw ERequestError(404, "Método \"" + method + "\" não encontrado no servidor");
        SessionInfo session;
        if (info->RequiresSession)
            session = d->sessions.Validate(headers.value("x-session-token"));
        TVariantArray args;
        try {
            for (const QJsonValue& v : paramsJson.toArray())
                args.append(VariantFromJson(v));
        }
        catch (const std::exception& e) {
            throw ERequestError(400, "Requisição inválida: " + ExceptionMessage(e));
        }
        if (args.size() != info->Params.size())
            throw ERequestError(400, QString("Numero de parâmetros inválidos para a chamada do metodos \"%1\", "
                                             "esperado %2 encontrado %3")
                                         .arg(info->QualifiedName())
                                         .arg(info->Params.size())
                                         .arg(args.size()));
        for (qsizetype i = 0; i < args.size(); ++i)
            args[i] = ConvertToParamType(args[i], info->Params[i].Type);
        CallContext ctx(d->database, info->RequiresSession ? &session : nullptr);
        ctx.RequestHeaders = headers;
        ctx.PeerAddress = peer;
        Variant result = info->Handler(ctx, args);
        if (info->Return && *info->Return != ParamType::Variant && *info->Return != ParamType::Table)
            result = ConvertToParamType(result, *info->Return);
        else if (!info->Return)
            result = Variant();
        response.Body = QJsonDocument(QJsonObject{{"result", VariantToJson(result)}}).toJson(QJsonDocument::Compact);
        for (const auto& [name, value] : ctx.ResponseHeaders())
            response.Headers.insert(name, value);
    }
    catch (const ERequestError& e) {
        response = Error(e.Status, e.Message());
    }
    catch (const ESessionError& e) {
        response = Error(401, e.Message(), "ESessionError");
    }
    catch (const std::exception& e) {
        response = Error(200, ExceptionMessage(e), ClassOf(e));
    }
    catch (...) {
        response = Error(500, "Erro interno do servidor");
    }
    if (d->options.LogCalls || response.Status >= 500)
        std::fprintf(stderr, "%s %d %lld ms\n", method.left(200).toUtf8().constData(), response.Status,
                     static_cast<long long>(timer.elapsed()));
    return response;
}

FrontResponse AppServer::Metadata(const QByteArray& body) const
{
    try {
        const QJsonObject request = body.trimmed().isEmpty() ? QJsonObject() : ParseObject(body);
        const QString method = request.value("method").toString();
        if (method.isEmpty()) {
            QJsonArray all;
            for (const MethodInfo* m : d->modules.Methods.All())
                all.append(MethodJson(*m));
            return {200, QJsonDocument(QJsonObject{{"result", QJsonObject{{"methods", all}}}}).toJson(QJsonDocument::Compact), {}};
        }
        const MethodInfo* info = d->modules.Methods.Find(method);
        if (!info)
            return Error(404, "Método \"" + method + "\" não encontrado no servidor");
        return {200, QJsonDocument(QJsonObject{{"result", MethodJson(*info)}}).toJson(QJsonDocument::Compact), {}};
    }
    catch (const ERequestError& e) {
        return Error(e.Status, e.Message());
    }
    catch (const std::exception& e) {
        return Error(500, ExceptionMessage(e));
    }
}
