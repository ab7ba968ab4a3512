// The registration screen's lookup definitions and its calls of the lookup service.
#include "UFCad_CicloProdutivo.h"

#include <ClassCaixasDeDialogos.h>
#include <ClientDataSet.h>

#include <ERP.PCP.CicloDeProducao.h>
#include <UDMMobileCadPCP_CicloProdutivo.h>

#if __has_include("UConsulta.h")
#include "ClassConsultaPCP_FormulaComposicao.h"
#include "ClassConsultaPCP_OrdemProducao.h"
#include "ClassConsultaPCP_PostoDeTrabalho.h"
#include "ClassConsulta_Lote.h"
#include "ClassConsulta_PessoaFuncionario.h"
#include "ClassConsulta_Setor.h"
#include "UConsulta.h"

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

void TFCad_CicloProdutivo::Abrir(TClassConsulta_Pai& Consulta, const TVariantArray& Parametros,
                                 const QString& Condicionais, const TResultado& Resultado)
{
    TConsulta::Abrir(Consulta, Parametros, Condicionais, Resultado);
}

void TFCad_CicloProdutivo::Executar(TClassConsulta_Pai& Consulta, const TVariantArray& Parametros,
                                    const QString& Condicionais, const TResultado& Resultado)
{
    TConsulta::Executar(Consulta, Parametros, Condicionais, Resultado);
}

#else

// Until the lookup library is part of the build, every lookup reports that it cannot run.
class TClassConsulta_Pai
{
public:
    virtual ~TClassConsulta_Pai() = default;
};

void TFCad_CicloProdutivo::CriarConsultas()
{
    for (auto* c : {&ConsultaPostoDeTrabalho, &ConsultaCentroDeTrabalho, &ConsultaProcessoDeSetor,
                    &ConsultaResponsavel, &ConsultaOrdemProducao, &ConsultaLote, &ConsultaFormulaRateio})
        *c = std::make_shared<TClassConsulta_Pai>();
}

void TFCad_CicloProdutivo::Abrir(TClassConsulta_Pai&, const TVariantArray&, const QString&, const TResultado&)
{
    TCaixasDeDialogo::Erro(QStringLiteral("Não foi possível abrir a consulta!"),
                           QStringLiteral("A consulta não está disponível nesta versão."));
}

void TFCad_CicloProdutivo::Executar(TClassConsulta_Pai&, const TVariantArray&, const QString&, const TResultado&)
{
    TCaixasDeDialogo::Erro(QStringLiteral("Não foi possível executar a consulta"),
                           QStringLiteral("A consulta não está disponível nesta versão."));
}

#endif

// Here, where the definitions' class is complete.
TFCad_CicloProdutivo::~TFCad_CicloProdutivo()
{
    // The bindings go before the cycle they observe.
    LiberarMediadores();
    FCicloProdutivo.reset();
}
