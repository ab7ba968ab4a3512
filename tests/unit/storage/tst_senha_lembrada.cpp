#include "PastaDeTeste.h"

#include <ClassControladorVersao.h>
#include <ClassRorUdiruVurida.h>
#include <LocalDatabase.h>
#include <SharedKeys.h>

#include <QFileInfo>

class SenhaLembradaTest : public PastaDeTeste
{
protected:
    // What a start-up and an "Entrar" with "Lembrar senha" ticked leave on disk.
    void EntrarLembrando(const QString& usuario, const QString& senha)
    {
        LocalDatabase db;
        TControladorVersaoApontamento(db).Atualizar();
        const QString token = TSenhaLembrada::TokenParaEntrar(usuario, senha);
        TArquivoINI::Gravar(QStringLiteral("App"), QStringLiteral("UltimoUsuario"), usuario.trimmed().toUpper());
        TSenhaLembrada::Registrar(usuario, token, true);
        db.Close();
        m_arquivoDb = db.FilePath();
    }
    [[nodiscard]] QByteArray TudoEmDisco() const
    {
        QByteArray tudo = ConteudoIni();
        QFile db(m_arquivoDb);
        if (db.open(QIODevice::ReadOnly))
            tudo += db.readAll();
        return tudo;
    }
    QString m_arquivoDb;
};

TEST_F(SenhaLembradaTest, TheTokenIsWhatSignInSends)
{
    EXPECT_EQ(TSenhaLembrada::Codificar(QStringLiteral("SEGREDO")),
              TFuncoesCriptografia::Codifica(QStringLiteral("SEGREDO"), TChavesCompartilhadas::Get().ChaveAutenticacao));
    EXPECT_EQ(TSenhaLembrada::TokenParaEntrar(QStringLiteral("jose"), QStringLiteral(" segredo ")),
              TSenhaLembrada::Codificar(QStringLiteral("SEGREDO")));
}

TEST_F(SenhaLembradaTest, NoPasswordInClearOnDiskAfterLembrarSenha)
{
    for (const bool sistemaDisponivel : {true, false}) {
        cofre->disponivel = sistemaDisponivel;
        EntrarLembrando(QStringLiteral("jose"), QStringLiteral("Segredo123"));
        const QByteArray disco = TudoEmDisco() + [&] {
            QFile f(TSenhaLembrada::ArquivoDeReserva());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        for (const char* texto : {"Segredo123", "SEGREDO123"})
            EXPECT_FALSE(disco.contains(texto)) << sistemaDisponivel;
        EXPECT_EQ(TArquivoINI::Ler(QStringLiteral("App"), QStringLiteral("SenhaUltimoUsuario"), QStringLiteral("x")),
                  QString());
        EXPECT_TRUE(TSenhaLembrada::Existe(QStringLiteral("JOSE")));
        EXPECT_EQ(TSenhaLembrada::TokenParaEntrar(QStringLiteral("jose"), TSenhaLembrada::Marcador()),
                  TSenhaLembrada::Codificar(QStringLiteral("SEGREDO123")));
        TSenhaLembrada::Apagar();
    }
}

TEST_F(SenhaLembradaTest, WithoutASystemStoreTheTokenGoesToAnOwnerOnlyFile)
{
    cofre->disponivel = false;
    TSenhaLembrada::Registrar(QStringLiteral("JOSE"), QStringLiteral("ABCDEF"), true);
    const QFileInfo info(TSenhaLembrada::ArquivoDeReserva());
    ASSERT_TRUE(info.exists());
    EXPECT_EQ(info.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        << "only the owner may read or write";
    EXPECT_EQ(info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    EXPECT_EQ(TSenhaLembrada::Token(QStringLiteral("jose")), QStringLiteral("ABCDEF"));
    EXPECT_EQ(TSenhaLembrada::Token(QStringLiteral("MARIA")), QString()) << "another user's token is never offered";

    // The system store takes over once it exists; the file goes.
    cofre->disponivel = true;
    TSenhaLembrada::Registrar(QStringLiteral("JOSE"), QStringLiteral("ABCDEF"), true);
    EXPECT_FALSE(QFile::exists(TSenhaLembrada::ArquivoDeReserva()));
    EXPECT_EQ(TSenhaLembrada::Token(QStringLiteral("JOSE")), QStringLiteral("ABCDEF"));
}

TEST_F(SenhaLembradaTest, UntickingErasesEverywhere)
{
    cofre->disponivel = false;
    TSenhaLembrada::Registrar(QStringLiteral("JOSE"), QStringLiteral("ABC"), true);
    cofre->disponivel = true;
    cofre->guardado[QStringLiteral("SenhaUltimoUsuario")] = "{\"usuario\":\"JOSE\",\"token\":\"XYZ\"}";
    TSenhaLembrada::Registrar(QStringLiteral("JOSE"), QStringLiteral("ABC"), false);
    EXPECT_TRUE(cofre->guardado.isEmpty());
    EXPECT_FALSE(QFile::exists(TSenhaLembrada::ArquivoDeReserva()));
    EXPECT_FALSE(TSenhaLembrada::Existe(QStringLiteral("JOSE")));
    EXPECT_EQ(TSenhaLembrada::TokenParaEntrar(QStringLiteral("JOSE"), TSenhaLembrada::Marcador()),
              TSenhaLembrada::Codificar(TSenhaLembrada::Marcador()))
        << "the marker is an ordinary password once nothing is remembered";
}

TEST_F(SenhaLembradaTest, AClearPasswordFromAnOlderVersionMovesToTheStore)
{
    EscreverIni("[App]\r\nVersaoIni=5.2\r\nUltimoUsuario=JOSE\r\nSenhaUltimoUsuario=SEGREDO\r\n");
    LocalDatabase db;
    TControladorVersaoApontamento(db).Atualizar();
    EXPECT_FALSE(ConteudoIni().contains("SEGREDO"));
    EXPECT_EQ(TArquivoINI::Ler(QStringLiteral("App"), QStringLiteral("UltimoUsuario")), QStringLiteral("JOSE"));
    EXPECT_EQ(TSenhaLembrada::Token(QStringLiteral("JOSE")), TSenhaLembrada::Codificar(QStringLiteral("SEGREDO")));
}
