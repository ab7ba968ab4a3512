/*
 * Builds sign-in credentials by normalizing the user and password, then enciphering the password
 * in single mode with the shared sign-in key.
 */
#include "ClassCredenciais.h"

#include "ClassRorUdiruVurida.h"
#include "SharedKeys.h"

QString TCredenciais::Normalizar(const QString& texto)
{
    return texto.trimmed().toUpper();
}

QString TCredenciais::Cifrar(const QString& senha)
{
    const QString normalizada = Normalizar(senha);
    // A blank password gives an empty cipher, so Completas() reports false.
    if (normalizada.isEmpty())
        return {};
    return TFuncoesCriptografia::Codifica(normalizada, TChavesCompartilhadas::Get().ChaveAutenticacao,
                                         TCryptMode::cyptSingle);
}

TCredenciais TCredenciais::DaSenha(const QString& usuario, const QString& senha)
{
    return {Normalizar(usuario), Cifrar(senha)};
}
