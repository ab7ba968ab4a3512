#pragma once

#include "UPai.h"

#include <functional>

// Home screen after sign-in: leads to cycle registration and to the cycle filters.
class TFHome : public TFPai
{
    Q_OBJECT
    // TabControl1: 0 = tabPrincipal, 1 = tabCiclos.
    Q_PROPERTY(int TabControl1 READ TabControl1 NOTIFY TabControl1Changed)
    Q_PROPERTY(bool TabControl1Animado READ TabControl1Animado NOTIFY TabControl1Changed)

public:
    enum TAba
    {
        tabPrincipal = 0,
        tabCiclos = 1,
    };

    // The registration and filter screens, built in other modules, install what their buttons do.
    struct TAcoes
    {
        std::function<void(TFHome&)> CriarNovoCiclo;
        std::function<void(TFHome&)> AcessarCiclo;
    };
    static void RegistrarAcoes(TAcoes acoes);

    explicit TFHome(TFPaiPrincipal& Principal);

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
    static void FuncaoIndisponivel();

    int FTab = tabPrincipal;
    bool FTabAnimado = false;
};
