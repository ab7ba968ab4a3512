#pragma once

#include "Audit.h"
#include "MethodRegistry.h"
#include "SignInGuard.h"

#include <QList>
#include <QString>

#include <functional>

class Database;
class SessionStore;

// Fills a freshly created database (after every schema script ran) with demonstration data.
// Runs under `erp-appserver --init --demo`, in registration order, single-threaded.
using DemoGenerator = std::function<void(Database&)>;

// What the server is made of: its methods and providers, and the demo data generators.
class ServerModules
{
public:
    MethodRegistry Methods;
    // Tables whose changes leave a row in the audit trail (triggers made by --init).
    QList<AuditedTable> AuditedTables;

    void RegisterDemoGenerator(const QString& name, DemoGenerator generator);
    [[nodiscard]] const QList<std::pair<QString, DemoGenerator>>& DemoGenerators() const { return m_demo; }

private:
    QList<std::pair<QString, DemoGenerator>> m_demo;
};

// The core methods: TSMConexao.* and DSAdmin.FindMethods; Autenticar opens sessions in sessions.
void RegisterCoreMethods(ServerModules& modules, SessionStore& sessions, SignInLimits limits = {});

// Defined by the ERP module (appserver/erp) when it is built: registers its methods, the cycle
// provider and its demo generator. The executable calls it after RegisterCoreMethods.
void RegisterErpModule(ServerModules& modules);
