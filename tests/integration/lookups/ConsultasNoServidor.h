#pragma once

#include <ServidorCiclo.h>
#include <TestAppServer.h>

#include <functional>
#include <memory>

class TDMConexao;

// A real erp-appserver with the demo data and the client signed in to it through the connection
// module, as the login screen leaves the program; the lookups' server counts its round trips.
class ConsultasNoServidor
{
public:
    // Preparar runs on the started server before the client signs in (a benchmark adds its rows).
    explicit ConsultasNoServidor(const std::function<void(TestAppServer&)>& Preparar = nullptr);
    ~ConsultasNoServidor();

    // A sector, order and lot of company 1 with items planned for the sector and items of other
    // sectors it makes as their alternative (the most of those).
    struct TCiclo
    {
        int Setor = 0;
        int Ordem = 0;
        int Lote = 0;
    };
    [[nodiscard]] TCiclo CicloComItensPrevistos() const;

    TestAppServer Servidor;
    std::unique_ptr<TDMConexao> Conexao;
    std::shared_ptr<TServidorCicloContado> Contado;
};
