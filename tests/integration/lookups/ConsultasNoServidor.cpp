#include "ConsultasNoServidor.h"

#include <ClassArquivoINI.h>
#include <ClassSecaoAtual.h>
#include <DataPacket.h>
#include <UConsulta.h>
#include <UDMConexao.h>
#include <UDMMobileCadPCP_Apontamento.h>

#include <QFile>

#include <stdexcept>

ConsultasNoServidor::ConsultasNoServidor()
{
    RegisterDataPacketJson();
    // Sign-in records the session identifier in the settings file, which must have its section.
    QFile ini(TArquivoINI::ArquivoIni());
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
    secao->Usuario()->SetSenha(TestAppServer::Password);
    secao->Empresa()->SetCodigo(TestAppServer::Company);
    SetSecaoAtual(std::move(secao));
    Conexao = std::make_unique<TDMConexao>();
    SetDMConexao(Conexao.get());
    const auto resultado = Conexao->ConectarServidorAplicacao();
    if (resultado.Tipo != TDMConexao::TTipoResultadoConexao::rconSucesso)
        throw std::runtime_error("sign-in failed: " + resultado.Mensagem.toStdString());
    Contado = std::make_shared<TServidorCicloContado>(ServidorDaSecao());
    TConsulta::SetServidor(Contado);
    TDMMobileCadPCP_Apontamento::SetServidor(Contado);
}

ConsultasNoServidor::~ConsultasNoServidor()
{
    TConsulta::SetServidor(nullptr);
    TDMMobileCadPCP_Apontamento::SetServidor(nullptr);
    SetDMConexao(nullptr);
    Conexao.reset();
    SetSecaoAtual(nullptr);
}
