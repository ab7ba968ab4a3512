#pragma once

#include "ServerConnection.h"
#include "Variant.h"

#include <QList>
#include <QString>

// One parameter of a prepared command: the server's declaration and the value to send or received.
struct TServerMethodParam
{
    QString Name;
    TDataType DataType = TDataType::UNKNOWN;
    Variant Value;
    QJsonValue RawJson; // the return value as received, for JSON-typed returns
};

// A command of kind "DataSnap.ServerMethod": Prepare() reads the method's parameter list (cached by
// the connection), the caller fills the values, ExecuteUpdate() sends them and fills the return value.
class TServerMethodCommand
{
public:
    explicit TServerMethodCommand(TServerConnection& connection);

    [[nodiscard]] static QString CommandType() { return QStringLiteral("DataSnap.ServerMethod"); }
    void SetText(const QString& method) { m_text = method; }
    [[nodiscard]] const QString& Text() const { return m_text; }
    // Seconds; 0 is no time-out.
    void SetCommandTimeout(int seconds) { m_timeout = seconds; }
    [[nodiscard]] int CommandTimeout() const { return m_timeout; }

    void Prepare();
    [[nodiscard]] QList<TServerMethodParam>& Parameters() { return m_params; }
    // Sends the input parameters; the last parameter named "ReturnParameter" receives the result.
    void ExecuteUpdate();

private:
    TServerConnection& m_connection;
    QString m_text;
    int m_timeout = 0;
    QList<TServerMethodParam> m_params;
};

// Sets a parameter from one argument by its declared type; a Null argument sends Null whatever the
// type. Throws Exception "Tipo X não preparado para o parâmetro Y" for a type it cannot send, and
// EConvertError for an argument its type cannot read.
void AssignArgument(TServerMethodParam& param, const Variant& element,
                    const TFormatSettings& fs = TFormatSettings::Current());

// The result variant from a return parameter by its declared type.
[[nodiscard]] Variant ReturnValue(const TServerMethodParam& param);

// One server method run over a connection: prepares the command, checks the number of arguments
// against the declaration, assigns them by their declared types, sends them and answers the return
// value (Null for a method without one). The call path of TFuncoesDataSnap and of the remote
// provider alike. timeoutSeconds: 0 is no time-out.
Variant CallServerMethod(TServerConnection& connection, const QString& method, const TVariantArray& args,
                         int timeoutSeconds = 0);
