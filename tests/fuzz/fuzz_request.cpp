// The server's request front: any request body gets a JSON answer with a result or an error and a
// status the protocol knows (never "internal error"), through a call, the metadata and a batch.
#include "FuzzSupport.h"

#include <AppServer.h>
#include <BatchMethod.h>
#include <Database.h>
#include <Exceptions.h>
#include <ServerModules.h>
#include <Sessions.h>
#include <VariantJson.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Holds the pieces the server is built from. Members initialize in declaration order, so db has to
// come before sessions, which is built from it.
struct Servidor
{
    Database db{DatabaseSettings{}};
    SessionStore sessions{db, 60};
    ServerModules modules;
    AppServer* server = nullptr;
};
// Created in LLVMFuzzerInitialize and kept for the whole run; every input goes through it.
Servidor* g = nullptr;

// Each name here becomes the suffix of two echo methods, for example "Fuzz.EcoInt32" and
// "Fuzz.SessaoInt32", both taking one parameter A of that type.
const std::pair<const char*, ParamType> kTipos[] = {
    {"WideString", ParamType::WideString}, {"Bool", ParamType::Bool},         {"Int8", ParamType::Int8},
    {"UInt8", ParamType::UInt8},           {"Int16", ParamType::Int16},       {"Int32", ParamType::Int32},
    {"Int64", ParamType::Int64},           {"Double", ParamType::Double},     {"Currency", ParamType::Currency},
    {"DateTime", ParamType::DateTime},     {"Variant", ParamType::Variant},   {"Table", ParamType::Table},
};

// Echoes the first argument, or an empty Variant when there is none, as with the parameterless
// Fuzz.Nada.
Variant Eco(const CallContext&, const TVariantArray& a)
{
    return a.isEmpty() ? Variant() : a[0];
}

void VerificarResposta(const FrontResponse& r, const char* onde)
{
    // Four statuses are accepted; any other status, such as 500, stops the run and shows the body.
    if (r.Status != 200 && r.Status != 400 && r.Status != 401 && r.Status != 404)
        fuzz::Fail(onde, QStringLiteral("status %1: %2").arg(r.Status).arg(QString::fromUtf8(r.Body)));
    QJsonParseError erro;
    const QJsonDocument doc = QJsonDocument::fromJson(r.Body, &erro);
    // The body must parse as a JSON object that carries a "result" or an "error" member; bare
    // values and arrays fail.
    if (erro.error != QJsonParseError::NoError || !doc.isObject() ||
        (!doc.object().contains(QStringLiteral("result")) && !doc.object().contains(QStringLiteral("error"))))
        fuzz::Fail(onde, QStringLiteral("answer is not a result or an error: ") + QString::fromUtf8(r.Body));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Setup();
    g = new Servidor();
    // One echo method per declared type, with and without a session, and one of two parameters.
    for (const auto& [nome, tipo] : kTipos) {
        g->modules.Methods.Register(QStringLiteral("Fuzz.Eco") + QString::fromLatin1(nome), {{"A", tipo}}, tipo, Eco,
                                    false);
        g->modules.Methods.Register(QStringLiteral("Fuzz.Sessao") + QString::fromLatin1(nome), {{"A", tipo}}, tipo,
                                    Eco, true);
    }
    g->modules.Methods.Register(QStringLiteral("Fuzz.Dois"), {{"A", ParamType::Int32}, {"B", ParamType::WideString}},
                                ParamType::Variant, Eco, false);
    // Has no parameters and std::nullopt for its return type, so the no-argument, no-result case
    // is covered too.
    g->modules.Methods.Register(QStringLiteral("Fuzz.Nada"), {}, std::nullopt, Eco, false);
    // Registers the batch handler that the end of each input looks up by name and calls directly.
    RegisterBatchMethod(g->modules.Methods);
    AppServerOptions options;
    options.Port = 0;
    g->server = new AppServer(g->modules, g->db, g->sessions, options);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body = fuzz::Bytes(data, size);
    // The same bytes go to the call front and then to the metadata front, with no headers and a
    // loopback address.
    VerificarResposta(g->server->Call(body, {}, QStringLiteral("127.0.0.1")), "call:");
    VerificarResposta(g->server->Metadata(body), "metadata:");

    // A body that is a list: the calls of a batch, run the way a signed-in call runs them.
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    // Only bodies that are JSON arrays reach the batch path.
    if (!doc.isArray())
        return 0;
    Variant chamadas;
    try {
        // The array is wrapped in the {"$": "array", "v": [...]} form that VariantFromJson reads;
        // if that conversion throws, the input ends quietly.
        chamadas = VariantFromJson(QJsonObject{{QStringLiteral("$"), QStringLiteral("array")}, {QStringLiteral("v"), doc.array()}});
    } catch (const Exception&) {
        return 0;
    }
    // A fixed SessionInfo, so the batch handler runs with a session the way a signed-in call
    // would.
    const SessionInfo sessao{QStringLiteral("fuzz"), 1, QStringLiteral("FUZZ"), QStringLiteral("Fuzz"), 1, 1, {}};
    CallContext ctx(g->db, &sessao);
    try {
        // The whole list is passed as the single argument. The result is also converted to JSON,
        // so a value the handler returns but cannot encode still throws here; an exception of any
        // other type escapes and stops the run.
        const Variant r = g->modules.Methods.Find(QStringLiteral("TSMConexao.ExecutarLote"))->Handler(ctx, {chamadas});
        (void)QJsonDocument(QJsonObject{{QStringLiteral("result"), VariantToJson(r)}}).toJson();
    } catch (const Exception&) {
    }
    return 0;
}
