/*
 * Main form core: keeps live screens in FLayoutContainer, shows one at a time by toggling each
 * screen's LayoutPrincipalVisivel, and parks closed screens in FDescartados until deleteLater
 * runs. Opening runs creation once, then parameters, activation, origin, position restore, pending
 * events and FormShow, in that order. It also owns a counted wait overlay, the drawer state,
 * back-key routing and the keyboard shift of the open screen's viewport.
 */
#include "UPaiPrincipal.h"

#include "ClassCaixasDeDialogos.h"
#include "SenhaAcessivel.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>

TFPaiPrincipal::TFPaiPrincipal(QObject* parent) : QObject(parent)
{
    // Called from the constructor, so this class's own FormCreate runs whatever class derives from
    // it.
    FormCreate();
}

void TFPaiPrincipal::SetHospedeiroViews(IHospedeiroViews* hospedeiro)
{
    FHospedeiro = hospedeiro;
    if (hospedeiro)
        InstalarSenhaAcessivel();
}

TFPaiPrincipal::~TFPaiPrincipal()
{
    // Screens are destroyed before the modules the derived main form owns go away.
    DestruirForms();
}

void TFPaiPrincipal::DestruirForms()
{
    // Both lists are copied and cleared before deleting, so no screen is found in them while being
    // destroyed; a screen already deleted leaves a null QPointer, and deleting null does nothing.
    const auto forms = FLayoutContainer + FDescartados;
    FLayoutContainer.clear();
    FDescartados.clear();
    FFormAberto = nullptr;
    for (const auto& f : forms)
        delete f.data();
}

void TFPaiPrincipal::FormCreate()
{
    FCaption = QGuiApplication::applicationDisplayName();
    FContadorAguarde = 0;
    MostrarMenuPrincipal();
}

void TFPaiPrincipal::SetCaption(const QString& c)
{
    FCaption = c;
    emit CaptionChanged();
}

