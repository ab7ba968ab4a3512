/*
 * A TPessoa with two text fields, Matricula and PIS. Their setters notify observers by those
 * names, so bound controls refresh.
 */
#pragma once

#include "ERP.Pessoa.h"

class TFuncionario : public TPessoa
{
public:
    TFuncionario() = default;

    [[nodiscard]] const QString& Matricula() const { return FMatricula; }
    [[nodiscard]] const QString& PIS() const { return FPIS; }
    /* Both setters notify even when the new value equals the old one. */
    void SetMatricula(const QString& Value);
    void SetPIS(const QString& Value);

    void Assign(TClasseBase* AObj) const override;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TFuncionario"); }
    [[nodiscard]] static const TPropertyTable& TabelaDePropriedades();
    [[nodiscard]] const TPropertyTable& Properties() const override { return TabelaDePropriedades(); }

private:
    QString FMatricula;
    QString FPIS;
};
