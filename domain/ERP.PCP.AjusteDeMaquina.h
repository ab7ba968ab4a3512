/*
 * A TApontamento subtype with a Fluxo enum, a Previsto flag and lazily created SetorDeFluxoNormal,
 * Item and Motivo sub-objects. Its setters only store and notify no one.
 */
#pragma once

#include "ERP.ClasseBase.h"
#include "ERP.PCP.Apontamento.h"
#include "ERP.Item.h"
#include "ERP.PCP.MotivoAjusteDeMaquina.h"

/* The property table reads and writes this as an int, so an enumerator's position in this list is
   its stored value. */
enum TFluxDaPecaNoSetor
{
    tfNormal,
    tfAlternativo,
};

class TAjusteDeMaquina : public TApontamento
{
public:
    TAjusteDeMaquina() = default;

    [[nodiscard]] TFluxDaPecaNoSetor Fluxo() const { return FFluxo; }
    [[nodiscard]] bool Previsto() const { return FPrevisto; }
    /* Each sub-object getter creates its object on the first call, even through const access. From
       then on Assign copies it. */
    [[nodiscard]] TCentroDeTrabalho* SetorDeFluxoNormal() const { return FSetorDeFluxoNormal.Get(); }
    [[nodiscard]] TItem* Item() const { return FItem.Get(); }
    [[nodiscard]] TMotivoAjusteDeMaquina* Motivo() const { return FMotivo.Get(); }
    void SetFluxo(TFluxDaPecaNoSetor Value) { FFluxo = Value; }
    void SetPrevisto(bool Value) { FPrevisto = Value; }

    void Assign(TClasseBase* AObj) const override;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TAjusteDeMaquina"); }
    [[nodiscard]] static const TPropertyTable& TabelaDePropriedades();
    [[nodiscard]] const TPropertyTable& Properties() const override { return TabelaDePropriedades(); }

private:
    TFluxDaPecaNoSetor FFluxo = tfNormal;
    bool FPrevisto = true;
    TSubObjeto<TCentroDeTrabalho> FSetorDeFluxoNormal;
    TSubObjeto<TItem> FItem;
    TSubObjeto<TMotivoAjusteDeMaquina> FMotivo;
};
