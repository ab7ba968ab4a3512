// The registration screen's lookup definitions and its calls of the lookup service.
#include "UFCad_CicloProdutivo.h"

#include <ClientDataSet.h>

#include <ERP.PCP.CicloDeProducao.h>
#include <Servicos.h>
#include <UDMMobileCadPCP_CicloProdutivo.h>

#include "ClassConsultaPCP_FormulaComposicao.h"
#include "ClassConsultaPCP_OrdemProducao.h"
#include "ClassConsultaPCP_PostoDeTrabalho.h"
#include "ClassConsulta_Lote.h"
#include "ClassConsulta_PessoaFuncionario.h"
#include "ClassConsulta_Setor.h"

// Builds one lookup definition per searchable field. The two sector lookups share a class, but
// each is switched to its own alternative query builder: one lists sectors open to recording, the
// other lists one sector's processes. Because that switch is held by the definition itself, they
// must stay two separate objects.
void TFCad_CicloProdutivo::CriarConsultas()
{
    ConsultaPostoDeTrabalho = std::make_shared<TClassConsultaPCP_PostoDeTrabalho>();
    ConsultaCentroDeTrabalho = std::make_shared<TClassConsulta_Setor>();
    ConsultaCentroDeTrabalho->UtilizarMetodoMontarConsultaAlternativo(
        &TClassConsulta_Setor::ConsultaAlt_SetoresParaApontamento);
    ConsultaProcessoDeSetor = std::make_shared<TClassConsulta_Setor>();
    ConsultaProcessoDeSetor->UtilizarMetodoMontarConsultaAlternativo(
        &TClassConsulta_Setor::ConsultaAlt_ProcessosDeUmSetor);
    ConsultaResponsavel = std::make_shared<TClassConsulta_PessoaFuncionario>();
    ConsultaOrdemProducao = std::make_shared<TClassConsultaPCP_OrdemProducao>();
    ConsultaLote = std::make_shared<TClassConsulta_Lote>();
    ConsultaFormulaRateio = std::make_shared<TClassConsultaPCP_FormulaComposicao>();
}

// Opens the service's pick screen. Resultado runs later, with the row the operator picks, so
// anything it captures must outlive this call.
void TFCad_CicloProdutivo::Abrir(TClassConsulta_Pai& Consulta, const TVariantArray& Parametros,
                                 const QString& Condicionais, const TResultado& Resultado)
{
    Servicos().Consultas().Abrir(Consulta, Parametros, Condicionais, Resultado);
}

// Runs the lookup at once under Condicionais and hands Resultado the rows found, which may be
// none.
void TFCad_CicloProdutivo::Executar(TClassConsulta_Pai& Consulta, const TVariantArray& Parametros,
                                    const QString& Condicionais, const TResultado& Resultado)
{
    Servicos().Consultas().Executar(Consulta, Parametros, Condicionais, Resultado);
}


// Here, where the definitions' class is complete.
TFCad_CicloProdutivo::~TFCad_CicloProdutivo()
{
    // The bindings go before the cycle they observe.
    LiberarMediadores();
    // Resetting here destroys the cycle before the data module; left to the members' reverse
    // declaration order, FDMCadastro would be destroyed before FCicloProdutivo.
    FCicloProdutivo.reset();
}
