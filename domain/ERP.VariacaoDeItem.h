/*
 * A plain record for an item variation: code, description, abbreviation, unit of measure, a
 * dimension flag and Currency measures (sides, area, volume, density, weight, quantity). Each
 * getter and setter reads or stores its field as given, with no checks and no derived values. It
 * derives from TClasseBase but is built with no observers, and it supplies that base's class name,
 * text form and property table hooks.
 */
#pragma once

#include "ERP.ClasseBase.h"

class TVariacaoDeItem : public TClasseBase
{
public:
    // Value-like: nothing may observe it.
    TVariacaoDeItem() : TClasseBase(SemObservadores{}) {}

    [[nodiscard]] int32_t Codigo() const { return FCodigo; }
    [[nodiscard]] const QString& Descricao() const { return FDescricao; }
    [[nodiscard]] const QString& Abreviatura() const { return FAbreviatura; }
    [[nodiscard]] const QString& UnidadeDeMedida() const { return FUnidadeDeMedida; }
    [[nodiscard]] bool IndicaDimensao() const { return FIndicaDimensao; }
    [[nodiscard]] Currency Comprimento() const { return FComprimento; }
    [[nodiscard]] Currency Largura() const { return FLargura; }
    [[nodiscard]] Currency Altura() const { return FAltura; }
    [[nodiscard]] Currency Area() const { return FArea; }
    [[nodiscard]] Currency Volume() const { return FVolume; }
    [[nodiscard]] Currency Densidade() const { return FDensidade; }
    [[nodiscard]] Currency Peso() const { return FPeso; }
    [[nodiscard]] Currency Quantidade() const { return FQuantidade; }
    void SetCodigo(int32_t Value) { FCodigo = Value; }
    void SetDescricao(const QString& Value) { FDescricao = Value; }
    void SetAbreviatura(const QString& Value) { FAbreviatura = Value; }
    void SetUnidadeDeMedida(const QString& Value) { FUnidadeDeMedida = Value; }
    void SetIndicaDimensao(bool Value) { FIndicaDimensao = Value; }
    void SetComprimento(Currency Value) { FComprimento = Value; }
    void SetLargura(Currency Value) { FLargura = Value; }
    void SetAltura(Currency Value) { FAltura = Value; }
    // Area and Volume are set on their own; nothing here computes them from Comprimento, Largura
    // or Altura.
    void SetArea(Currency Value) { FArea = Value; }
    void SetVolume(Currency Value) { FVolume = Value; }
    void SetDensidade(Currency Value) { FDensidade = Value; }
    void SetPeso(Currency Value) { FPeso = Value; }
    void SetQuantidade(Currency Value) { FQuantidade = Value; }

    void Assign(TClasseBase* AObj) const override;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TVariacaoDeItem"); }
    [[nodiscard]] QString ToString() const override { return TextoCodigoDescricao(FCodigo, FDescricao); }
    // One static table serves every instance, and Properties() only forwards to it.
    [[nodiscard]] static const TPropertyTable& TabelaDePropriedades();
    [[nodiscard]] const TPropertyTable& Properties() const override { return TabelaDePropriedades(); }

private:
    int32_t FCodigo = 0;
    // A new variation reads as code 0 with this description in ToString until both are set.
    QString FDescricao = QStringLiteral("INDEFINIDA");
    QString FAbreviatura;
    QString FUnidadeDeMedida;
    bool FIndicaDimensao = false;
    Currency FComprimento = 0;
    Currency FLargura = 0;
    Currency FAltura = 0;
    Currency FArea = 0;
    Currency FVolume = 0;
    Currency FDensidade = 0;
    Currency FPeso = 0;
    Currency FQuantidade = 0;
};
