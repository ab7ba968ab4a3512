#pragma once

#include <ServidorCiclo.h>
#include <TestAppServer.h>

#include <memory>

class TDMConexao;

// A real erp-appserver with the demo data and the client signed in to it through the connection
// module, as the login screen leaves the program; the lookups' server counts its round trips.
class ConsultasNoServidor
{
public:
    ConsultasNoServidor();
    ~ConsultasNoServidor();

    TestAppServer Servidor;
    std::unique_ptr<TDMConexao> Conexao;
    std::shared_ptr<TServidorCicloContado> Contado;
};
