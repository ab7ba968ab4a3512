#pragma once

#include <QByteArray>
#include <QString>

#include <ClassCredenciais.h>
#include <memory>
#include <optional>

// A place that keeps one secret under a name. Gravar answers false when the place cannot be used
// (no credential service on this machine), so the caller can fall back to another.
class ICofreDeSenhas
{
public:
    virtual ~ICofreDeSenhas() = default;
    [[nodiscard]] virtual bool Gravar(const QString& chave, const QByteArray& segredo) = 0;
    [[nodiscard]] virtual std::optional<QByteArray> Ler(const QString& chave) = 0;
    virtual void Apagar(const QString& chave) = 0;
};

// The operating system's credential store, through QtKeychain.
class TCofreDoSistema : public ICofreDeSenhas
{
public:
    explicit TCofreDoSistema(QString servico);
    [[nodiscard]] bool Gravar(const QString& chave, const QByteArray& segredo) override;
    [[nodiscard]] std::optional<QByteArray> Ler(const QString& chave) override;
    void Apagar(const QString& chave) override;

private:
    QString m_servico;
};

// A file only its owner can read (0600), for machines without a credential store.
class TCofreEmArquivo : public ICofreDeSenhas
{
public:
    explicit TCofreEmArquivo(QString caminho);
    [[nodiscard]] bool Gravar(const QString& chave, const QByteArray& segredo) override;
    [[nodiscard]] std::optional<QByteArray> Ler(const QString& chave) override;
    void Apagar(const QString& chave) override;

private:
    QString m_caminho;
};

// The remembered password of "Lembrar senha". What is kept is never the password itself but the
// enciphered token that sign-in sends, tied to the user it belongs to, in the system's credential
// store or, where there is none, in a file readable by the user alone. The settings file's
// "SenhaUltimoUsuario" stays empty.
//
// Login screen:
//   start:   EdtSenha := TSenhaLembrada::Existe(usuario) ? TSenhaLembrada::Marcador() : ""
//   "Entrar": credenciais := TSenhaLembrada::CredenciaisParaEntrar(usuario, EdtSenha text)
//            sign in with them; TSenhaLembrada::Registrar(usuario, token, ChbLembrarSenha ticked)
class TSenhaLembrada
{
public:
    TSenhaLembrada() = delete;

    // What the password field shows for a remembered password.
    [[nodiscard]] static QString Marcador();
    [[nodiscard]] static bool Existe(const QString& usuario);
    // The remembered token of this user, or empty.
    [[nodiscard]] static QString Token(const QString& usuario);
    // What to sign in with, decided here alone: the remembered token while the field still shows
    // the marker and a token is kept for this user, otherwise the typed password's.
    [[nodiscard]] static TCredenciais CredenciaisParaEntrar(const QString& usuario,
                                                            const QString& senhaDigitada);
    // Keeps the token when lembrar is true, erases every copy otherwise; the settings file's
    // "SenhaUltimoUsuario" is written empty either way.
    static void Registrar(const QString& usuario, const QString& token, bool lembrar);
    static void Apagar();
    // A clear-text password left in the settings file by an older version goes to the store and
    // the key is emptied. Runs at start-up after the local upgrade.
    static void MigrarSenhaDoArquivoIni();

    // The file used where the system has no credential store.
    [[nodiscard]] static QString ArquivoDeReserva();
    // Tests replace the system's store (nullptr: the real one).
    static void DefinirCofreDoSistema(std::shared_ptr<ICofreDeSenhas> cofre);
};
