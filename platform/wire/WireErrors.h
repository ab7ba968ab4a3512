#pragma once

#include "Exceptions.h"

#include <QString>

// The transport could not connect, send or receive (refused, unreachable, reset, timed out).
class ESocketError : public Exception
{
public:
    using Exception::Exception;
};

// The server closed the connection without answering.
class EConnClosedGracefully : public Exception
{
public:
    using Exception::Exception;
};

// The server answered with an error body; ServerClass() is the class it reported.
class EServerError : public Exception
{
public:
    EServerError(const QString& message, const QString& serverClass)
        : Exception(message), m_serverClass(serverClass)
    {
    }
    [[nodiscard]] const QString& ServerClass() const { return m_serverClass; }

private:
    QString m_serverClass;
};

// Name of the failure's class, as callers report it ("Classe do Erro: ...").
[[nodiscard]] QString ErrorClassName(const std::exception& e);

// Throws a failure of the same class as e with another message (the call layer appends to messages
// without changing what kind of failure the caller sees).
[[noreturn]] void ThrowWithMessage(const std::exception& e, const QString& message);
