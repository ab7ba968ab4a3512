/*
 * Runs named server methods over a connection, either on the calling thread or on a pooled worker
 * thread. The synchronous path makes sure the connection is open, then calls CallServerMethod with
 * the time-out for the connection's protocol. On a lost connection it closes, reopens, runs
 * MetodoAposConectar and retries once. The asynchronous path packs the call into a shared
 * TChamadaAssincrona and runs the synchronous path on a ReusableWorkers thread under the
 * connection's CallLock. Its callbacks are moved to the UI thread, and a caller that waits keeps
 * pumping UI events until the worker signals. The last few functions check whether a method exists
 * or hand calls to locally registered classes.
 */
#include "FuncoesDataSnap.h"

#include "LocalServerModules.h"
#include "ServerMethodCommand.h"
#include "UiThread.h"
#include "WireErrors.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace {

const QChar DQ = u'"';
const QString CR = QStringLiteral("\r");
const QString CRLF = QStringLiteral("\r\n");

// State of one asynchronous call, shared by the caller (while it waits) and the worker.
struct TChamadaAssincrona
{
    // These fields are filled by the caller before the task is queued, and after that only the
    // worker reads them.
    TServerConnection* Conexao = nullptr;
    QString Metodo;
    TVariantArray Parametros;
    bool PermiteNovaChamada = true;
    TMetodoAposConectar MetodoAposConectar;
    TMetodoAposExecutar MetodoAposExecutar;
    QString IdRequisicao; // the caller's request id, carried by the worker's call and its repetition

    bool TemEvento = false; // lEvent exists only when the caller waits
    std::mutex Mutex;
    std::condition_variable Evento;
    bool Sinalizado = false;        // lEvent signalled
    // Set just before a callback moves to the UI thread. The waiting caller then leaves its wait
    // and pumps events at once instead of after its 50 ms time-out.
    bool CallbackPendente = false;  // a forwarded callback waits for the UI thread
    // Atomic so the caller's spin loop can read it without the mutex. The worker still writes it
    // under Mutex, together with Sinalizado.
    std::atomic<bool> lFinalizado = false;
    // Empty means success. The caller reads this and lRetorno only after the worker has signalled.
    QString lErro;
    Variant lRetorno;
};

void AcordarChamador(const std::shared_ptr<TChamadaAssincrona>& estado)
{
    // A caller that does not wait has no wait loop to wake.
    if (!estado->TemEvento)
        return;
    {
        std::lock_guard lock(estado->Mutex);
        estado->CallbackPendente = true;
    }
    estado->Evento.notify_all();
}

// Worker threads for asynchronous calls, kept for a while after their call so that the next call does
// not pay for starting a thread. A call never waits for a busy worker: when none is idle a new one
// starts, because a call may wait on the UI thread, which may be starting another call meanwhile.
class ReusableWorkers
{
public:
    static ReusableWorkers& Instance()
    {
        // Never destroyed: idle workers may still be waiting on it while the program ends.
        static auto* workers = new ReusableWorkers;
        return *workers;
    }

    void Run(std::function<void()> task)
    {
        // Example: with two idle workers, one task already queued and this one pushed, there are 2
        // idle and 2 tasks, so no thread starts. With a third task queued, 2 < 3 and a new thread
        // starts.
        bool start = false;
        {
            std::lock_guard lock(m_mutex);
            m_tasks.push_back(std::move(task));
            // Idle workers take the queued tasks in order; this one needs an idle worker of its own.
            start = m_idle < qsizetype(m_tasks.size());
        }
        if (start)
            std::thread([this] { Work(); }).detach();
        else
            m_wake.notify_one();
    }

private:
    static constexpr auto IdleLifetime = std::chrono::seconds(30);

