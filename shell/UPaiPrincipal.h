#pragma once

#include "UPai.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

// Creates and removes the views of screens; the app gives a QML one, headless tests none.
class IHospedeiroViews
{
public:
    virtual ~IHospedeiroViews() = default;
    virtual void CriarView(TFPai* Form) = 0;
    virtual void RemoverView(TFPai* Form) = 0;
};

// The one window: navigation between screens, the counted wait overlay, the drawer,
// the hardware back key and the keyboard shift.
class TFPaiPrincipal : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main form is created by the program")
    Q_PROPERTY(QString Caption READ Caption NOTIFY CaptionChanged)
    Q_PROPERTY(TFPai* FormAberto READ FormAberto NOTIFY FormAbertoChanged)
    // Wait overlay: RectAguarde, LblTituloaguarde, LblTextoAguarde, AniIndicatorAguarde.
    Q_PROPERTY(bool RectAguardeVisivel READ RectAguardeVisivel NOTIFY AguardeChanged)
    Q_PROPERTY(QString LblTituloaguarde READ LblTituloaguarde NOTIFY AguardeChanged)
    Q_PROPERTY(bool LblTituloaguardeVisivel READ LblTituloaguardeVisivel NOTIFY AguardeChanged)
    Q_PROPERTY(QString LblTextoAguarde READ LblTextoAguarde NOTIFY AguardeChanged)
    Q_PROPERTY(int ContadorAguarde READ ContadorAguarde NOTIFY AguardeChanged)
    // Drawer (MultiView) and its header.
    Q_PROPERTY(bool MultiViewHabilitado READ MultiViewHabilitado NOTIFY DrawerChanged)
    Q_PROPERTY(int MultiViewLargura READ MultiViewLargura NOTIFY DrawerChanged)
    Q_PROPERTY(int MultiViewAreaToque READ MultiViewAreaToque NOTIFY DrawerChanged)
    Q_PROPERTY(bool MultiViewAberto READ MultiViewAberto NOTIFY DrawerChanged)
    Q_PROPERTY(QString LblNomeUsuarioMenu READ LblNomeUsuarioMenu NOTIFY DrawerChanged)
    Q_PROPERTY(QString LblEmpresaMenu READ LblEmpresaMenu NOTIFY DrawerChanged)
    Q_PROPERTY(bool VsbMenuPrincipalVisivel READ VsbMenuPrincipalVisivel NOTIFY DrawerChanged)
    Q_PROPERTY(int BtnMaisMenuRotacao READ BtnMaisMenuRotacao NOTIFY DrawerChanged)
    Q_PROPERTY(bool LayoutContainerPreenche READ LayoutContainerPreenche NOTIFY LayoutContainerChanged)

