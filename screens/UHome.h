#pragma once

#include "UPai.h"

// Home screen after sign-in: leads to cycle registration and to the cycle filters.
class TFHome : public TFPai
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are created by the main form")
    // TabControl1: 0 = tabPrincipal, 1 = tabCiclos.
    Q_PROPERTY(int TabControl1 READ TabControl1 NOTIFY TabControl1Changed)
    Q_PROPERTY(bool TabControl1Animado READ TabControl1Animado NOTIFY TabControl1Changed)

public:
    enum TAba
    {
        tabPrincipal = 0,
        tabCiclos = 1,
    };

    explicit TFHome(TServicos& Servicos);

    [[nodiscard]] QString NomeView() const override { return QStringLiteral("UHome"); }
    void FormCreate() override;
    void FormActivate() override;

    Q_INVOKABLE void sbtnCriarNovoClick();
    Q_INVOKABLE void sbtnAbrirExistenteClick();
    Q_INVOKABLE void SpeedButton2Click();
    Q_INVOKABLE void SpeedButton1Click();
    Q_INVOKABLE void sbtnVoltarMenuPrincipalClick();

    [[nodiscard]] int TabControl1() const { return FTab; }
    [[nodiscard]] bool TabControl1Animado() const { return FTabAnimado; }

    // References of the screens Home opens; the cycle screen is opened through FCicloProdutivo with Home as origin.
    QPointer<TFPai> FCad_CicloProdutivo;
    QPointer<TFPai> FormFiltrosCicloProdutivo;
    QPointer<TFPai> FCicloProdutivo;

signals:
    void TabControl1Changed();

private:
    void MudarAba(TAba aba, bool animado);

    int FTab = tabPrincipal;
    bool FTabAnimado = false;
};
