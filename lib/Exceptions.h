#pragma once

#include <QString>

#include <stdexcept>

// The platform's general exception: every failure the program reports carries a message text.
class Exception : public std::runtime_error
{
public:
    explicit Exception(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    [[nodiscard]] const QString& Message() const { return m_message; }

private:
    QString m_message;
};

// A value that cannot be converted to the asked type ("'12a' is not a valid integer value").
class EConvertError : public Exception
{
public:
    using Exception::Exception;
};

// Misuse of a dataset, field or query (unknown field, wrong state...).
class EDatabaseError : public Exception
{
public:
    using Exception::Exception;
};

// The silent abort: an operation gives up after it has already told the user why. Callers undo
// their local changes and let it pass; the error display shows nothing for it.
class EAbort : public Exception
{
public:
    EAbort() : Exception(QStringLiteral("Operation aborted")) {}
};

// The message of any exception, for error boxes and wrapped failures.
[[nodiscard]] inline QString ExceptionMessage(const std::exception& e)
{
    if (auto* ex = dynamic_cast<const Exception*>(&e))
        return ex->Message();
    return QString::fromUtf8(e.what());
}
