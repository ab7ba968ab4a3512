/*
 * Entity with a code, three TDateTime values (Data, Inicio, Fim), an Observacao text, and lazily
 * created TOrdemDeProducao and TCentroDeTrabalho sub-objects. Setters only store, so nothing
 * observing it hears of a change. Assign and the property table are in the .cpp.
 */
#pragma once

#include "ERP.ClasseBase.h"
#include "ERP.PCP.OrdemDeProducao.h"
#include "ERP.PCP.CentroDeTrabalho.h"

class TApontamento : public TClasseBase
{
public:
    TApontamento() = default;

    [[nodiscard]] int32_t Codigo() const { return FCodigo; }
    [[nodiscard]] TDateTime Data() const { return FData; }
    [[nodiscard]] const QString& Observacao() const { return FObservacao; }
    [[nodiscard]] TDateTime Inicio() const { return FInicio; }
    [[nodiscard]] TDateTime Fim() const { return FFim; }
    /* Both getters create their sub-object on the first call, after which Assign copies it. */
    [[nodiscard]] TOrdemDeProducao* OrdemDeProducao() const { return FOrdemDeProducao.Get(); }
    [[nodiscard]] TCentroDeTrabalho* Setor() const { return FSetor.Get(); }
    void SetCodigo(int32_t Value) { FCodigo = Value; }
    void SetData(TDateTime Value) { FData = Value; }
    void SetObservacao(const QString& Value) { FObservacao = Value; }
    void SetInicio(TDateTime Value) { FInicio = Value; }
    void SetFim(TDateTime Value) { FFim = Value; }

    void Assign(TClasseBase* AObj) const override;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TApontamento"); }
    [[nodiscard]] static const TPropertyTable& TabelaDePropriedades();
    [[nodiscard]] const TPropertyTable& Properties() const override { return TabelaDePropriedades(); }

private:
    int32_t FCodigo = 0;
    /* Data starts at 0, unlike Inicio and Fim below, which start at -1. */
    TDateTime FData = 0;
    QString FObservacao;
    TDateTime FInicio = -1;
    TDateTime FFim = -1;
    TSubObjeto<TOrdemDeProducao> FOrdemDeProducao;
    TSubObjeto<TCentroDeTrabalho> FSetor;
};
