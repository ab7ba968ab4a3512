#pragma once

#include "MethodRegistry.h"

#include <QString>

// "TSMCadPCP_CicloProdutivo.CalcularFatorRateioItens": one weight (Currency) per item record of the
// packet, in packet order, from the apportionment formula (type 3) with the given code; 0 = equal
// weights. The formula language is described in docs/server.md.
[[nodiscard]] Variant CalcularFatorRateioItens(const CallContext& ctx, const Variant& itens, int formula);

// Parses and evaluates one formula expression; names are resolved by the callback (which throws for
// an unknown name). Throws Exception with the position of a syntax error.
[[nodiscard]] double AvaliarExpressaoRateio(const QString& expression,
                                            const std::function<double(const QString& name)>& value);
