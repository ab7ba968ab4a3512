/*
 * Creates the program's lookup service, bound to the given services object.
 */
#include "Consultas.h"

#include "ServicoConsultas.h"

std::unique_ptr<IServicoConsultas> CriarServicoConsultas(TServicos& Servicos)
{
    return std::make_unique<TServicoConsultas>(Servicos);
}
