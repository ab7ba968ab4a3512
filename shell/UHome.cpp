/*
 * Home screen presenter: its two cycle buttons run actions that other modules put into one shared
 * TAcoes, or show an "unavailable" notice when an action is empty. Tab switches reach the view
 * through TabControl1Changed, and each activation discards the screens opened on the previous
 * visit.
 */
#include "UHome.h"

#include "ClassCaixasDeDialogos.h"
#include "UPaiPrincipal.h"

namespace {

TFHome::TAcoes& Acoes()
{
    // One function-local static shared by every TFHome; RegistrarAcoes replaces it whole, so a
    // later registration drops both earlier actions.
    static TFHome::TAcoes acoes;
    return acoes;
}

} // namespace

void TFHome::RegistrarAcoes(TAcoes acoes)
{
    Acoes() = std::move(acoes);
}

TFHome::TFHome(TFPaiPrincipal& Principal) : TFPai(Principal) {}

void TFHome::FormCreate()
{
    TFPai::FormCreate();
    MudarAba(tabCiclos, false);
}

void TFHome::FormActivate()
{
    // Each visit creates the registration, filter and cycle screens afresh; the old hidden ones are freed.
    for (QPointer<TFPai>* ref : {&FCad_CicloProdutivo, &FormFiltrosCicloProdutivo, &FCicloProdutivo}) {
        if (TFPai* f = ref->data())
            Principal().DescartarForm(f);
        *ref = nullptr;
    }
}

void TFHome::FuncaoIndisponivel()
{
    TCaixasDeDialogo::Informacao(
        QStringLiteral("Esta função estará disponível em uma próxima versão do aplicativo."), nullptr);
}

void TFHome::sbtnCriarNovoClick()
{
    Evento([this] {
        if (Acoes().CriarNovoCiclo)
            Acoes().CriarNovoCiclo(*this);
        else
            FuncaoIndisponivel();
    });
}

void TFHome::sbtnAbrirExistenteClick()
{
    Evento([this] {
        if (Acoes().AcessarCiclo)
            Acoes().AcessarCiclo(*this);
        else
            FuncaoIndisponivel();
    });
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

// The signal fires even for the same tab, so the animation flag is republished.
void TFHome::MudarAba(TAba aba, bool animado)
{
    FTab = aba;
    FTabAnimado = animado;
    emit TabControl1Changed();
}
