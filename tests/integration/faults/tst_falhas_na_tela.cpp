// The fault the operator meets on the cycle screen: the server dies while an interruption is being
// started. The screen names what failed and stays; once the server is back the operator tries again
// and the cycle holds one interruption whether or not the first request was stored.
#include "TelasCiclo.h"

#include <TcpProxy.h>
#include <csignal>

namespace {

class FalhasNaTela : public TelasCiclo
{
protected:
    void SetUp() override
    {
        TelasCiclo::SetUp();
        // The program reaches the server through a relay that can cut the link.
        rele = std::make_unique<TcpProxy>(servidor->Port());
        auto secao = std::make_unique<TSecaoAtual>();
        secao->Conexao()->SetServidor(servidor->Host());
        secao->Conexao()->SetPorta(rele->Port());
        secao->Usuario()->SetNome(TestAppServer::User);
        secao->Empresa()->SetCodigo(TestAppServer::Company);
        SetSecaoAtual(std::move(secao));
        const auto r = principal->DMConexao().ConectarServidorAplicacao(
            TCredenciais::DaSenha(TestAppServer::User, TestAppServer::Password));
        ASSERT_EQ(r.Tipo, TDMConexao::TTipoResultadoConexao::rconSucesso) << r.Mensagem.toStdString();
    }
    void TearDown() override
    {
        TelasCiclo::TearDown();
        rele.reset();
    }

    void IniciarInterrupcao(TFCicloProdutivo* ciclo)
    {
        ciclo->BtnInterrupcao_IniciadoClick();
        auto* tela = Aberta<TFCicloProdutivo_Interrupcao>();
        ASSERT_NE(tela, nullptr);
        tela->ImgBtnAddItemClick();
        tela->EdtMotivoIniciarInterrupcao->SetText(QStringLiteral("[2] ALMOCO"));
        tela->BarraNavIniciarInterrupcaosbtnAvancarClick();
    }

    std::unique_ptr<TcpProxy> rele;
};

TEST_F(FalhasNaTela, TheScreenNamesTheFailureAndTheRetryStoresTheInterruptionOnce)
{
    struct Caso
    {
        const char* nome;
        TcpProxy::Cut corte; // None: the server dies as the request reaches it; AfterRequest: with its answer
    };
    for (const Caso& caso : {Caso{"servidor morto durante a gravação", TcpProxy::Cut::None},
                             Caso{"resposta perdida e servidor morto", TcpProxy::Cut::AfterRequest}}) {
        SCOPED_TRACE(caso.nome);
        const int32_t codigo = NovoCiclo();
        TFCicloProdutivo* ciclo = Abrir(codigo);
        ASSERT_NE(ciclo, nullptr);
        std::atomic<bool> morto = false;
        rele->CutNext(caso.corte, R"(ApplyUpdates","params")", [&] {
            ::kill(pid_t(servidor->ProcessId()), SIGKILL);
            morto = true;
        });
        dialogos.Limpar();
        IniciarInterrupcao(ciclo);
        ASSERT_TRUE(morto);
        ASSERT_FALSE(dialogos.Erros().isEmpty());
        EXPECT_TRUE(dialogos.Erros().first().startsWith("Erro na tentativa de iniciar a interrupção"))
            << dialogos.Erros().first().toStdString();
        EXPECT_TRUE(dialogos.Erros().first().contains("Falha na  tentativa de consulta ao servidor"))
            << dialogos.Erros().first().toStdString();
        // The screen stays, with the reason typed, for the operator to try again.
        auto* tela = Aberta<TFCicloProdutivo_Interrupcao>();
        ASSERT_NE(tela, nullptr);

        servidor->Restart();
        const qsizetype guardadas = Registros(codigo, TDM::pcsInterrupcao).size();
        EXPECT_LE(guardadas, 1); // whole or nothing
        dialogos.Limpar();
        tela->BarraNavIniciarInterrupcaosbtnAvancarClick();
        if (guardadas == 1) {
            ASSERT_EQ(Aberta<TFCicloProdutivo_Interrupcao>(), tela);
            // Refused: the first start was stored after all, and the screen says so.
            ASSERT_EQ(dialogos.Erros().size(), 1);
            EXPECT_TRUE(
                dialogos.Erros().first().contains("A última gravação do ciclo produtivo ficou sem resposta"))
                << dialogos.Erros().first().toStdString();
            tela->BarraNavIniciarInterrupcaosbtnVoltarClick();
        } else {
            EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join("\n").toStdString();
        }
        ASSERT_EQ(Aberta<TFCicloProdutivo>(), ciclo);
        EXPECT_EQ(ciclo->TabControl->TabIndex(), TFCicloProdutivo::TbiInterrupcao);
        EXPECT_EQ(Registros(codigo, TDM::pcsInterrupcao).size(), 1);

        // And the shift goes on.
        ciclo->BtnFinalizarInterrupcao_InterrupcaoClick();
        EXPECT_EQ(ciclo->TabControl->TabIndex(), TFCicloProdutivo::TbiIniciado);
        ASSERT_EQ(Registros(codigo, TDM::pcsInterrupcao).size(), 1);
        EXPECT_FALSE(Registros(codigo, TDM::pcsInterrupcao)[0].value("HORAFIM_APONT").IsNull());
        principal->FecharForm(ciclo, true);
    }
}

} // namespace
