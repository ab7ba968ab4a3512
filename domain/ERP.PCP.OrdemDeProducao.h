/*
 * Declares TOrdemDeProducao, a production order with a code, a description, planned start and end,
 * actual start, a shift number and a linked batch. The batch is held as a TSubObjeto, read through
 * Lote() and copied by Assign.
 */
#pragma once

#include "ERP.ClasseBase.h"
#include "ERP.PCP.Lote.h"

class TOrdemDeProducao : public TClasseBase
{
public:
    TOrdemDeProducao() = default;

    [[nodiscard]] int32_t Codigo() const { return FCodigo; }
    [[nodiscard]] const QString& Descricao() const { return FDescricao; }
    [[nodiscard]] TDateTime PrevisaoInicio() const { return FPrevisaoInicio; }
    [[nodiscard]] TDateTime PrevisaoFinal() const { return FPrevisaoFinal; }
    [[nodiscard]] TDateTime DataInicio() const { return FDataInicio; }
    [[nodiscard]] int32_t Turno() const { return FTurno; }
    [[nodiscard]] TLote* Lote() const { return FLote.Get(); }
    void SetCodigo(int32_t Value);
    void SetDescricao(const QString& Value);
    void SetPrevisaoInicio(TDateTime Value);
    void SetPrevisaoFinal(TDateTime Value);
    void SetDataInicio(TDateTime Value);
    void SetTurno(int32_t Value);

    void Assign(TClasseBase* AObj) const override;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TOrdemDeProducao"); }
    // Only the code when there is no description.
    [[nodiscard]] QString ToString() const override;
    [[nodiscard]] static const TPropertyTable& TabelaDePropriedades();
    [[nodiscard]] const TPropertyTable& Properties() const override { return TabelaDePropriedades(); }

private:
    int32_t FCodigo = 0;
    // Left empty by default, unlike the INDEFINIDO placeholders elsewhere, so a new order's
    // ToString is just "0".
    QString FDescricao;
    TDateTime FPrevisaoInicio = 0;
    TDateTime FPrevisaoFinal = 0;
    TDateTime FDataInicio = 0;
    // The shift defaults to -1, where the other integers default to 0.
    int32_t FTurno = -1;
    TSubObjeto<TLote> FLote;
};
