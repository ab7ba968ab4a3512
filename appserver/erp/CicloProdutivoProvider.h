#pragma once

#include "MethodRegistry.h"

// The cycle provider "TSMCadPCP_CicloProdutivo.DSPCadastro": one cycle of the session's company with
// its nested records, and the resolver of the deltas the client sends back.
[[nodiscard]] Variant FetchCicloProdutivo(const CallContext& ctx, const Variant& empresa, int codigo);
[[nodiscard]] ProviderResult ApplyCicloProdutivo(const CallContext& ctx, const Variant& delta);

// The selects FetchCicloProdutivo runs, on the same connection, every value of every row read and
// nothing built: the floor the fetch is measured against (bench/actions). Returns the rows read.
int SelecionarCicloProdutivo(const CallContext& ctx, int empresa, int codigo);