    void Work()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            if (!m_tasks.empty()) {
                // The mutex is released while the task runs, so Run and other workers are not
                // blocked by a long call.
                std::function<void()> task = std::move(m_tasks.front());
                m_tasks.pop_front();
                lock.unlock();
                task();
                task = nullptr; // whatever the task holds goes before the worker waits again
                lock.lock();
                continue;
            }
            // m_idle counts only the workers that are waiting. The predicate also catches tasks
            // queued before the wait began and ignores spurious wake-ups.
            ++m_idle;
            const bool got = m_wake.wait_for(lock, IdleLifetime, [this] { return !m_tasks.empty(); });
            --m_idle;
            // After 30 seconds with no task, the worker returns and its detached thread ends.
            if (!got)
                return;
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    qsizetype m_idle = 0;
};

} // namespace

int TFuncoesDataSnap::TimeOutPorProtocolo(const QString& protocolo)
{
    // The comparison ignores case: "https" and "HTTP" both give 1800. Any other value, including
    // an empty one, gives 0.
    const QString p = protocolo.toUpper();
    if (p == QLatin1String("HTTPS"))
        return 1800;
    if (p == QLatin1String("HTTP"))
        return 1800;
    return 0;
}

bool TFuncoesDataSnap::ConexaoPerdida(const std::exception& e)
{
    // The socket error types always count as lost. After them, the full message must match
    // exactly, or any message containing one of the session phrases counts.
    if (dynamic_cast<const ESocketError*>(&e) || dynamic_cast<const EConnClosedGracefully*>(&e))
        return true;
    const QString msg = ExceptionMessage(e);
    if (msg == QLatin1String("HTTP/1.1 500 Session expired"))
        return true;
    static const QStringList mensagensDeSessao = {
        QStringLiteral("Conexão não autenticada"),
        QStringLiteral("Conexão expirada"),
        QStringLiteral("Conexão solicitado ShutDown"),
        QStringLiteral("Conexão em processo de encerramento"),
        QStringLiteral("Conexão encerrada"),
    };
    for (const QString& m : mensagensDeSessao)
        if (msg.contains(m))
            return true;
    return false;
}

Variant TFuncoesDataSnap::ExecuteMethods(TServerConnection* Conexao, const QString& Metodo,
                                         const TVariantArray& Parametros_Valor, TExecucao Execucao,
                                         bool PermiteNovaChamada, const TMetodoAposConectar& MetodoAposConectar,
                                         bool AguardarExecucao, const TMetodoAposExecutar& MetodoAposExecutar)
{
    // Every value other than teSincrona takes the asynchronous path.
    if (Execucao == TExecucao::teSincrona)
        return ExecuteMethods_Sincrono(Conexao, Metodo, Parametros_Valor, PermiteNovaChamada, MetodoAposConectar,
                                       MetodoAposExecutar);
    return ExecuteMethods_Assincrono(Conexao, Metodo, Parametros_Valor, PermiteNovaChamada, MetodoAposConectar,
                                     AguardarExecucao, MetodoAposExecutar);
}

