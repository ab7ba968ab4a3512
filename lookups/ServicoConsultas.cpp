/*
 * Binds TConsulta's process-wide state to this service's life. The constructor registers the
 * navigation main form and TFCons_GenericaApontamento as the screen to create, and the destructor
 * clears both. Abrir and Executar only forward their calls. After destruction, TConsulta::Abrir
 * throws for lack of a main form.
 */
#include "ServicoConsultas.h"

#include "UConsulta.h"
#include "UFCons_GenericaApontamento.h"

TServicoConsultas::TServicoConsultas(TServicos& Servicos)
{
    TConsulta::SetFormPrincipal(&Servicos.Navegacao());
    TConsulta::SetTipoFormConsulta<TFCons_GenericaApontamento>();
}

TServicoConsultas::~TServicoConsultas()
{
    TConsulta::SetFormPrincipal(nullptr);
    TConsulta::SetTipoFormConsulta(nullptr);
}

void TServicoConsultas::Abrir(TClassConsulta_Pai& Consulta, const TArrayParametros& Parametros,
                              const QString& Condicionais, const TMetodoResultado& MetodoResultado)
{
    TConsulta::Abrir(Consulta, Parametros, Condicionais, MetodoResultado);
}

void TServicoConsultas::Executar(TClassConsulta_Pai& Consulta, const TArrayParametros& Parametros,
                                 const QString& Condicionais, const TMetodoResultado& MetodoResultado)
{
    TConsulta::Executar(Consulta, Parametros, Condicionais, MetodoResultado);
}
