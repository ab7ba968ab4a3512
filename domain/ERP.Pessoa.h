/*
 * Declares TPessoa, a person with a code, the NomeRazao and ApelidoNomeFantasia texts, and a kind
 * from TTipoDePessoa. It also declares a static conversion from a letter to that kind.
 */
#pragma once

#include "ERP.ClasseBase.h"

#include <QChar>

// tpsFisica is the first enumerator, so it has value 0; it is also the default for new objects.
enum TTipoDePessoa
{
    tpsFisica,
    tpsJuridica,
};

class TPessoa : public TClasseBase
{
public:
    TPessoa() = default;

    [[nodiscard]] int32_t Codigo() const { return FCodigo; }
    [[nodiscard]] const QString& NomeRazao() const { return FNomeRazao; }
    [[nodiscard]] const QString& ApelidoNomeFantasia() const { return FApelidoNomeFantasia; }
    [[nodiscard]] TTipoDePessoa Tipo() const { return FTipo; }
    void SetCodigo(int32_t Value);
    void SetNomeRazao(const QString& Value);
    void SetApelidoNomeFantasia(const QString& Value);
    void SetTipo(TTipoDePessoa Value);

    // "J"/"j" or "F"/"f"; anything else throws.
    [[nodiscard]] static TTipoDePessoa ConverterTipoDePessoa(QChar Tipo);

    void Assign(TClasseBase* AObj) const override;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TPessoa"); }
    [[nodiscard]] QString ToString() const override;
    [[nodiscard]] static const TPropertyTable& TabelaDePropriedades();
    [[nodiscard]] const TPropertyTable& Properties() const override { return TabelaDePropriedades(); }

private:
    int32_t FCodigo = 0;
    QString FNomeRazao = QStringLiteral("INDEFINIDA");
    QString FApelidoNomeFantasia = QStringLiteral("INDEFINIDA");
    // A new person is tpsFisica, and both texts read INDEFINIDA until set.
    TTipoDePessoa FTipo = tpsFisica;
};