Variant TFuncoesDataSnap::ExecuteMethods_Sincrono(TServerConnection* Conexao, const QString& Metodo,
                                                  const TVariantArray& Parametros_Valor, bool PermiteNovaChamada,
                                                  const TMetodoAposConectar& MetodoAposConectar,
                                                  const TMetodoAposExecutar& MetodoAposExecutar)
{
    Variant resultado;
    QString mensagem;
    try {
        if (!Conexao)
            throw Exception("Conexão o servidor " + QString(DQ) + "/" + DQ + " não está ativa." + CR +
                            "Execução do método " + DQ + Metodo + DQ + " será abortada.");
        if (!Conexao->Connected()) {
            if (PermiteNovaChamada) {
                // Failures of Open and of MetodoAposConectar are swallowed here, and the Connected
                // check below decides.
                try {
                    Conexao->Open();
                    if (MetodoAposConectar)
                        MetodoAposConectar(*Conexao);
                } catch (...) {
                }
            }
            if (!Conexao->Connected())
                throw Exception("Conexão o servidor " + QString(DQ) + Conexao->HostName() + "/" + Conexao->Port() + DQ +
                                " não está ativa." + CR + "Execução do método " + DQ + Metodo + DQ +
                                " será abortada.");
        }

        // The time-out comes from the connection's own "CommunicationProtocol" parameter.
        resultado =
            CallServerMethod(*Conexao, Metodo, Parametros_Valor,
                             TimeOutPorProtocolo(Conexao->Param(QStringLiteral("CommunicationProtocol"))));
    } catch (const std::exception& e) {
        if (ConexaoPerdida(e)) {
            try {
                Conexao->Close();
            } catch (...) {
            }
            // The retry passes PermiteNovaChamada as false and no callbacks, so at most one retry
            // happens. Its outcome is returned or thrown without this call's MetodoAposExecutar.
            // An exception from Open or MetodoAposConectar here leaves the handler at once.
            if (PermiteNovaChamada && !Conexao->Connected()) {
                Conexao->Open();
                if (MetodoAposConectar)
                    MetodoAposConectar(*Conexao);
                return ExecuteMethods_Sincrono(Conexao, Metodo, Parametros_Valor, false, {}, {});
            }
            mensagem = ExceptionMessage(e);
        } else {
            // Failures other than a lost connection get the method name appended after a blank
            // line.
            mensagem = ExceptionMessage(e) + CRLF + CRLF + "Execução do método: " + Metodo;
        }
        // The callback receives false and the same text that the rethrown exception carries.
        if (MetodoAposExecutar)
            MetodoAposExecutar(false, Variant(mensagem));
        ThrowWithMessage(e, mensagem);
    }
    if (MetodoAposExecutar)
        MetodoAposExecutar(true, resultado);
    return resultado;
}

Variant TFuncoesDataSnap::ExecuteMethods_Assincrono(TServerConnection* Conexao, const QString& Metodo,
                                                    const TVariantArray& Parametros_Valor, bool PermiteNovaChamada,
                                                    const TMetodoAposConectar& MetodoAposConectar,
                                                    bool AguardarExecucao,
                                                    const TMetodoAposExecutar& MetodoAposExecutar)
{
    // Shared because a caller that does not wait returns while the worker still uses this state.
    auto estado = std::make_shared<TChamadaAssincrona>();
    estado->Conexao = Conexao;
    estado->Metodo = Metodo;
    estado->Parametros = Parametros_Valor;
    estado->PermiteNovaChamada = PermiteNovaChamada;
    estado->MetodoAposConectar = MetodoAposConectar;
    estado->MetodoAposExecutar = MetodoAposExecutar;
    estado->TemEvento = AguardarExecucao;
    // The caller's request id is captured here and restored on the worker by the scope object
    // inside the task.
    estado->IdRequisicao = TRequestIdScope::Current();

    auto corpo = [estado]() {
        // Callbacks run on the UI thread; the worker waits for them.
        TMetodoAposConectar aposConectar;
        if (estado->MetodoAposConectar)
            aposConectar = [estado](TServerConnection& c) {
                AcordarChamador(estado);
                RunOnUiThread([&] { estado->MetodoAposConectar(c); });
            };
        TMetodoAposExecutar aposExecutar;
        if (estado->MetodoAposExecutar)
            aposExecutar = [estado](bool ok, const Variant& v) {
                AcordarChamador(estado);
                RunOnUiThread([&] { estado->MetodoAposExecutar(ok, v); });
            };
        const TRequestIdScope idDaRequisicao(estado->IdRequisicao);
        // CallLock lets only one worker call on a connection at a time, and it is held for the
        // whole call, including any retry.
        std::unique_lock<std::mutex> travaConexao;
        try {
            if (estado->Conexao)
                travaConexao = std::unique_lock(estado->Conexao->CallLock());
            estado->lRetorno = ExecuteMethods_Sincrono(estado->Conexao, estado->Metodo, estado->Parametros,
                                                       estado->PermiteNovaChamada, aposConectar, aposExecutar);
        } catch (const std::exception& e) {
            // Only the text survives: the caller rethrows it as a plain Exception, so the original
            // exception type does not reach the caller.
            estado->lErro = ExceptionMessage(e) + CRLF + "Classe do Erro: " + ErrorClassName(e);
        } catch (...) {
            estado->lErro = QStringLiteral("Falha desconhecida") + CRLF + "Classe do Erro: unknown";
        }
        if (travaConexao.owns_lock())
            travaConexao.unlock();
        {
            // Set under the mutex so the caller's wait predicate cannot miss the change between
            // checking and sleeping.
            std::lock_guard lock(estado->Mutex);
            estado->lFinalizado = true;
            estado->Sinalizado = true;
        }
        if (estado->TemEvento)
            estado->Evento.notify_all();
    };

    ReusableWorkers::Instance().Run(corpo);
    // A caller that does not wait gets an empty Variant at once. The worker's result and error are
    // then never read, though the callbacks still run.
    if (!AguardarExecucao)
        return Variant();

    // Most calls answer within a fraction of a millisecond: look for the answer for a moment before
    // going to sleep, which spares the wake-up that would otherwise follow.
    const auto limiteEspiar = std::chrono::steady_clock::now() + std::chrono::microseconds(300);
    while (!estado->lFinalizado && std::chrono::steady_clock::now() < limiteEspiar)
        std::this_thread::yield();
    while (!estado->lFinalizado) {
        bool sinalizado = false;
        {
            std::unique_lock lock(estado->Mutex);
            // Wakes on completion, on a forwarded callback, or after 50 ms. Clearing
            // CallbackPendente lets the next callback wake the caller again.
            estado->Evento.wait_for(lock, std::chrono::milliseconds(50),
                                    [&] { return estado->Sinalizado || estado->CallbackPendente; });
            sinalizado = estado->Sinalizado;
            estado->CallbackPendente = false;
        }
        if (sinalizado)
            break;
        // Pumping events here lets callbacks queued through RunOnUiThread run while this thread is
        // waiting.
        ProcessUiEvents();
    }
    if (!estado->lErro.isEmpty())
        throw Exception(estado->lErro);
    return estado->lRetorno;
}