void TFPaiPrincipal::ProcessarEventos()
{
    // Bounded to 20 ms so the overlay or a screen change can paint without stalling the caller
    // long.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

QList<TFPai*> TFPaiPrincipal::Forms() const
{
    QList<TFPai*> r;
    for (const auto& f : FLayoutContainer)
        if (f)
            r.append(f.data());
    return r;
}

void TFPaiPrincipal::SetFormAberto(TFPai* f)
{
    if (FFormAberto == f)
        return;
    FFormAberto = f;
    emit FormAbertoChanged();
}

TFPai* TFPaiPrincipal::MostrarFormGenerico(const TReferenciaForm& Reference, TFPai* FormOrigem,
                                           const TVariantArray* Parametros, bool DestruirOutrosForms)
{
    AbrirAguarde();
    // The guard closes the wait box on every exit, including the early return and an exception
    // rethrown from FormCreate.
    struct Fechar
    {
        TFPaiPrincipal* p;
        ~Fechar() { p->FecharAguarde(); }
    } fechar{this};

    TFPai* form = Reference.Atual();
    // A screen closed for destruction waits for deletion outside the container; it is never shown again.
    if (!form || !FLayoutContainer.contains(form)) {
        form = Reference.Criar(FServicos);
        FLayoutContainer.append(form);
        if (FHospedeiro)
            FHospedeiro->CriarView(form);
        try {
            form->FormCreate();
        } catch (...) {
            // A screen whose creation failed is not kept: its reference empties and the next call
            // builds it afresh instead of showing a half-made one.
            FLayoutContainer.removeAll(form);
            if (FHospedeiro)
                FHospedeiro->RemoverView(form);
            delete form;
            throw;
        }
    }
    // Parameters are applied before activation, so FormActivate sees them even on a reused screen.
    if (Parametros)
        form->ProcessarParametros(*Parametros);
    ExibirLayout(form, DestruirOutrosForms);
    form->SetFormOrigem(FormOrigem);
    // An activation that went on to another screen (the login without profiles opens the editor)
    // leaves that screen in front.
    if (!form->LayoutPrincipalVisivel())
        return form;
    SetFormAberto(form);
    RestorePosition();
    ProcessarEventos();
    form->FormShow();
    return form;
}

void TFPaiPrincipal::ExibirLayout(TFPai* Form, bool DestruirOutrosForms)
{
    // The loop walks a copy, newest first, because FecharForm removes entries from
    // FLayoutContainer while it runs.
    const auto layouts = FLayoutContainer;
    for (auto i = layouts.size() - 1; i >= 0; --i) {
        TFPai* f = layouts.at(i);
        if (!f)
            continue;
        const bool este = f == Form;
        f->SetLayoutPrincipalVisivel(este);
        if (!este && DestruirOutrosForms)
            FecharForm(f, true);
    }
    Form->FormActivate();
    FecharNavigationDrawer();
}

void TFPaiPrincipal::FecharForm(TFPai* Form, bool DestroiForm)
{
    if (!Form || !FLayoutContainer.contains(Form))
        return;
    // The origin is read before it is cleared on the form, so it can be shown again afterwards.
    TFPai* origem = Form->FormOrigem();
    SetFormAberto(nullptr);
    if (DestroiForm) {
        Form->SetFormOrigem(nullptr);
        FLayoutContainer.removeAll(Form);
        Form->SetLayoutPrincipalVisivel(false);
        Form->FormClose();
        if (FHospedeiro)
            FHospedeiro->RemoverView(Form);
        // Kept in FDescartados so DestruirForms still deletes it if the main form goes away before
        // deleteLater runs.
        FDescartados.append(Form);
        Form->deleteLater();
    } else {
        Form->SetLayoutPrincipalVisivel(false);
    }
    // An origin no longer in the container is not shown, leaving no screen open.
    if (origem && FLayoutContainer.contains(origem)) {
        SetFormAberto(origem);
        ExibirLayout(origem, false);
    }
}

void TFPaiPrincipal::DescartarForm(TFPai* Form)
{
    // The open screen is refused here; only FecharForm takes it down, since that also brings back
    // its origin.
    if (!Form || !FLayoutContainer.contains(Form) || Form == FFormAberto)
        return;
    FLayoutContainer.removeAll(Form);
    Form->SetFormOrigem(nullptr);
    Form->SetLayoutPrincipalVisivel(false);
    Form->FormClose();
    if (FHospedeiro)
        FHospedeiro->RemoverView(Form);
    FDescartados.append(Form);
    Form->deleteLater();
}

void TFPaiPrincipal::AbrirAguarde()
{
    AbrirAguarde(QString(), QString());
}

void TFPaiPrincipal::AbrirAguarde(const QString& titulo, const QString& texto)
{
    AtualizarAguarde(titulo, texto);
    FRectAguardeVisivel = true;
    // Opens nest: after two AbrirAguarde calls the overlay stays until the second FecharAguarde
    // brings the count to 0.
    ++FContadorAguarde;
    emit AguardeChanged();
    ProcessarEventos();
}

void TFPaiPrincipal::AtualizarAguarde(const QString& titulo, const QString& texto)
{
    FTituloAguarde = titulo;
    FTextoAguarde = texto.isEmpty() ? QStringLiteral("Aguarde") : texto;
    emit AguardeChanged();
}

void TFPaiPrincipal::FecharAguarde()
{
    --FContadorAguarde;
    // Clamped at 0 so an extra close cannot make the next open need two closes.
    if (FContadorAguarde <= 0) {
        FContadorAguarde = 0;
        FRectAguardeVisivel = false;
    }
    emit AguardeChanged();
}

void TFPaiPrincipal::ConfigurarSessaoNavigationDrawer(const QString& nomeUsuario, const QString& empresa)
{
    FNomeUsuarioMenu = nomeUsuario;
    FEmpresaMenu = empresa == QLatin1String("INDEFINIDA") ? QString() : empresa;
    emit DrawerChanged();
}

void TFPaiPrincipal::HabilitarNevigationDrawer()
{
    FDrawerHabilitado = true;
    emit DrawerChanged();
}

void TFPaiPrincipal::DesabilitarNavigationDrawer()
{
    FDrawerHabilitado = false;
    FDrawerAberto = false;
    emit DrawerChanged();
}

void TFPaiPrincipal::AbrirNavigationDrawer()
{
    // The drawer stays shut while disabled or while the wait overlay covers the screen.
    if (!FDrawerHabilitado || FRectAguardeVisivel)
        return;
    FDrawerAberto = true;
    emit DrawerChanged();
}

void TFPaiPrincipal::FecharNavigationDrawer()
{
    FDrawerAberto = false;
    // Closing also resets to the main menu, so the next opening starts there.
    FMenuPrincipal = true;
    emit DrawerChanged();
}

void TFPaiPrincipal::MostrarMenuPrincipal()
{
    FMenuPrincipal = true;
    emit DrawerChanged();
}

void TFPaiPrincipal::MostrarMenuSistema()
{
    FMenuPrincipal = false;
    emit DrawerChanged();
}

void TFPaiPrincipal::BtnMaisMenuClick()
{
    if (FMenuPrincipal)
        MostrarMenuSistema();
    else
        MostrarMenuPrincipal();
}

TOrientacaoDaTela TFPaiPrincipal::GetOrientacaoDaTela() const
{
    return FLargura > FAltura ? TOrientacaoDaTela::ortPaisagem : TOrientacaoDaTela::ortRetrato;
}

void TFPaiPrincipal::LayoutContainerResized(qreal largura, qreal altura)
{
    FLargura = largura;
    FAltura = altura;
    if (TFPai* f = FFormAberto)
        TGuardaEventos::Executar([&] { f->EventoAlteracaoOrientacaoDaTela(GetOrientacaoDaTela()); });
}

bool TFPaiPrincipal::FormKeyUp(int qtKey)
{
    // Back and Escape both map to the hardware back code; any other key, or back while the
    // keyboard is up, returns false so normal handling goes on.
    const int key = (qtKey == Qt::Key_Back || qtKey == Qt::Key_Escape) ? vkHardwareBack : qtKey;
    if (key != vkHardwareBack || FTecladoAtivo)
        return false;
    // The overlay takes every input while an operation runs, the back key included.
    if (FRectAguardeVisivel)
        return true;
    if (FDrawerAberto) {
        FecharNavigationDrawer();
        return true;
    }
    if (TFPai* f = FFormAberto)
        TGuardaEventos::Executar([f] { f->HardwareBackButtonTap(); });
    return true;
}

void TFPaiPrincipal::TecladoMostrado(const QRectF& retanguloTeclado, qreal alturaTela)
{
    FTecladoAtivo = true;
    QRectF kb = retanguloTeclado;
    // The band reaches half the screen above the keyboard's bottom edge: with a 1000-high screen
    // and a keyboard ending at 1000, it spans 500 to 1000.
    kb.setTop(kb.bottom() - alturaTela / 2);
    FKBBounds = kb;
    VerificarFoco();
}

void TFPaiPrincipal::TecladoEscondido()
{
    FTecladoAtivo = false;
    FKBBounds = QRectF();
    FNeedOffset = false;
    RestorePosition();
}

void TFPaiPrincipal::FocoAlterado(const QRectF& retanguloControle)
{
    FTemFoco = true;
    FFocoControle = retanguloControle;
    VerificarFoco();
}

void TFPaiPrincipal::FocoPerdido()
{
    FTemFoco = false;
    VerificarFoco();
}

void TFPaiPrincipal::VerificarFoco()
{
    TFPai* f = FFormAberto;
    if (!f)
        return;
    FNeedOffset = false;
    if (FTemFoco && FTecladoAtivo) {
        const QRectF controle = FFocoControle.translated(0, f->PosicaoViewport());
        if (controle.intersects(FKBBounds) && FKBBounds.top() < controle.bottom()) {
            FNeedOffset = true;
            FLayoutContainerPreenche = false;
            emit LayoutContainerChanged();
            // With FAltura 1000 and band top 500 the minimum content height is 1500; a control
            // ending at 700 is shifted by 200.
            const qreal minimo = FKBBounds.top() > 0 ? 2 * FAltura - FKBBounds.top() : 0;
            f->SetPosicaoViewport(controle.bottom() - FKBBounds.top(), minimo);
        }
    }
    // Lost focus, a hidden keyboard or a control clear of the band all return the viewport to 0.
    if (!FNeedOffset)
        RestorePosition();
}

void TFPaiPrincipal::RestorePosition()
{
    TFPai* f = FFormAberto;
    if (!f)
        return;
    f->SetPosicaoViewport(0, 0);
    if (!FLayoutContainerPreenche) {
        FLayoutContainerPreenche = true;
        emit LayoutContainerChanged();
    }
}
