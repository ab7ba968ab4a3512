#pragma once

#include <QString>

// What sign-in sends for a user: the login name and the password enciphered with the sign-in key.
// Every path that leads to a sign-in (typed, remembered, moved from an old settings file) trims
// and upper-cases names and passwords here, with the same rules the server applies to the login
// and whatever the device's language, so a password means the same on every terminal.
struct TCredenciais
{
    QString Usuario;      // trimmed, upper case
    QString SenhaCifrada; // as "DSAuthenticationPassword" carries it

    // Trimmed and upper case, without the user's locale.
    [[nodiscard]] static QString Normalizar(const QString& texto);
    // The password as sign-in sends it: normalized, then enciphered.
    [[nodiscard]] static QString Cifrar(const QString& senha);
    // From a typed user and password.
    [[nodiscard]] static TCredenciais DaSenha(const QString& usuario, const QString& senha);

    [[nodiscard]] bool Completas() const { return !Usuario.isEmpty() && !SenhaCifrada.isEmpty(); }
};
