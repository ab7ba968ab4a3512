#pragma once
// A signed-in connection module against a real server, optionally through a relay (the port given).
#include "BatchCall.h"
#include "ClassArquivoINI.h"
#include "TestAppServer.h"
#include "UDMConexao.h"

#include <QTemporaryDir>

#include <memory>
#include <stdexcept>

class SignedIn
{
public:
    explicit SignedIn(int port)
    {
        TArquivoINI::Abrir(settings.path(), "Varizo.ini");
        auto secao = std::make_unique<TSecaoAtual>();
        secao->Conexao()->SetServidor("127.0.0.1");
        secao->Conexao()->SetPorta(port);
        secao->Usuario()->SetNome(TestAppServer::User);
        SetSecaoAtual(std::move(secao));
        const auto r =
            dm.ConectarServidorAplicacao(TCredenciais::DaSenha(TestAppServer::User, TestAppServer::Password));
        if (r.Tipo != TDMConexao::TTipoResultadoConexao::rconSucesso)
            throw std::runtime_error(r.Mensagem.toStdString());
    }
    ~SignedIn() { TArquivoINI::Fechar(); }

    // A batch sent as the client sends it, its answers read back in place.
    TRespostaDeLote Executar(const TLoteDeChamadas& lote)
    {
        return LerRespostaDeLote(lote, dm.ExecuteMethods(TLoteDeChamadas::Metodo, {lote.Argumento()}));
    }

    QTemporaryDir settings;
    TDMConexao dm;
};
