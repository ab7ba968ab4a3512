#pragma once

#include <QObject>
#include <QString>

enum class TCryptMode
{
    cyptSingle,
    cyptAdvanced,
};

// The system's keyed one-way text cipher: any text becomes upper-case hexadecimal, two digits per
// ordinary character. The server applies the same passes with the same key to compare passwords.
class TRorUdiruVurida
{
public:
    explicit TRorUdiruVurida(QObject* AOwner = nullptr);

    [[nodiscard]] TCryptMode Mode() const { return FMode; }
    void SetMode(TCryptMode value) { FMode = value; }
    [[nodiscard]] const QString& Key() const { return FKey; }
    void SetKey(const QString& Value);
    [[nodiscard]] const QString& DefaultKey() const { return FDefaultKey; }

    [[nodiscard]] QString Encrypt(const QString& strCrypt, const QString& StrKey = QString()) const;
    // Deciphering does not exist: any non-empty text fails.
    [[nodiscard]] QString Decrypt(const QString& strCrypt, const QString& StrKey = QString()) const;

private:
    [[nodiscard]] QString Pass(const QString& text, const QString& key) const;

    TCryptMode FMode = TCryptMode::cyptSingle;
    QString FKey;
    QString FDefaultKey;
};

class TFuncoesCriptografia
{
public:
    [[nodiscard]] static QString Codifica(const QString& sTexto, const QString& sChave,
                                          TCryptMode Modo = TCryptMode::cyptSingle);
    [[nodiscard]] static QString DeCodifica(const QString& sTextoCod, const QString& sChave,
                                            TCryptMode Modo = TCryptMode::cyptSingle);
};
