/*
 * Sets up the registration-screen tests over one application server with demo data, started once
 * for the whole suite. Each test then gets a fresh main form, signed in through a section that
 * carries the server's host, port, user and company. The screen's server factory is pointed at a
 * counting wrapper over the section's server, the default configuration is applied and the home
 * form is shown. Helpers open the screen from home, replay an operator's enter-type-leave in a
 * code field, fill a cycle as the lookups would and list the visible rows in Tag order. TearDown
 * clears the factory before the main form goes.
 */
#pragma once

#include "ClassCaixasDeDialogos.h"
#include "ClassConfiguracoes.h"
#include "ClassSecaoAtual.h"
#include "DataPacket.h"
#include "ERP.PCP.CicloDeProducao.h"
#include "ServidorCiclo.h"
#include "TestAppServer.h"
#include "UDMConexao.h"
#include "UDMPrincipal.h"
#include "UFCad_CicloProdutivo.h"
#include "UHome.h"
#include "UPrincipal.h"
#include "../../unit/storage/PastaDeTeste.h"

#include <QCoreApplication>

using Tela = TFCad_CicloProdutivo;

// Colours are in Qt's #AARRGGBB form.
inline const QString Vermelho = QStringLiteral("#ffff0000");
inline const QString Ambar = QStringLiteral("#fff5b818");

// The registration screen over a main form signed in to a real server with the demo data.
class Cadastro : public PastaDeTeste
{
protected:
    // Static, so the server is started once and shared by every test in the suite.
    static void SetUpTestSuite()
    {
        servidor = new TestAppServer();
        TestAppServerOptions opcoes;
        opcoes.demo = true;
        servidor->Start(opcoes);
    }
    static void TearDownTestSuite()
    {
        delete servidor;
        servidor = nullptr;
    }

    void SetUp() override
    {
        PastaDeTeste::SetUp();
        EscreverIni("[App]\r\nGUID=\r\n");
        principal = std::make_unique<TFPrincipal>();
        auto secao = std::make_unique<TSecaoAtual>();
        secao->Conexao()->SetServidor(servidor->Host());
        secao->Conexao()->SetPorta(servidor->Port());
        secao->Usuario()->SetNome(TestAppServer::User);
        secao->Empresa()->SetCodigo(TestAppServer::Company);
        // The section is installed before the connection attempt below, which signs in with the
        // same user.
        SetSecaoAtual(std::move(secao));
        const auto r = principal->DMConexao().ConectarServidorAplicacao(
            TCredenciais::DaSenha(TestAppServer::User, TestAppServer::Password));
        // An ASSERT in SetUp stops the test at a failed sign-in and shows the server's message.
        ASSERT_EQ(r.Tipo, TDMConexao::TTipoResultadoConexao::rconSucesso) << r.Mensagem.toStdString();
        contado = std::make_shared<TServidorCicloContado>(ServidorDaSecao());
        // The factory hands out the same shared instance on every call, so counts accumulate
        // across all of the screen's requests. The lambda captures this, which is why TearDown
        // clears the factory first.
        Tela::SetFabricaServidor([this] { return std::static_pointer_cast<IServidorCiclo>(contado); });
        Configurar(false, TConfiguracoes::tapApontarPeloSetorDoPosto, true, true);
        home = principal->MostrarForm<TFHome>(principal->Referencia<TFHome>(), nullptr);
    }
    void TearDown() override
    {
        Tela::SetFabricaServidor(nullptr);
        principal.reset();
        // Flushes objects queued with deleteLater, so they are destroyed before the test folder is
        // torn down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PastaDeTeste::TearDown();
    }

    // These settings are static and outlive a test, so SetUp calls this on every test to restore
    // the defaults.
    static void Configurar(bool posto, TConfiguracoes::TTipoDeApontamentoComPosto tipo, bool setor, bool processo)
    {
        TConfiguracoes::CadastroDeCiclo().MostrarCampoPostoDeTrabalho = posto;
        TConfiguracoes::CadastroDeCiclo().TipoDeApontamentoComPosto = tipo;
        TConfiguracoes::ConsultaCentroDeTrabalho().PermitirSetorComoCentroDeTrabalho = setor;
        TConfiguracoes::ConsultaCentroDeTrabalho().PermitirProcessoComoCentroDeTrabalho = processo;
    }
    static TConfigApontamento& Apontamento() { return *SecaoAtual()->ConfigSistema()->ConfigApontamento(); }

    Tela* Abrir()
    {
        return principal->MostrarForm<Tela>(home->FCad_CicloProdutivo, home);
    }
    // What an operator does in a code field: enter it, type, leave it.
    static void Digitar(Tela& t, TEditModel* edit, const QString& texto)
    {
        t.EventoGenericoEditEnter(edit);
        edit->SetText(texto);
        t.EventoGenericoEditExit(edit);
    }
    // A cycle filled as the lookups would fill it.
    static void Preencher(TCicloProdutivo& c, int setor, int lote)
    {
        c.CentroDeTrabalho()->SetCodigo(setor);
        c.CentroDeTrabalho()->SetDescricao(QStringLiteral("CORTE"));
        c.Lote()->SetCodigo(lote);
        c.Lote()->SetReferencia(QStringLiteral("26001"));
    }
    [[nodiscard]] QStringList LinhasVisiveis(const Tela& t) const
    {
        // The static_cast assumes every object in Linhas() is a TLinha. Hidden rows are skipped
        // and the rest are sorted by Tag, so the returned names follow Tag order and not creation
        // order.
        QList<Tela::TLinha*> v;
        for (QObject* o : t.Linhas()) {
            auto* l = static_cast<Tela::TLinha*>(o);
            if (l->Visible())
                v << l;
        }
        std::sort(v.begin(), v.end(), [](auto* a, auto* b) { return a->Tag() < b->Tag(); });
        QStringList nomes;
        for (auto* l : v)
            nomes << l->objectName();
        return nomes;
    }

    static inline TestAppServer* servidor = nullptr;
    TRespondedorRoteirizado dialogos;
    std::unique_ptr<TFPrincipal> principal;
    std::shared_ptr<TServidorCicloContado> contado;
    TFHome* home = nullptr;
};

