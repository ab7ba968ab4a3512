#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

// An in-process server that speaks docs/protocol.md with methods a test declares, and records what
// reaches it.
class FakeServer
{
public:
    struct Method
    {
        QList<QPair<QString, QString>> Params; // name, wire type name
        QString Return;                        // wire type name; empty: no return value
        std::function<QJsonValue(const QJsonArray&)> Handler;
    };
    struct Received
    {
        QString Method;
        QJsonArray Params;
        QString Token;
    };

    FakeServer();
    ~FakeServer();

    void Add(const QString& name, Method method);
    // The next call (after metadata) is answered with this error instead of running.
    void FailNextCall(const QString& message, int status = 200);

    [[nodiscard]] int Port() const;
    [[nodiscard]] QList<Received> Calls() const;
    [[nodiscard]] int CallCount(const QString& method) const;
    [[nodiscard]] int Pings() const { return m_pings; }
    [[nodiscard]] int MetadataRequests() const { return m_metadata; }

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    std::atomic<int> m_pings = 0;
    std::atomic<int> m_metadata = 0;
};
