#include "CicloNoServidor.h"

#include <ClassSecaoAtual.h>
#include <ERP.PCP.CicloDeProducao.h>
#include <UDMConexao.h>

#include <stdexcept>

CicloNoServidor::CicloNoServidor()
{
    Servidor.Start({.demo = true});
    auto secao = std::make_unique<TSecaoAtual>();
    secao->Conexao()->SetServidor(Servidor.Host());
    secao->Conexao()->SetPorta(Servidor.Port());
    secao->Usuario()->SetNome(TestAppServer::User);
    secao->Usuario()->SetSenha(TestAppServer::Password);
    secao->Empresa()->SetCodigo(TestAppServer::Company);
    SetSecaoAtual(std::move(secao));
    Conexao = std::make_unique<TDMConexao>();
    SetDMConexao(Conexao.get());
    const auto resultado = Conexao->ConectarServidorAplicacao();
    if (resultado.Tipo != TDMConexao::TTipoResultadoConexao::rconSucesso)
        throw std::runtime_error("sign-in failed: " + resultado.Mensagem.toStdString());
    Contado = std::make_shared<TServidorCicloContado>(ServidorDaSecao());
}

CicloNoServidor::~CicloNoServidor()
{
    SetDMConexao(nullptr);
    Conexao.reset();
}

int32_t CicloNoServidor::NovoCiclo(TDMMobileCadPCP_CicloProdutivo& dm, TDateTime dia, int32_t formula)
{
    TCicloProdutivo ciclo;
    ciclo.CentroDeTrabalho()->SetCodigo(1);
    ciclo.OrdemDeProducao()->SetCodigo(1);
    ciclo.Lote()->SetCodigo(1);
    ciclo.FormulaDeRateio()->SetCodigo(formula);
    ciclo.SetDataDeExecucao(dia);
    ciclo.SetDataPrevista(dia);
    ciclo.SetQuantidadeDePessoas(2);
    ciclo.SetSequencial(dm.BuscarProximoSequencial(1, dia));
    return dm.Gravar(&ciclo);
}

TestRow CicloNoServidor::Ciclo(int32_t codigo) const
{
    const auto linhas =
        Servidor.Rows("select * from PCP_CICLO_PRODUTIVO where CODIGO_CICLOPCP = " + QString::number(codigo));
    return linhas.isEmpty() ? TestRow() : linhas.first();
}

QList<TestRow> CicloNoServidor::Registros(int32_t codigo, int processo) const
{
    return Servidor.Rows(QStringLiteral("select * from PCP_APONTAMENTO where PROCESSO_APONT = %1 and "
                                        "(CICLOPRODUTIVO_APONT = %2) order by AUTOINC_APONT")
                             .arg(processo)
                             .arg(codigo));
}
