#pragma once

#include <QString>

#include <memory>

// A private Firebird 3 server (scripts/firebird-server) in a temporary folder on a free port, for
// running several erp-appserver instances on one database. SYSDBA and the reading user get random
// passwords, put in ISC_PASSWORD and ISC_READER_PASSWORD of this process so the servers it starts
// inherit them. Stopped by the destructor.
class FirebirdServer
{
public:
    static inline const QString ReaderUser = "VARIZO_LEITOR";

    // True when the Debian server package is installed (scripts/install-deps installs it).
    [[nodiscard]] static bool Available();

    // Starts the server; throws std::runtime_error with the script's output when it cannot.
    FirebirdServer();
    ~FirebirdServer();
    FirebirdServer(const FirebirdServer&) = delete;
    FirebirdServer& operator=(const FirebirdServer&) = delete;

    [[nodiscard]] int Port() const;
    // A copy of the test fixture's demo database in the server's folder, as erp-appserver's
    // --database names it ("127.0.0.1/port:/path").
    [[nodiscard]] QString AddDemoDatabase(const QString& name = "erp.fdb") const;
    // "127.0.0.1/port:/path" of a database named name in the server's folder.
    [[nodiscard]] QString DatabaseSpec(const QString& name) const;
    // Runs erp-appserver --init on that database, as an operator would set up a new one on the server;
    // returns its exit code and, in output, what it printed.
    int InitDatabase(const QString& name, QString* output) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
