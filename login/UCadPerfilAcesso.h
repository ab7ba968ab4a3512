/*
 * Declares the profile editor screen, which only the main form creates. Each view model is a
 * constant QML property that the view binds to by name. The Q_INVOKABLE handlers are the calls the
 * view makes back on clicks, box changes and key presses. Carregar has to run before Gravar,
 * because the code it records in FCodigoAtual decides whether saving edits the current row or
 * appends one.
 */
#pragma once

#include "ControlModels.h"
#include "ListModels.h"
#include "UPaiToolBar.h"

class TDMPerfilAcesso;

// Editor of one connection profile, on the tabs "Conexão" and "Sistema".
class TFCadPerfilAcesso : public TFPaiToolBar
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are created by the main form")
    Q_PROPERTY(TTabControlModel* TabControl MEMBER TabControl CONSTANT)
    Q_PROPERTY(TEditModel* edtDescricao MEMBER edtDescricao CONSTANT)
    Q_PROPERTY(TEditModel* edtServidor MEMBER edtServidor CONSTANT)
    Q_PROPERTY(TEditModel* EdtPorta MEMBER EdtPorta CONSTANT)
    Q_PROPERTY(TCheckBoxModel* CkbTravarEmpresaUnica MEMBER CkbTravarEmpresaUnica CONSTANT)
    Q_PROPERTY(TEditModel* EdtEmpresaUnica MEMBER EdtEmpresaUnica CONSTANT)
    Q_PROPERTY(TCheckBoxModel* CkbSetorUnico MEMBER CkbSetorUnico CONSTANT)
    Q_PROPERTY(TEditModel* EditSetorUnico MEMBER EditSetorUnico CONSTANT)
    Q_PROPERTY(TCheckBoxModel* CkbPostoUnico MEMBER CkbPostoUnico CONSTANT)
    Q_PROPERTY(TEditModel* EdtPostoUnico MEMBER EdtPostoUnico CONSTANT)
    Q_PROPERTY(TCheckBoxModel* CkbFiltrarOpPorCodigo MEMBER CkbFiltrarOpPorCodigo CONSTANT)
    Q_PROPERTY(TCheckBoxModel* CkbFiltrarOpPorLote MEMBER CkbFiltrarOpPorLote CONSTANT)
    Q_PROPERTY(TCheckBoxModel* CkbFiltrarOpPorReferencia MEMBER CkbFiltrarOpPorReferencia CONSTANT)
    Q_PROPERTY(TCheckBoxModel* CkbFiltrarOpPorTurno MEMBER CkbFiltrarOpPorTurno CONSTANT)
    Q_PROPERTY(TEditModel* edtTurnoOP MEMBER edtTurnoOP CONSTANT)
    Q_PROPERTY(TLabelModel* LblTituloToolbar MEMBER LblTituloToolbar CONSTANT)
    Q_PROPERTY(TButtonModel* BtnVoltar MEMBER BtnVoltar CONSTANT)
    Q_PROPERTY(TButtonModel* BtnGravar MEMBER BtnGravar CONSTANT)

public:
    // Tab indices passed to TabControl, in the order of its tab titles.
    enum TAba
    {
        TabConexao = 0,
        TabSistema_Apontamento = 1,
    };

    explicit TFCadPerfilAcesso(TServicos& Servicos);

    [[nodiscard]] QString NomeView() const override { return QStringLiteral("UCadPerfilAcesso"); }
    void FormCreate() override;
    void FormActivate() override;
    void HardwareBackButtonTap() override;

    // pCodigoPerfil is a CODIGO_PERF value, or -1 for a new profile.
    void Carregar(int pCodigoPerfil);
    // -1 until a stored profile is loaded.
    [[nodiscard]] int CodigoAtual() const { return FCodigoAtual; }

    Q_INVOKABLE void BtnGravarClick();
    Q_INVOKABLE void BtnVoltarClick();
    // A box was ticked or unticked by the user (the view already changed its model).
    Q_INVOKABLE void CkbSetorUnicoChange();
    Q_INVOKABLE void CkbPostoUnicoChange();
    Q_INVOKABLE void CkbTravarEmpresaUnicaChange();
    Q_INVOKABLE void CkbFiltrarOpPorTurnoChange();
    // Keys typed into the shift code: only digits and backspace pass.
    Q_INVOKABLE bool edtTurnoOPKeyDown(int Key, const QString& Texto);

    // Created in the constructor and never replaced, which is what CONSTANT declares to QML.
    TTabControlModel* TabControl;
    TEditModel* edtDescricao;
    TEditModel* edtServidor;
    TEditModel* EdtPorta;
    TCheckBoxModel* CkbTravarEmpresaUnica;
    TEditModel* EdtEmpresaUnica;
    TCheckBoxModel* CkbSetorUnico;
    TEditModel* EditSetorUnico;
    TCheckBoxModel* CkbPostoUnico;
    TEditModel* EdtPostoUnico;
    TCheckBoxModel* CkbFiltrarOpPorCodigo;
    TCheckBoxModel* CkbFiltrarOpPorLote;
    TCheckBoxModel* CkbFiltrarOpPorReferencia;
    TCheckBoxModel* CkbFiltrarOpPorTurno;
    TEditModel* edtTurnoOP;
    TLabelModel* LblTituloToolbar;
    TButtonModel* BtnVoltar;
    TButtonModel* BtnGravar;

private:
    [[nodiscard]] TDMPerfilAcesso& DM() const;
    // Static, because it works only on the two models it is given.
    static void Vincular(TCheckBoxModel* caixa, TEditModel* codigo);
    void Gravar();

    // -1 marks a new profile: Gravar appends a row instead of editing the current one, unless the
    // dataset is already in edit or insert.
    int FCodigoAtual = -1;
};
