/*
 * Entity with a code and a description. Its setters store without notifying anyone. ToString gives
 * "[code] description", which is "[0] INDEFINIDO" for a new object.
 */
#pragma once

#include "ERP.ClasseBase.h"

class TMotivo : public TClasseBase
{
public:
    TMotivo() = default;

    [[nodiscard]] int32_t Codigo() const { return FCodigo; }
    [[nodiscard]] const QString& Descricao() const { return FDescricao; }
    void SetCodigo(int32_t Value) { FCodigo = Value; }
    void SetDescricao(const QString& Value) { FDescricao = Value; }

    void Assign(TClasseBase* AObj) const override;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TMotivo"); }
    [[nodiscard]] QString ToString() const override { return TextoCodigoDescricao(FCodigo, FDescricao); }
    [[nodiscard]] static const TPropertyTable& TabelaDePropriedades();
    [[nodiscard]] const TPropertyTable& Properties() const override { return TabelaDePropriedades(); }

private:
    int32_t FCodigo = 0;
    QString FDescricao = QStringLiteral("INDEFINIDO");
};
