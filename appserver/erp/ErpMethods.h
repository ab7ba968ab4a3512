#pragma once

#include "MethodRegistry.h"

// "TSMCadPCP_OrdemProducaoPecaSetor.GetPecasPrevistasParaSetor" and "...AlternativasParaSetor".
void RegisterPecasPrevistas(MethodRegistry& methods);

// The provider "TSMCadPCP_CicloProdutivo.DSPCadastro" and "TSMCadPCP_CicloProdutivo.CalcularFatorRateioItens".
void RegisterCicloProdutivo(MethodRegistry& methods);

class ServerModules;
// The audit trail of the cycle tables and "TSMCadPCP_CicloProdutivo.HistoricoCiclo" (one cycle's changes).
void RegisterHistoricoCiclo(ServerModules& modules);
