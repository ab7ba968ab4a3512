/*
 * Tests for TSenhaLembrada, the remembered password used at sign-in. A password is trimmed,
 * upper-cased and encrypted with the shared authentication key into a token. The token is kept in
 * the system store, faked here by cofre, or in an owner-only fallback file when that store is
 * unavailable. The cases check locale-independent casing, that the clear password appears neither
 * in the settings file nor in the database, and the move between file and store. They also cover
 * erasing on untick and the migration of a clear password left in an older settings file.
 */
#include "PastaDeTeste.h"

#include <QFileInfo>
#include <QLocale>

#include <ClassControladorVersao.h>
#include <ClassRorUdiruVurida.h>
#include <LocalDatabase.h>
#include <SharedKeys.h>

class SenhaLembradaTest : public PastaDeTeste
{
protected:
    // What a start-up and an "Entrar" with "Lembrar senha" ticked leave on disk.
    void EntrarLembrando(const QString& usuario, const QString& senha)
    {
        // The upgrade runs first so the database file exists, as after a real start, and the token
        // is then built from the typed credentials the same way sign-in does.
        LocalDatabase db;
        TControladorVersaoApontamento(db).Atualizar();
        const QString token = TSenhaLembrada::CredenciaisParaEntrar(usuario, senha).SenhaCifrada;
        // The last user is stored trimmed and upper-cased, the same form that
        // CredenciaisParaEntrar produces.
        TArquivoINI::Gravar(QStringLiteral("App"), QStringLiteral("UltimoUsuario"), usuario.trimmed().toUpper());
        TSenhaLembrada::Registrar(usuario, token, true);
        // The database is closed and its path kept so that TudoEmDisco can read the raw file
        // afterwards.
        db.Close();
        m_arquivoDb = db.FilePath();
    }
    [[nodiscard]] QByteArray TudoEmDisco() const
    {
        // The settings file and the raw database bytes are joined so that one contains() search
        // covers both; a database that cannot be opened adds nothing.
        QByteArray tudo = ConteudoIni();
        QFile db(m_arquivoDb);
        if (db.open(QIODevice::ReadOnly))
            tudo += db.readAll();
        return tudo;
    }
    // Stays empty until EntrarLembrando runs; until then TudoEmDisco returns only the settings
    // file.
    QString m_arquivoDb;
};

TEST_F(SenhaLembradaTest, TheTokenIsWhatSignInSendsCasedTheSameWayInEveryLocale)
{
    // The default locale is saved and restored at the end, because setDefault changes it for
    // everything that runs later.
    const QLocale antes;
    for (const QLocale& idioma : {QLocale(QLocale::Portuguese, QLocale::Brazil), QLocale(QLocale::Turkish)}) {
        SCOPED_TRACE(idioma.name().toStdString());
        QLocale::setDefault(idioma);
        // "i" upper-cases to a dotted capital in Turkish; passwords never follow the device's language.
        const QString cifrada = TFuncoesCriptografia::Codifica(
            QStringLiteral("SEGREDOI"), TChavesCompartilhadas::Get().ChaveAutenticacao);
        // Cifrar trims and upper-cases before encoding, so " segredoi " must give the same cipher
        // as the literal upper-case text in every locale.
        EXPECT_EQ(TCredenciais::Cifrar(QStringLiteral(" segredoi ")), cifrada);
        const TCredenciais digitadas =
            TSenhaLembrada::CredenciaisParaEntrar(QStringLiteral(" jose "), QStringLiteral("segredoi"));
        EXPECT_EQ(digitadas.Usuario, QStringLiteral("JOSE"));
        EXPECT_EQ(digitadas.SenhaCifrada, cifrada);
        // A 5.2 file still holds a clear password and a lower-case user; the migration must store
        // the same token under the upper-cased name.
        EscreverIni("[App]\r\nVersaoIni=5.2\r\nUltimoUsuario=jose\r\nSenhaUltimoUsuario=segredoi\r\n");
        TSenhaLembrada::MigrarSenhaDoArquivoIni();
        EXPECT_EQ(TSenhaLembrada::Token(QStringLiteral("JOSE")), cifrada)
            << "a password moved from an old file";
        // Erasing between locales keeps the second pass from finding the first pass's token.
        TSenhaLembrada::Apagar();
    }
    QLocale::setDefault(antes);
}

