/*
 * Covers the dialog helpers. An error box is raised as an exception that carries the message. A
 * scripted responder answers boxes and records each one, and the event guard turns any exception
 * into an error display and a false result.
 */
#include "ClassCaixasDeDialogos.h"

#include <gtest/gtest.h>

TEST(Dialogs, ErroBuildsTheMessageWithDetailOnlyWhenThereIsOne)
{
    const auto message = [](auto&& call) {
        try {
            call();
        } catch (const EDozEvuridException& e) {
            return e.Message();
        }
        return QString("no exception");
    };
    EXPECT_EQ(message([] { TCaixasDeDialogo::Erro("Falhou"); }), "Falhou");
    EXPECT_EQ(message([] { TCaixasDeDialogo::Erro("Falhou", ""); }), "Falhou");
    // A detail is appended after two carriage returns and "Mensagem Original: ". An empty detail
    // is treated as having none.
    EXPECT_EQ(message([] { TCaixasDeDialogo::Erro("Falhou", "porque"); }), "Falhou\r\rMensagem Original: porque");
}

TEST(Dialogs, BoxesAnswerAfterTheUserAndRunTheCallback)
{
    TRespondedorRoteirizado r;
    r.Responder(mrNo);
    int got = -1;
    TCaixasDeDialogo::Confirma("Excluir?", [&](int res) { got = res; });
    // With mrNo scripted, the confirmation callback receives 7. The information box that follows
    // reports 1.
    EXPECT_EQ(got, 7);
    TCaixasDeDialogo::Informacao("Pronto", [&](int res) { got = res; });
    EXPECT_EQ(got, 1);
    TCaixasDeDialogo::Aviso("Atenção");
    ASSERT_EQ(r.Caixas().size(), 3);
    EXPECT_EQ(r.Caixas()[0].Tipo, TMsgDlgType::mtConfirmation);
    EXPECT_EQ(r.Caixas()[2].Tipo, TMsgDlgType::mtWarning);
    EXPECT_EQ(r.UltimaMensagem(), QString::fromUtf8("Atenção"));
}

TEST(Dialogs, GuardStopsEveryExceptionAtTheErrorDisplay)
{
    TRespondedorRoteirizado r;
    EXPECT_FALSE(TGuardaEventos::Executar([] { TCaixasDeDialogo::Erro("Sem motivo"); }));
    EXPECT_FALSE(TGuardaEventos::Executar([] { throw std::runtime_error("boom"); }));
    EXPECT_FALSE(TGuardaEventos::Executar([] { throw 42; }));
    EXPECT_FALSE(TGuardaEventos::Executar([] { throw EAbort(); })); // silent
    EXPECT_TRUE(TGuardaEventos::Executar([] {}));
    // Four calls failed but only three errors were shown, because EAbort returns false without
    // showing anything. An exception of unknown type is shown as "Erro desconhecido".
    EXPECT_EQ(r.Erros(), (QStringList{"Sem motivo", "boom", "Erro desconhecido"}));
}
