/*
 * Declares the login screen's view model, a TFPai subclass. Its control models are exposed to QML
 * as constant properties, and the view calls its Q_INVOKABLE handlers. The lifecycle overrides
 * load the profiles on activation and drop them on create and close. The private helpers split
 * sign-in into finding the chosen profile, building the session and connecting.
 */
#pragma once

#include "ClassCredenciais.h"
#include "ClassPerfilConexao.h"
#include "ControlModels.h"
#include "ListModels.h"
#include "UDMPerfilAcesso.h"
#include "UPai.h"

// Login: pick a connection profile, type user and password, sign in; the first screen of the program.
class TFLogin : public TFPai
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are created by the main form")
    Q_PROPERTY(TComboBoxModel* CbxPerfisConexoes MEMBER CbxPerfisConexoes CONSTANT)
    Q_PROPERTY(TControlModel* LayPerfisConexoes MEMBER LayPerfisConexoes CONSTANT)
    Q_PROPERTY(TEditModel* EdtUsuario MEMBER EdtUsuario CONSTANT)
    Q_PROPERTY(TEditModel* EdtSenha MEMBER EdtSenha CONSTANT)
    Q_PROPERTY(TCheckBoxModel* ChbLembrarSenha MEMBER ChbLembrarSenha CONSTANT)
    Q_PROPERTY(TLabelModel* LblBtnEntrar MEMBER LblBtnEntrar CONSTANT)
    Q_PROPERTY(TLabelModel* LblGerenciarConexoes MEMBER LblGerenciarConexoes CONSTANT)
    Q_PROPERTY(TLabelModel* LblNomeAplicativo MEMBER LblNomeAplicativo CONSTANT)
    Q_PROPERTY(TLabelModel* LblVersaoAplicativo MEMBER LblVersaoAplicativo CONSTANT)
    Q_PROPERTY(TLabelModel* LblTelefoneInformacoes MEMBER LblTelefoneInformacoes CONSTANT)
    Q_PROPERTY(TControlModel* LayoutFlutuante MEMBER LayoutFlutuante CONSTANT)

public:
    // Shown on the phone label and dialed by that label's click; both read it through fromLatin1.
    static constexpr const char* TelefoneSuporte = "0800 000 4040";

    explicit TFLogin(TServicos& Servicos);
    ~TFLogin() override;

    [[nodiscard]] QString NomeView() const override { return QStringLiteral("ULogin"); }
    void FormCreate() override;
    void FormActivate() override;
    void FormClose() override;
    void HardwareBackButtonTap() override;

    // Enter (13) moves to the password; answers whether the key was consumed.
    Q_INVOKABLE bool EdtUsuarioKeyDown(int Key);
    Q_INVOKABLE void LblBtnEntrarClick();
    Q_INVOKABLE void LblGerenciarConexoesClick();
    Q_INVOKABLE void LblTelefoneInformacoesClick();

    // Created in the constructor and never reassigned, which the CONSTANT properties depend on.
    TComboBoxModel* CbxPerfisConexoes;
    TControlModel* LayPerfisConexoes;
    TEditModel* EdtUsuario;
    TEditModel* EdtSenha;
    TCheckBoxModel* ChbLembrarSenha;
    TLabelModel* LblBtnEntrar;
    TLabelModel* LblGerenciarConexoes;
    TLabelModel* LblNomeAplicativo;
    TLabelModel* LblVersaoAplicativo;
    TLabelModel* LblTelefoneInformacoes;
    TControlModel* LayoutFlutuante;

private:
    void BuscarPerfis();
    // Null when the combo holds no valid choice.
    [[nodiscard]] TPerfilConexao* PerfilSelecionado() const;
    void ConstruirSecao(const TPerfilConexao& P, const QString& usuario);
    void Conectar(const TPerfilConexao& P, const TCredenciais& credenciais);

    // Kept sorted by description, and the combo's item indexes are positions in it.
    TListaPerfis FColecaoPerfis;
    QString FUsuarioDoMarcador; // whose remembered password the marker in EdtSenha stands for
};
