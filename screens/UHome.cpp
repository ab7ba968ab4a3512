/*
 * Home page logic: switches between its two tabs and opens the registration and filter screens.
 * Each tab change stores the tab and the animation flag, then raises one signal. FormActivate
 * discards the screens that an earlier visit opened, so the next button press builds a new one.
 */
#include "UHome.h"

#include "UFCad_CicloProdutivo.h"
#include "UFFiltrosCicloProdutivo.h"
#include "UPaiPrincipal.h"

TFHome::TFHome(TServicos& Servicos) : TFPai(Servicos) {}

void TFHome::FormCreate()
{
    TFPai::FormCreate();
    // The page starts on the cycles tab, with no animation.
    MudarAba(tabCiclos, false);
}

void TFHome::FormActivate()
{
    // Each visit creates the registration, filter and cycle screens afresh; the old hidden ones are freed.
    for (QPointer<TFPai>* ref : {&FCad_CicloProdutivo, &FormFiltrosCicloProdutivo, &FCicloProdutivo}) {
        // Only a screen that still exists is discarded; the reference is cleared either way.
        if (TFPai* f = ref->data())
            Principal().DescartarForm(f);
        *ref = nullptr;
    }
}

void TFHome::sbtnCriarNovoClick()
{
    Evento([this] { Principal().MostrarForm<TFCad_CicloProdutivo>(FCad_CicloProdutivo, this); });
}

void TFHome::sbtnAbrirExistenteClick()
{
    Evento([this] { Principal().MostrarForm<TFFiltrosCicloProdutivo>(FormFiltrosCicloProdutivo, this); });
}

void TFHome::SpeedButton2Click()
{
    MudarAba(tabCiclos, false);
}

void TFHome::SpeedButton1Click() {}

void TFHome::sbtnVoltarMenuPrincipalClick()
{
    MudarAba(tabPrincipal, true);
}

void TFHome::MudarAba(TAba aba, bool animado)
{
    // Both values are read by the view on the single TabControl1Changed signal, so both must be
    // set before it is emitted.
    FTab = aba;
    FTabAnimado = animado;
    emit TabControl1Changed();
}
