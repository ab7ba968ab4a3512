/*
 * Declares TLote, a batch with a code, a description, a reference, a creation date, planned and
 * actual start and end dates, a closing date, a period kind and notes. Every setter is defined out
 * of line and notifies, and Assign copies every field.
 */
#pragma once

#include "ERP.ClasseBase.h"

/* tpIndefinido is the only value declared, and it is also the default of FTipoPeriodo. */
enum TTipoPeriodo
{
    tpIndefinido,
};

class TLote : public TClasseBase
{
public:
    TLote() = default;

    [[nodiscard]] int32_t Codigo() const { return FCodigo; }
    [[nodiscard]] const QString& Descricao() const { return FDescricao; }
    [[nodiscard]] const QString& Referencia() const { return FReferencia; }
    [[nodiscard]] TDateTime DataCriacao() const { return FDataCriacao; }
    [[nodiscard]] TDateTime PrevisaoInicio() const { return FPrevisaoInicio; }
    [[nodiscard]] TDateTime PrevisaoFinal() const { return FPrevisaoFinal; }
    [[nodiscard]] TDateTime DataInicio() const { return FDataInicio; }
    [[nodiscard]] TDateTime DataFinal() const { return FDataFinal; }
    [[nodiscard]] TDateTime Fechamento() const { return FFechamento; }
    [[nodiscard]] TTipoPeriodo TipoPeriodo() const { return FTipoPeriodo; }
    [[nodiscard]] const QString& Observacoes() const { return FObservacoes; }
    void SetCodigo(int32_t Value);
    void SetDescricao(const QString& Value);
    void SetReferencia(const QString& Value);
    void SetDataCriacao(TDateTime Value);
    void SetPrevisaoInicio(TDateTime Value);
    void SetPrevisaoFinal(TDateTime Value);
    void SetDataInicio(TDateTime Value);
    void SetDataFinal(TDateTime Value);
    void SetFechamento(TDateTime Value);
    void SetTipoPeriodo(TTipoPeriodo Value);
    void SetObservacoes(const QString& Value);

    void Assign(TClasseBase* AObj) const override;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TLote"); }
    /* Shows the code with the reference, not the description, so a new batch is shown with code 0
       and INDEF. */
    [[nodiscard]] QString ToString() const override { return TextoCodigoDescricao(FCodigo, FReferencia); }
    [[nodiscard]] static const TPropertyTable& TabelaDePropriedades();
    [[nodiscard]] const TPropertyTable& Properties() const override { return TabelaDePropriedades(); }

private:
    int32_t FCodigo = 0;
    QString FDescricao = QStringLiteral("INDEFINIDO");
    /* Reference and description have separate placeholders, INDEF and INDEFINIDO. */
    QString FReferencia = QStringLiteral("INDEF");
    TDateTime FDataCriacao = 0;
    TDateTime FPrevisaoInicio = 0;
    TDateTime FPrevisaoFinal = 0;
    TDateTime FDataInicio = 0;
    TDateTime FDataFinal = 0;
    TDateTime FFechamento = 0;
    TTipoPeriodo FTipoPeriodo = tpIndefinido;
    QString FObservacoes;
};
