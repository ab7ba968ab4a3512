/*
 * Starts a demo erp-appserver, signs the client in through the connection module and keeps a
 * round-trip-counting wrapper of the session's server. NovoCiclo saves a cycle through the mobile
 * cycle module, InserirItem adds a produced item to that module's dataset, and Ciclo and Registros
 * read the resulting rows straight from the server. The connection module is registered as the
 * process-wide one for the fixture's lifetime.
 */
#include "CicloNoServidor.h"

#include <ClassSecaoAtual.h>
#include <ERP.PCP.CicloDeProducao.h>
#include <ClassArquivoINI.h>
#include <DataPacket.h>

#include <QFile>
#include <UDMConexao.h>

#include <stdexcept>

CicloNoServidor::CicloNoServidor()
{
    // Sign-in records the session identifier in the settings file; an empty new file trips the
    // settings writer, so the test starts from one with its section.
    QFile ini(TArquivoINI::ArquivoIni());
    // Only a missing or empty file is written, with the section sign-in expects.
    if (!ini.exists() || ini.size() == 0) {
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[App]\r\nGUID=\r\n");
    }
    TestAppServerOptions opcoes;
    opcoes.demo = true;
    Servidor.Start(opcoes);
    auto secao = std::make_unique<TSecaoAtual>();
    secao->Conexao()->SetServidor(Servidor.Host());
    secao->Conexao()->SetPorta(Servidor.Port());
    secao->Usuario()->SetNome(TestAppServer::User);
    secao->Empresa()->SetCodigo(TestAppServer::Company);
    SetSecaoAtual(std::move(secao));
    Conexao = std::make_unique<TDMConexao>();
    SetDMConexao(Conexao.get());
    const auto resultado = Conexao->ConectarServidorAplicacao(
        TCredenciais::DaSenha(TestAppServer::User, TestAppServer::Password));
    // A refused sign-in throws with the server's message.
    if (resultado.Tipo != TDMConexao::TTipoResultadoConexao::rconSucesso)
        throw std::runtime_error("sign-in failed: " + resultado.Mensagem.toStdString());
    // The wrapper is kept for the tests and is not installed into any module here.
    Contado = std::make_shared<TServidorCicloContado>(ServidorDaSecao());
}

CicloNoServidor::~CicloNoServidor()
{
    // The global pointer is cleared before the module it points to is destroyed.
    SetDMConexao(nullptr);
    Conexao.reset();
}

// Work centre, order and lot are all code 1; the sequential is fetched for centre 1 on that day,
// so cycles saved one after another on the same day get successive numbers.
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
    // Returns whatever Gravar returns for the saved cycle.
    return dm.Gravar(&ciclo);
}

TestRow CicloNoServidor::Ciclo(int32_t codigo) const
{
    const auto linhas =
        Servidor.Rows("select * from PCP_CICLO_PRODUTIVO where CODIGO_CICLOPCP = " + QString::number(codigo));
    // An empty TestRow stands for a code with no cycle.
    return linhas.isEmpty() ? TestRow() : linhas.first();
}

QList<TestRow> CicloNoServidor::Registros(int32_t codigo, int processo) const
{
    // Rows of one process for one cycle, in key order, which is the order they were inserted.
    return Servidor.Rows(QStringLiteral("select * from PCP_APONTAMENTO where PROCESSO_APONT = %1 and "
                                        "(CICLOPRODUTIVO_APONT = %2) order by AUTOINC_APONT")
                             .arg(processo)
                             .arg(codigo));
}

// Fills the new row from the current record of CDSCadastro, so that dataset must be on the cycle;
// the row is only posted into the module's dataset and nothing here writes it to the database.
void CicloNoServidor::InserirItem(TDMMobileCadPCP_CicloProdutivo& dm, int processo, int item, int quantidade)
{
    TClientDataSet& C = dm.CDSCadastro;
    TClientDataSet& I = dm.CDSItensProduzidos;
    I.Append();
    // The key is taken from the server, so it comes after the keys already in PCP_APONTAMENTO.
    I.FieldByName("AUTOINC_APONT")->SetAsLargeInt(dm.Servidor().ProximoCodigo("PCP_APONTAMENTO"));
    I.FieldByName("EMPRESA_APONT")->SetAsInteger(TestAppServer::Company);
    I.FieldByName("CICLOPRODUTIVO_APONT")->SetAsInteger(C.FieldByName("CODIGO_CICLOPCP")->AsInteger());
    I.FieldByName("ORDEMPRODUCAO_APONT")->SetAsInteger(C.FieldByName("ORDEMPRODUCAO_CICLOPCP")->AsInteger());
    I.FieldByName("LOTE_APONT")->SetAsInteger(C.FieldByName("LOTEPRODUCAO_CICLOPCP")->AsInteger());
    I.FieldByName("SETOR_APONT")->SetAsInteger(C.FieldByName("SETOR_CICLOPCP")->AsInteger());
    I.FieldByName("DATA_APONT")->SetAsDateTime(C.FieldByName("DTEXECUCAO_CICLOPCP")->AsDateTime());
    I.FieldByName("PROCESSO_APONT")->SetAsInteger(processo);
    I.FieldByName("ITEM_APONT")->SetAsInteger(item);
    // The grid fields are set to 0.
    for (const char* f : {"VARIACAO_APONT", "COR_APONT", "ACABAMENTO_APONT", "GRADE_APONT", "FLUXO_APONT",
                          "SETOR_NORMAL_APONT"})
        I.FieldByName(f)->SetAsInteger(0);
    I.FieldByName("QUANTIDADE_APONT")->SetAsCurrency(Currency(quantidade));
    I.Post();
}
