/*
 * Entity with a code, a description, an abbreviation and a lazily created preparation color of its
 * own type. Its setters only store and notify no one. Assign and the property table in the .cpp
 * give copying and name-based access.
 */
#pragma once

#include "ERP.ClasseBase.h"

class TCorDeItem : public TClasseBase
{
public:
    // Value-like: nothing may observe it.
    TCorDeItem() : TClasseBase(SemObservadores{}) {}

    [[nodiscard]] int32_t Codigo() const { return FCodigo; }
    [[nodiscard]] const QString& Descricao() const { return FDescricao; }
    [[nodiscard]] const QString& Abreviatura() const { return FAbreviatura; }
    // Creates the preparation color on its first read, even from const code. After that Existe is
    // true, so Assign copies it from then on.
    [[nodiscard]] TCorDeItem* CorDePreparacao() const { return FCorDePreparacao.Get(); }
    void SetCodigo(int32_t Value) { FCodigo = Value; }
    void SetDescricao(const QString& Value) { FDescricao = Value; }
    void SetAbreviatura(const QString& Value) { FAbreviatura = Value; }

    void Assign(TClasseBase* AObj) const override;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TCorDeItem"); }
    [[nodiscard]] QString ToString() const override { return TextoCodigoDescricao(FCodigo, FDescricao); }
    [[nodiscard]] static const TPropertyTable& TabelaDePropriedades();
    [[nodiscard]] const TPropertyTable& Properties() const override { return TabelaDePropriedades(); }

private:
    int32_t FCodigo = 0;
    // Holds "INDEFINIDA" until set, so a new color's ToString gives "[0] INDEFINIDA".
    QString FDescricao = QStringLiteral("INDEFINIDA");
    QString FAbreviatura;
    TSubObjeto<TCorDeItem> FCorDePreparacao;
};
