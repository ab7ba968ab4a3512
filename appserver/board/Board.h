#pragma once

#include "AppServer.h"

#include <QString>

class Database;
class ServerModules;
class SessionStore;

struct BoardOptions
{
    bool Secure = false;    // TLS is on: the session cookie is sent over HTTPS only
    int MaxPeriodDays = 31; // the longest period one report may cover
};

// The supervisor's board in the browser, under /painel/: its page (compiled into the server) and the
// read-only JSON and CSV it draws from. Signing in is the ERP's own (TSMConexao.Autenticar, with its
// password check, back-off and records); the session travels in an HttpOnly cookie, and only users
// flagged for the board (USUARIO.PAINEL_USUARIO) get past it. Every query is fixed, parameterised
// and bound to the session's company.
class Board
{
public:
    static inline const QString Prefix = "/painel";
    static inline const QString Cookie = "painel_sessao";

    Board(ServerModules& modules, Database& database, SessionStore& sessions, BoardOptions options = {});

    [[nodiscard]] FrontResponse Get(const FrontRequest& request) const;
    [[nodiscard]] FrontResponse Post(const FrontRequest& request) const;

    // Adds the board's routes to the server.
    void Install(AppServer& server) const;

private:
    ServerModules& m_modules;
    Database& m_db;
    SessionStore& m_sessions;
    BoardOptions m_options;
};
