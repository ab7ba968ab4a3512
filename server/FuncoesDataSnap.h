#pragma once

#include "ServerConnection.h"
#include "Variant.h"

#include <QMetaObject>
#include <QString>
#include <QStringList>

#include <functional>

enum class TExecucao
{
    teSincrona,
    teAssincrona,
};

// Runs each time the call layer itself has just opened the connection again.
using TMetodoAposConectar = std::function<void(TServerConnection& Conexao)>;
// Receives (true, result) on success and (false, message text) on failure.
using TMetodoAposExecutar = std::function<void(bool Sucesso, const Variant& Valor)>;

// One server call over a given connection: conversions by the declared parameter types, the
// lost-connection rule (close, reopen, MetodoAposConectar, one retry), synchronous or on a worker
// thread while the UI thread keeps processing events.
class TFuncoesDataSnap
{
public:
    TFuncoesDataSnap() = delete;

    static Variant ExecuteMethods(TServerConnection* Conexao, const QString& Metodo,
                                  const TVariantArray& Parametros_Valor, TExecucao Execucao,
                                  bool PermiteNovaChamada = true, const TMetodoAposConectar& MetodoAposConectar = {},
                                  bool AguardarExecucao = true, const TMetodoAposExecutar& MetodoAposExecutar = {});

    // Opens a private connection from name=value lines, calls, and releases it.
    static Variant ExecuteMethods(const QStringList& ParametrosConexao, const QString& Metodo,
                                  const TVariantArray& Parametros_Valor, bool PermiteNovaChamada = true,
                                  const TMetodoAposConectar& MetodoAposConectar = {},
                                  const TMetodoAposExecutar& MetodoAposExecutar = {});

    [[nodiscard]] static bool ExecuteMethods_Existe(TServerConnection* Conexao, const QString& ServerModule,
                                                    const QString& Metodo);

    // Runs "Class.Method" of a class registered with RegistrarClasseLocal, without the server.
    static Variant ExecuteMethods_Local(const QString& Metodo, const TVariantArray& Parametros_Valor);

    // Registers a QObject class for ExecuteMethods_Local: it needs a Q_INVOKABLE constructor taking a
    // QObject* owner, and its callable methods are Q_INVOKABLE. The class name is the registry key.
    static void RegistrarClasseLocal(const QMetaObject& classe);

    // Seconds of the command time-out for a "CommunicationProtocol" value.
    [[nodiscard]] static int TimeOutPorProtocolo(const QString& protocolo);

    // The rule that makes a failure a lost connection.
    [[nodiscard]] static bool ConexaoPerdida(const std::exception& e);

private:
    static Variant ExecuteMethods_Sincrono(TServerConnection* Conexao, const QString& Metodo,
                                           const TVariantArray& Parametros_Valor, bool PermiteNovaChamada,
                                           const TMetodoAposConectar& MetodoAposConectar,
                                           const TMetodoAposExecutar& MetodoAposExecutar);
    static Variant ExecuteMethods_Assincrono(TServerConnection* Conexao, const QString& Metodo,
                                             const TVariantArray& Parametros_Valor, bool PermiteNovaChamada,
                                             const TMetodoAposConectar& MetodoAposConectar,
                                             bool AguardarExecucao, const TMetodoAposExecutar& MetodoAposExecutar);
};
