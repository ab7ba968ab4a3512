/*
 * Declares TFormulaRateioApontamento, a formula record with a code, a description and notes. Its
 * formula kind is a fixed constant rather than a stored field, and ToString joins the code and
 * description.
 */
#pragma once

#include "ERP.ClasseBase.h"

class TFormulaRateioApontamento : public TClasseBase
{
public:
    TFormulaRateioApontamento() = default;

    [[nodiscard]] int32_t Codigo() const { return FCodigo; }
    [[nodiscard]] const QString& Descricao() const { return FDescricao; }
    [[nodiscard]] const QString& Observacoes() const { return FObservacoes; }
    // The only kind of formula the logging module uses.
    [[nodiscard]] int32_t TipoFormula() const { return 3; }
    void SetCodigo(int32_t Value);
    void SetDescricao(const QString& Value);
    void SetObservacoes(const QString& Value);

    void Assign(TClasseBase* AObj) const override;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TFormulaRateioApontamento"); }
    [[nodiscard]] QString ToString() const override { return TextoCodigoDescricao(FCodigo, FDescricao); }
    [[nodiscard]] static const TPropertyTable& TabelaDePropriedades();
    [[nodiscard]] const TPropertyTable& Properties() const override { return TabelaDePropriedades(); }

private:
    int32_t FCodigo = 0;
    // New formulas read INDEFINIDA until a description is set.
    QString FDescricao = QStringLiteral("INDEFINIDA");
    QString FObservacoes;
};
