#include "BatchMethod.h"

#include "MethodRegistry.h"
#include "Sessions.h"

namespace {

const QString BatchName = QStringLiteral("TSMConexao.ExecutarLote");
const QString ClockName = QStringLiteral("TSMConexao.DataHora");
const QString SignOutName = QStringLiteral("TSMConexao.Encerrar");

QString ClassOf(const std::exception& e)
{
    if (dynamic_cast<const EDatabaseError*>(&e))
        return QStringLiteral("EDatabaseError");
    if (dynamic_cast<const EConvertError*>(&e))
        return QStringLiteral("EConvertError");
    return QStringLiteral("Exception");
}

// One entry [method, [arguments...]] run the way a call of its own would run it, with the batch's session;
// signedOut is set when the entry ended the session.
Variant RunEntry(const MethodRegistry& registry, const CallContext& ctx, const Variant& entry, bool& signedOut)
{
    if (!entry.IsArray() || entry.ToArray().isEmpty() || entry.ToArray().size() > 2)
        throw Exception(QStringLiteral("Chamada de lote inválida: cada chamada é [método, [argumentos]]."));
    const TVariantArray& parts = entry.ToArray();
    const QString method = parts[0].ToString();
    const MethodInfo* info = registry.Find(method);
    if (!info)
        throw Exception("Método \"" + method + "\" não encontrado no servidor");
    // Sign-in answers a header and a nested batch would hide its calls from the log: neither belongs here.
    if (!info->RequiresSession || info->QualifiedName().compare(BatchName, Qt::CaseInsensitive) == 0)
        throw Exception("O método \"" + info->QualifiedName() + "\" não pode ser executado em lote.");
    TVariantArray args;
    if (parts.size() == 2 && parts[1].IsArray())
        args = parts[1].ToArray();
    else if (parts.size() == 2 && !parts[1].IsNullOrEmpty())
        throw Exception(QStringLiteral("Chamada de lote inválida: os argumentos de \"%1\" devem ser uma lista.")
                            .arg(method));
    if (args.size() != info->Params.size())
        throw Exception(QString("Numero de parâmetros inválidos para a chamada do metodos \"%1\", "
                                "esperado %2 encontrado %3")
                            .arg(info->QualifiedName())
                            .arg(info->Params.size())
                            .arg(args.size()));
    for (qsizetype i = 0; i < args.size(); ++i)
        args[i] = ConvertToParamType(args[i], info->Params[i].Type);
    Variant result = info->Handler(ctx, args);
    signedOut = info->QualifiedName().compare(SignOutName, Qt::CaseInsensitive) == 0;
    if (info->Return && *info->Return != ParamType::Variant && *info->Return != ParamType::Table)
        result = ConvertToParamType(result, *info->Return);
    else if (!info->Return)
        result = Variant();
    return result;
}

} // namespace

void RegisterBatchMethod(MethodRegistry& registry)
{
    registry.Register(
        BatchName, {{"Chamadas", ParamType::Variant}}, ParamType::Variant,
        [&registry](const CallContext& ctx, const TVariantArray& a) {
            TVariantArray calls;
            if (a[0].IsArray())
                calls = a[0].ToArray();
            else if (!a[0].IsNullOrEmpty())
                throw Exception(QStringLiteral("Chamada de lote inválida: \"Chamadas\" deve ser uma lista."));
            if (calls.size() > MaxBatchCalls)
                throw Exception(QString("Chamada de lote inválida: no máximo %1 chamadas por lote.").arg(MaxBatchCalls));
            TVariantArray results;
            results.reserve(calls.size());
            bool signedOut = false;
            for (const Variant& entry : calls) {
                // The calls after a sign-out have no session any more.
                if (signedOut) {
                    results.append(VarArrayOf({false, QString(MsgSessaoNaoAutenticada), QStringLiteral("Exception")}));
                    continue;
                }
                try {
                    // A batch repeated with its request id repeats each call with an id of its own
                    // (the batch's and the call's place), so two applies of one batch stay two.
                    CallContext entryCtx = ctx;
                    if (!ctx.RequestId.isEmpty())
                        entryCtx.RequestId = ctx.RequestId + '.' + QString::number(results.size());
                    results.append(VarArrayOf({true, RunEntry(registry, entryCtx, entry, signedOut)}));
                } catch (const std::exception& e) {
                    results.append(VarArrayOf({false, ExceptionMessage(e), ClassOf(e)}));
                }
            }
            // Every batch answer carries the server's clock, so a client keeps its own in step for free.
            Variant now;
            if (const MethodInfo* clock = registry.Find(ClockName)) {
                try {
                    now = ConvertToParamType(clock->Handler(ctx, {}), ParamType::DateTime);
                } catch (const std::exception&) {
                    now = Variant::Null();
                }
            }
            return VarArrayOf({now, Variant(results)});
        });
}
