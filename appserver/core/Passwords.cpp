/*
 * Stores and checks passwords as salted PBKDF2-HMAC-SHA256 strings, and makes session tokens
 * together with the SHA-256 hashes kept in their place. HashPassword and VerifyPassword share
 * Derive, so the iteration count and salt read back from a stored string reproduce the same
 * 32-byte key.
 */
#include "Passwords.h"

#include "ClassRorUdiruVurida.h"
#include "Exceptions.h"
#include "SharedKeys.h"

#include <QCryptographicHash>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {
QByteArray RandomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), count) != 1)
        throw Exception("Falha do gerador de números aleatórios");
    return bytes;
}

QByteArray Derive(const QString& secret, const QByteArray& salt, int iterations)
{
    const QByteArray pass = secret.toUtf8();
    QByteArray out(32, Qt::Uninitialized);
    // Any failure of the derivation throws instead of returning a partly written buffer.
    if (PKCS5_PBKDF2_HMAC(pass.constData(), int(pass.size()), reinterpret_cast<const unsigned char*>(salt.constData()),
                          int(salt.size()), iterations, EVP_sha256(), int(out.size()),
                          reinterpret_cast<unsigned char*>(out.data())) != 1)
        throw Exception("Falha ao calcular o resumo da senha");
    return out;
}
} // namespace

QString HashPassword(const QString& encipheredPassword, int iterations)
{
    // Each hash gets a fresh 16-byte salt, so the same password gives a different stored string
    // every time.
    const QByteArray salt = RandomBytes(16);
    return QString("pbkdf2-sha256$%1$%2$%3")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(Derive(encipheredPassword, salt, iterations).toBase64()));
}

bool VerifyPassword(const QString& encipheredPassword, const QString& stored)
{
    const QStringList parts = stored.split('$');
    // A malformed stored string counts as a wrong password, not an error; only Derive can throw
    // here.
    if (parts.size() != 4 || parts[0] != "pbkdf2-sha256")
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    // The count must be a whole number from 1 to 10000000, e.g. 60000 passes and 0 fails, so a
    // stored string cannot make one check run unbounded.
    if (!ok || iterations < 1 || iterations > 10000000)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    const QByteArray actual = Derive(encipheredPassword, salt, iterations);
    // Sizes are compared first, and CRYPTO_memcmp then takes the same time whichever byte differs.
    return expected.size() == actual.size() && CRYPTO_memcmp(expected.constData(), actual.constData(), actual.size()) == 0;
}

QString EncipherPassword(const QString& plainPassword)
{
    return TFuncoesCriptografia::Codifica(plainPassword.toUpper(), TChavesCompartilhadas::Get().ChaveAutenticacao,
                                          TCryptMode::cyptSingle);
}

QString NewSessionToken()
{
    // 32 bytes in base64url without padding make a 43-character token.
    return QString::fromLatin1(RandomBytes(32).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString TokenHash(const QString& token)
{
    // Only this 64-character hex digest is stored, so the stored value alone cannot be sent back
    // as the token.
    return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}
