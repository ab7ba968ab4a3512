#pragma once

#include <ServidorCiclo.h>
#include <UDMMobileCadPCP_CicloProdutivo.h>

#include <TestAppServer.h>

#include <memory>

class TDMConexao;

// A real erp-appserver with the demo data, and the client signed in to it through the connection
// module, the way the login screen leaves the program.
class CicloNoServidor
{
public:
    CicloNoServidor();
    ~CicloNoServidor();

    TestAppServer Servidor;
    std::unique_ptr<TDMConexao> Conexao;
    // The session's server with every request counted.
    std::shared_ptr<TServidorCicloContado> Contado;

    // A new waiting cycle of sector 1, order 1 (lot 1), executed on the given day, with the formula.
    int32_t NovoCiclo(TDMMobileCadPCP_CicloProdutivo& dm, TDateTime dia, int32_t formula);
    // What the production screen does to add an item record (posted, not sent).
    void InserirItem(TDMMobileCadPCP_CicloProdutivo& dm, int processo, int item, int quantidade);
    // One row of the cycle table (column name -> value).
    [[nodiscard]] TestRow Ciclo(int32_t codigo) const;
    // The records of a cycle of one process, in key order.
    [[nodiscard]] QList<TestRow> Registros(int32_t codigo, int processo) const;
};
