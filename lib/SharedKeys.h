#pragma once

#include <QString>

// Values the client and the reference server must agree on: the cipher's default key, the
// fixed key that enciphers the password at sign-in, the program's consumer identifier and index.
// Defaults come from config/shared-keys.ini (built in); a shared-keys.ini beside the executable,
// or one loaded with Carregar, replaces them.
struct TChavesCompartilhadas
{
    QString ChavePadraoCifra;        // 20 characters
    QString ChaveAutenticacao;       // 86 characters
    QString IdentificadorConsumidor; // "REC-" + GUID
    int IndicePrograma = 25;

    [[nodiscard]] static const TChavesCompartilhadas& Get();
    // Replaces the values from an INI file with the [ChavesCompartilhadas] section; keys it does not
    // name keep their current values. Throws Exception when the file cannot be read.
    static void Carregar(const QString& path);
};
