#pragma once

#include <AppFolders.h>
#include <ClassArquivoINI.h>
#include <ClassSenhaLembrada.h>
#include <FormatSettings.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// An in-memory credential store; `disponivel` false acts as a machine without one.
class CofreDeTeste : public ICofreDeSenhas
{
public:
    bool disponivel = true;
    QMap<QString, QByteArray> guardado;

    bool Gravar(const QString& chave, const QByteArray& segredo) override
    {
        if (!disponivel)
            return false;
        guardado[chave] = segredo;
        return true;
    }
    std::optional<QByteArray> Ler(const QString& chave) override
    {
        if (!disponivel || !guardado.contains(chave))
            return std::nullopt;
        return guardado[chave];
    }
    void Apagar(const QString& chave) override { guardado.remove(chave); }
};

// Every test runs with the "executable's folder", the user's data folder and the credential
// store replaced, so nothing is ever written beside the test binary or into the real keychain.
class PastaDeTeste : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_raiz.isValid());
        pastaDoExecutavel = QDir(m_raiz.path()).filePath(QStringLiteral("bin"));
        pastaDoUsuario = QDir(m_raiz.path()).filePath(QStringLiteral("usuario"));
        QDir().mkpath(pastaDoExecutavel);
        AppFolders::SetExecutableFolder(pastaDoExecutavel);
        AppFolders::SetExecutableBaseName(QStringLiteral("Varizo"));
        AppFolders::SetUserDataFolder(pastaDoUsuario);
        TFormatSettings::SetCurrent(TFormatSettings::PtBR());
        cofre = std::make_shared<CofreDeTeste>();
        TSenhaLembrada::DefinirCofreDoSistema(cofre);
    }
    void TearDown() override
    {
        TArquivoINI::Fechar();
        TSenhaLembrada::DefinirCofreDoSistema(nullptr);
        // An unusable folder: a test that forgets to set one fails instead of writing elsewhere.
        AppFolders::SetExecutableFolder(QStringLiteral("/proc/varizo-sem-pasta"));
        AppFolders::SetUserDataFolder(QStringLiteral("/proc/varizo-sem-pasta"));
    }

    [[nodiscard]] QString Ini() const { return QDir(pastaDoExecutavel).filePath(QStringLiteral("Varizo.ini")); }
    [[nodiscard]] QByteArray ConteudoIni() const
    {
        QFile f(Ini());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void EscreverIni(const QByteArray& bytes) const
    {
        QFile f(Ini());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    QString pastaDoExecutavel;
    QString pastaDoUsuario;
    std::shared_ptr<CofreDeTeste> cofre;

private:
    QTemporaryDir m_raiz;
};
