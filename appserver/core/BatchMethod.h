#pragma once

class MethodRegistry;

// TSMConexao.ExecutarLote: several methods of the registry in one request (docs/protocol.md, "Batch
// call"). Looks the methods up when called, so it may be registered before or after them.
void RegisterBatchMethod(MethodRegistry& registry);

// The most calls one batch may carry; a larger batch is refused whole.
constexpr int MaxBatchCalls = 500;