TEST_F(SenhaLembradaTest, NoPasswordInClearOnDiskAfterLembrarSenha)
{
    // The test runs once with the system store and once without, so both the store path and the
    // fallback file are searched.
    for (const bool sistemaDisponivel : {true, false}) {
        cofre->disponivel = sistemaDisponivel;
        EntrarLembrando(QStringLiteral("jose"), QStringLiteral("Segredo123"));
        // The fallback file, if present, is added to the bytes searched.
        const QByteArray disco = TudoEmDisco() + [&] {
            QFile f(TSenhaLembrada::ArquivoDeReserva());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        // Both the typed and the upper-cased forms are searched for, because the encryption input
        // is upper-cased.
        for (const char* texto : {"Segredo123", "SEGREDO123"})
            EXPECT_FALSE(disco.contains(texto)) << sistemaDisponivel;
        // With "x" as the fallback, an empty result shows the old clear-password key holds
        // nothing.
        EXPECT_EQ(TArquivoINI::Ler(QStringLiteral("App"), QStringLiteral("SenhaUltimoUsuario"), QStringLiteral("x")),
                  QString());
        EXPECT_TRUE(TSenhaLembrada::Existe(QStringLiteral("JOSE")));
        // Passing Marcador as the password makes CredenciaisParaEntrar use the remembered token,
        // which equals the cipher of the upper-cased password.
        EXPECT_EQ(TSenhaLembrada::CredenciaisParaEntrar(QStringLiteral("jose"), TSenhaLembrada::Marcador())
                      .SenhaCifrada,
                  TCredenciais::Cifrar(QStringLiteral("SEGREDO123")));
        TSenhaLembrada::Apagar();
    }
}

TEST_F(SenhaLembradaTest, WithoutASystemStoreTheTokenGoesToAnOwnerOnlyFile)
{
    cofre->disponivel = false;
    TSenhaLembrada::Registrar(QStringLiteral("JOSE"), QStringLiteral("ABCDEF"), true);
    const QFileInfo info(TSenhaLembrada::ArquivoDeReserva());
    ASSERT_TRUE(info.exists());
    // The user bits are masked out because they reflect the current process's access; what remains
    // must be exactly owner read and write.
    EXPECT_EQ(info.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        << "only the owner may read or write";
    EXPECT_EQ(info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    // Lookup upper-cases the name, so lower-case input finds the token stored under the upper-case
    // name.
    EXPECT_EQ(TSenhaLembrada::Token(QStringLiteral("jose")), QStringLiteral("ABCDEF"));
    EXPECT_EQ(TSenhaLembrada::Token(QStringLiteral("MARIA")), QString()) << "another user's token is never offered";

    // The system store takes over once it exists; the file goes.
    cofre->disponivel = true;
    // Registering again with the store available moves the token into the store and deletes the
    // fallback file.
    TSenhaLembrada::Registrar(QStringLiteral("JOSE"), QStringLiteral("ABCDEF"), true);
    EXPECT_FALSE(QFile::exists(TSenhaLembrada::ArquivoDeReserva()));
    EXPECT_EQ(TSenhaLembrada::Token(QStringLiteral("JOSE")), QStringLiteral("ABCDEF"));
}

TEST_F(SenhaLembradaTest, UntickingErasesEverywhere)
{
    cofre->disponivel = false;
    // A token goes into the fallback file and another entry is placed directly in the store, so
    // unticking has to clear both places.
    TSenhaLembrada::Registrar(QStringLiteral("JOSE"), QStringLiteral("ABC"), true);
    cofre->disponivel = true;
    cofre->guardado[QStringLiteral("SenhaUltimoUsuario")] = R"({"usuario":"JOSE","token":"XYZ"})";
    TSenhaLembrada::Registrar(QStringLiteral("JOSE"), QStringLiteral("ABC"), false);
    EXPECT_TRUE(cofre->guardado.isEmpty());
    EXPECT_FALSE(QFile::exists(TSenhaLembrada::ArquivoDeReserva()));
    EXPECT_FALSE(TSenhaLembrada::Existe(QStringLiteral("JOSE")));
    // With nothing remembered, Marcador is not replaced and is encrypted like any typed password.
    EXPECT_EQ(TSenhaLembrada::CredenciaisParaEntrar(QStringLiteral("JOSE"), TSenhaLembrada::Marcador())
                  .SenhaCifrada,
              TCredenciais::Cifrar(TSenhaLembrada::Marcador()))
        << "the marker is an ordinary password once nothing is remembered";
}

TEST_F(SenhaLembradaTest, AClearPasswordFromAnOlderVersionMovesToTheStore)
{
    // An older layout keeps the password in clear. Atualizar must move it into the store as a
    // token, remove it from the file and keep the user name.
    EscreverIni("[App]\r\nVersaoIni=5.2\r\nUltimoUsuario=JOSE\r\nSenhaUltimoUsuario=SEGREDO\r\n");
    LocalDatabase db;
    TControladorVersaoApontamento(db).Atualizar();
    EXPECT_FALSE(ConteudoIni().contains("SEGREDO"));
    EXPECT_EQ(TArquivoINI::Ler(QStringLiteral("App"), QStringLiteral("UltimoUsuario")), QStringLiteral("JOSE"));
    EXPECT_EQ(TSenhaLembrada::Token(QStringLiteral("JOSE")), TCredenciais::Cifrar(QStringLiteral("SEGREDO")));
}