public:
    static constexpr int vkHardwareBack = 137;

    explicit TFPaiPrincipal(QObject* parent = nullptr);
    ~TFPaiPrincipal() override;

    // Also puts the password fields' accessible interface in front of Qt Quick's, which the engine
    // installs only when it first loads QtQuick (before the host exists).
    void SetHospedeiroViews(IHospedeiroViews* hospedeiro);

    // The services object every screen of this main form receives; the composition root fills it.
    [[nodiscard]] TServicos& Servicos() { return FServicos; }

    // Shows a screen, creating it into Reference when Reference is null. Reference may also be a
    // QPointer to a base class (MostrarForm<TFX>(FReferenciaGenerica, ...)).
    template <class T>
    T* MostrarForm(QPointer<T>& Reference, TFPai* FormOrigem, bool DestruirOutrosForms = false)
    {
        return static_cast<T*>(MostrarFormGenerico(Fabrica<T>(Reference), FormOrigem, nullptr, DestruirOutrosForms));
    }
    template <class T>
    T* MostrarForm(QPointer<T>& Reference, TFPai* FormOrigem, const TVariantArray& Parametros,
                   bool DestruirOutrosForms = false)
    {
        return static_cast<T*>(
            MostrarFormGenerico(Fabrica<T>(Reference), FormOrigem, &Parametros, DestruirOutrosForms));
    }
    template <class T, class R>
        requires(!std::is_same_v<T, R> && std::is_base_of_v<R, T>)
    T* MostrarForm(QPointer<R>& Reference, TFPai* FormOrigem, bool DestruirOutrosForms = false)
    {
        return qobject_cast<T*>(MostrarFormGenerico(Fabrica<T>(Reference), FormOrigem, nullptr, DestruirOutrosForms));
    }
    template <class T, class R>
        requires(!std::is_same_v<T, R> && std::is_base_of_v<R, T>)
    T* MostrarForm(QPointer<R>& Reference, TFPai* FormOrigem, const TVariantArray& Parametros,
                   bool DestruirOutrosForms = false)
    {
        return qobject_cast<T*>(
            MostrarFormGenerico(Fabrica<T>(Reference), FormOrigem, &Parametros, DestruirOutrosForms));
    }

    // The reference holding the single instance of a screen class (null when it does not exist).
    template <class T>
    QPointer<TFPai>& Referencia()
    {
        return FReferencias[std::type_index(typeid(T))];
    }
    template <class T>
    [[nodiscard]] T* Instancia()
    {
        return qobject_cast<T*>(Referencia<T>().data());
    }

    // Closes and frees a hidden screen that nobody refers to any more, leaving navigation as it is.
    void DescartarForm(TFPai* Form);

    // Creation of a screen for MostrarFormGenerico: the current instance, or a new one stored in its reference.
    struct TReferenciaForm
    {
        std::function<TFPai*()> Atual;
        std::function<TFPai*(TServicos&)> Criar;
    };
    TFPai* MostrarFormGenerico(const TReferenciaForm& Reference, TFPai* FormOrigem,
                               const TVariantArray* Parametros, bool DestruirOutrosForms);

    void FecharForm(TFPai* Form, bool DestroiForm);

    void AbrirAguarde();
    void AbrirAguarde(const QString& titulo, const QString& texto);
    void AtualizarAguarde(const QString& titulo, const QString& texto);
    void FecharAguarde();

    void ConfigurarSessaoNavigationDrawer(const QString& nomeUsuario, const QString& empresa);
    void HabilitarNevigationDrawer();
    void DesabilitarNavigationDrawer();
    Q_INVOKABLE void AbrirNavigationDrawer();
    Q_INVOKABLE void FecharNavigationDrawer();
    void MostrarMenuPrincipal();
    void MostrarMenuSistema();
    [[nodiscard]] bool NavigationDrawerHabilitado() const { return false; }

    [[nodiscard]] TOrientacaoDaTela GetOrientacaoDaTela() const;
    void RestorePosition();

    [[nodiscard]] TFPai* FormAberto() const { return FFormAberto; }
    [[nodiscard]] QList<TFPai*> Forms() const;

    // Events forwarded by the window.
    Q_INVOKABLE bool FormKeyUp(int qtKey);
    Q_INVOKABLE void BtnMaisMenuClick();
    Q_INVOKABLE void LayoutContainerResized(qreal largura, qreal altura);
    Q_INVOKABLE void TecladoMostrado(const QRectF& retanguloTeclado, qreal alturaTela);
    Q_INVOKABLE void TecladoEscondido();
    // The focused control's rectangle in the content of the shown screen (viewport offset included).
    Q_INVOKABLE void FocoAlterado(const QRectF& retanguloControle);
    Q_INVOKABLE void FocoPerdido();

    // Drawer items; the main form gives them their destinations.
    Q_INVOKABLE virtual void ItemMenuHomeClick() {}
    Q_INVOKABLE virtual void itemMenuNumericoClick() {}
    Q_INVOKABLE virtual void itemMenuGraficoClick() {}
    Q_INVOKABLE virtual void itemMenuRelatoriosClick() {}
    Q_INVOKABLE virtual void itemMenuPerfisAcessoClick() {}
    Q_INVOKABLE virtual void lbiSairClick() {}

    [[nodiscard]] QString Caption() const { return FCaption; }
    void SetCaption(const QString& c);
    [[nodiscard]] bool RectAguardeVisivel() const { return FRectAguardeVisivel; }
    [[nodiscard]] QString LblTituloaguarde() const { return FTituloAguarde; }
    [[nodiscard]] bool LblTituloaguardeVisivel() const { return !FTituloAguarde.isEmpty(); }
    [[nodiscard]] QString LblTextoAguarde() const { return FTextoAguarde; }
    [[nodiscard]] int ContadorAguarde() const { return FContadorAguarde; }
    [[nodiscard]] bool MultiViewHabilitado() const { return FDrawerHabilitado; }
    [[nodiscard]] int MultiViewLargura() const { return FDrawerHabilitado ? 300 : 0; }
    [[nodiscard]] int MultiViewAreaToque() const { return FDrawerHabilitado ? 50 : -10; }
    [[nodiscard]] bool MultiViewAberto() const { return FDrawerAberto; }
    [[nodiscard]] QString LblNomeUsuarioMenu() const { return FNomeUsuarioMenu; }
    [[nodiscard]] QString LblEmpresaMenu() const { return FEmpresaMenu; }
    [[nodiscard]] bool VsbMenuPrincipalVisivel() const { return FMenuPrincipal; }
    [[nodiscard]] int BtnMaisMenuRotacao() const { return FMenuPrincipal ? 0 : 180; }
    [[nodiscard]] bool LayoutContainerPreenche() const { return FLayoutContainerPreenche; }
    [[nodiscard]] bool TecladoAtivo() const { return FTecladoAtivo; }
    [[nodiscard]] QRectF KBBounds() const { return FKBBounds; }

