#pragma once

#include "Servicos.h"

#include <memory>

// The lookup service of the program (lookups/), created once at start-up.
std::unique_ptr<IServicoConsultas> CriarServicoConsultas(TServicos& Servicos);
