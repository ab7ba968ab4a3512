/*
 * Declares the connection-profile list screen's view model. It is a toolbar screen whose list,
 * layout, title label and buttons are exposed to QML as constant properties. The view calls its
 * Q_INVOKABLE handlers, passing a profile's code for the item and delete actions.
 */
#pragma once

#include "ControlModels.h"
#include "ListModels.h"
#include "UPaiToolBar.h"

// Only a forward declaration is needed here because DM returns a reference.
class TDMPerfilAcesso;

// The list of connection profiles: tap to edit, floating button to add, delete button per item.
class TFListaPerfis : public TFPaiToolBar
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are created by the main form")
    Q_PROPERTY(TListBoxModel* LbxPerfis MEMBER LbxPerfis CONSTANT)
    Q_PROPERTY(TControlModel* LayListBoxPerfisVazio MEMBER LayListBoxPerfisVazio CONSTANT)
    Q_PROPERTY(TLabelModel* LblTituloToolbar MEMBER LblTituloToolbar CONSTANT)
    Q_PROPERTY(TButtonModel* BtnVoltar MEMBER BtnVoltar CONSTANT)
    Q_PROPERTY(TButtonModel* BtnFlutuante MEMBER BtnFlutuante CONSTANT)

public:
    explicit TFListaPerfis(TServicos& Servicos);

    [[nodiscard]] QString NomeView() const override { return QStringLiteral("UListaPerfis"); }
    void FormCreate() override;
    void FormActivate() override;
    void HardwareBackButtonTap() override;

    void Carregar();
    // Delete button of the item carrying this profile code.
    Q_INVOKABLE void EventoApagarItemPerfil(int Codigo);
    // Called with the tapped item's profile code, in the same way as the delete handler.
    Q_INVOKABLE void LbxPerfisItemClick(int Codigo);
    Q_INVOKABLE void BtnFlutuanteClick();
    Q_INVOKABLE void BtnVoltarClick();

    TListBoxModel* LbxPerfis;
    TControlModel* LayListBoxPerfisVazio;
    TLabelModel* LblTituloToolbar;
    TButtonModel* BtnVoltar;
    TButtonModel* BtnFlutuante;

private:
    void PreencherListBoxPerfis();
    [[nodiscard]] TDMPerfilAcesso& DM() const;
};