signals:
    void CaptionChanged();
    void FormAbertoChanged();
    void AguardeChanged();
    void DrawerChanged();
    void LayoutContainerChanged();
    // Asks the window to close (ends the program).
    void FecharSolicitado();

protected:
    // Frees every screen (the derived main form calls it before its modules go away).
    void DestruirForms();
    // Lets the window paint and pending events run (the overlay must show before a long step).
    virtual void ProcessarEventos();

private:
    template <class T, class R>
    static TReferenciaForm Fabrica(QPointer<R>& Reference)
    {
        return {[&Reference]() -> TFPai* { return Reference.data(); },
                [&Reference](TServicos& s) -> TFPai* {
                    auto* f = new T(s);
                    Reference = f;
                    return f;
                }};
    }
    void FormCreate();
    void ExibirLayout(TFPai* Form, bool DestruirOutrosForms);
    void SetFormAberto(TFPai* f);
    void VerificarFoco();

    TServicos FServicos{*this};
    QString FCaption;
    std::unordered_map<std::type_index, QPointer<TFPai>> FReferencias;
    QList<QPointer<TFPai>> FLayoutContainer;
    QList<QPointer<TFPai>> FDescartados;
    QPointer<TFPai> FFormAberto;
    IHospedeiroViews* FHospedeiro = nullptr;
    int FContadorAguarde = 0;
    bool FRectAguardeVisivel = false;
    QString FTituloAguarde;
    QString FTextoAguarde = QStringLiteral("Aguarde");
    bool FDrawerHabilitado = true;
    bool FDrawerAberto = false;
    QString FNomeUsuarioMenu;
    QString FEmpresaMenu;
    bool FMenuPrincipal = true;
    QRectF FKBBounds;
    bool FNeedOffset = false;
    bool FTecladoAtivo = false;
    QRectF FFocoControle;
    bool FTemFoco = false;
    bool FLayoutContainerPreenche = true;
    qreal FLargura = 0;
    qreal FAltura = 0;
};
