#pragma once

#include "MethodRegistry.h"

// The cycle provider "TSMCadPCP_CicloProdutivo.DSPCadastro": one cycle of the session's company with
// its nested records, and the resolver of the deltas the client sends back.
[[nodiscard]] Variant FetchCicloProdutivo(const CallContext& ctx, const Variant& empresa, int codigo);
[[nodiscard]] ProviderResult ApplyCicloProdutivo(const CallContext& ctx, const Variant& delta);
