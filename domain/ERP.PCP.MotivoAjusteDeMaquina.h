/*
 * Declares TMotivoAjusteDeMaquina, a TMotivo that also records a TTipoInterrupcao kind and whether
 * the interruption was planned. Its two setters are inline and, unlike the out-of-line setters
 * elsewhere, call no Notify.
 */
#pragma once

#include "ERP.ClasseBase.h"
#include "ERP.Motivo.h"
#include "ERP.PCP.MotivoInterrupcao.h"

class TMotivoAjusteDeMaquina : public TMotivo
{
public:
    TMotivoAjusteDeMaquina() = default;

    [[nodiscard]] TTipoInterrupcao TipoInterrupcao() const { return FTipoInterrupcao; }
    [[nodiscard]] bool InterrupcaoPrevista() const { return FInterrupcaoPrevista; }
    void SetTipoInterrupcao(TTipoInterrupcao Value) { FTipoInterrupcao = Value; }
    void SetInterrupcaoPrevista(bool Value) { FInterrupcaoPrevista = Value; }

    void Assign(TClasseBase* AObj) const override;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TMotivoAjusteDeMaquina"); }
    [[nodiscard]] static const TPropertyTable& TabelaDePropriedades();
    [[nodiscard]] const TPropertyTable& Properties() const override { return TabelaDePropriedades(); }

private:
    /* Both start unset: tiIndefinido and false. */
    TTipoInterrupcao FTipoInterrupcao = tiIndefinido;
    bool FInterrupcaoPrevista = false;
};
