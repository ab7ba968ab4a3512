/*
 * Entity with a code, a description, a referencia text, three Dif flags and three lazily created
 * sub-objects: TVariacaoDeItem, TCorDeItem and TAcabamentoDeItem. Getters read plain fields or
 * create a sub-object on demand. Setters only store and notify no observer. Assign and the
 * property table are defined in the .cpp.
 */
#pragma once

#include "ERP.ClasseBase.h"
#include "ERP.VariacaoDeItem.h"
#include "ERP.CorDeItem.h"
#include "ERP.AcabamentoDeItem.h"

class TItem : public TClasseBase
{
public:
    TItem() = default;

    [[nodiscard]] int32_t Codigo() const { return FCodigo; }
    [[nodiscard]] const QString& Descricao() const { return FDescricao; }
    [[nodiscard]] const QString& referencia() const { return Freferencia; }
    [[nodiscard]] bool DifVariacao() const { return FDifVariacao; }
    [[nodiscard]] bool DifCor() const { return FDifCor; }
    [[nodiscard]] bool DifAcabamento() const { return FDifAcabamento; }
    /* These three getters create their sub-object on the first call, so reading one also makes
       Assign copy it from then on. */
    [[nodiscard]] TVariacaoDeItem* Variacao() const { return FVariacao.Get(); }
    [[nodiscard]] TCorDeItem* Cor() const { return FCor.Get(); }
    [[nodiscard]] TAcabamentoDeItem* Acabamento() const { return FAcabamento.Get(); }
    void SetCodigo(int32_t Value) { FCodigo = Value; }
    void SetDescricao(const QString& Value) { FDescricao = Value; }
    void SetReferencia(const QString& Value) { Freferencia = Value; }
    void SetDifVariacao(bool Value) { FDifVariacao = Value; }
    void SetDifCor(bool Value) { FDifCor = Value; }
    void SetDifAcabamento(bool Value) { FDifAcabamento = Value; }

    void Assign(TClasseBase* AObj) const override;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TItem"); }
    [[nodiscard]] QString ToString() const override { return TextoCodigoDescricao(FCodigo, FDescricao); }
    [[nodiscard]] static const TPropertyTable& TabelaDePropriedades();
    [[nodiscard]] const TPropertyTable& Properties() const override { return TabelaDePropriedades(); }

private:
    int32_t FCodigo = 0;
    /* A new item shows as "[0] INDEFINIDO" through ToString. */
    QString FDescricao = QStringLiteral("INDEFINIDO");
    QString Freferencia;
    /* All three Dif flags start true. A mediator never writes them, because its IsWritable skips
       the Boolean kind. */
    bool FDifVariacao = true;
    bool FDifCor = true;
    bool FDifAcabamento = true;
    TSubObjeto<TVariacaoDeItem> FVariacao;
    TSubObjeto<TCorDeItem> FCor;
    TSubObjeto<TAcabamentoDeItem> FAcabamento;
};