Variant TFuncoesDataSnap::ExecuteMethods(const QStringList& ParametrosConexao, const QString& Metodo,
                                         const TVariantArray& Parametros_Valor, bool PermiteNovaChamada,
                                         const TMetodoAposConectar& MetodoAposConectar,
                                         const TMetodoAposExecutar& MetodoAposExecutar)
{
    TServerConnection conexao;
    conexao.SetParams(ParametrosConexao);
    try {
        conexao.Open();
    } catch (const std::exception& e) {
        throw Exception("Erro ao conectar no servidor " + conexao.HostName() + "/" + conexao.Port() + CR +
                        "Mensagem original: " + ExceptionMessage(e));
    }
    if (MetodoAposConectar)
        MetodoAposConectar(conexao);
    // MetodoAposConectar already ran after the first Open and is passed on as well, so it runs
    // again if the call reconnects.
    Variant resultado = ExecuteMethods_Assincrono(&conexao, Metodo, Parametros_Valor, PermiteNovaChamada,
                                                  MetodoAposConectar, true, MetodoAposExecutar);
    conexao.Close();
    return resultado;
}

bool TFuncoesDataSnap::ExecuteMethods_Existe(TServerConnection* Conexao, const QString& ServerModule,
                                             const QString& Metodo)
{
    // An empty first argument and the module and method names go to the server's method lookup.
    // Any returned row means the method exists, and call failures propagate.
    const Variant pacote = ExecuteMethods_Sincrono(Conexao, QStringLiteral("DSAdmin.FindMethods"),
                                                   {QString(), ServerModule, Metodo}, true, {}, {});
    return PacketRowCount(pacote) > 0;
}

Variant TFuncoesDataSnap::ExecuteMethods_Local(const QString& Metodo, const TVariantArray& Parametros_Valor)
{
    return InvokeLocalMethod(Metodo, Parametros_Valor);
}

void TFuncoesDataSnap::RegistrarClasseLocal(const QMetaObject& classe)
{
    RegisterLocalClass(classe);
}
