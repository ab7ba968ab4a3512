#pragma once

#include "CampoCodigo.h"
#include "ControlModels.h"
#include "UPai.h"

#include <QRgb>

#include <memory>

class TClassConsulta_Setor;
class TClassConsultaPCP_PostoDeTrabalho;
class TFiltrosConsultaCiclos;

// "Buscar Ciclo Produtivo": the criteria for finding cycles (work station, sector, execution date,
// sequence), each switched on by its check box and remembered in the settings file; "Buscar" opens
// the cycle list with them. A device configured for a single sector or work station keeps it fixed.
class TFFiltrosCicloProdutivo : public TFPai
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are created by the main form")
    Q_PROPERTY(TCheckBoxModel* ChkPostoDeTrabalho MEMBER ChkPostoDeTrabalho CONSTANT)
    Q_PROPERTY(TCheckBoxModel* ChkSetor MEMBER ChkSetor CONSTANT)
    Q_PROPERTY(TCheckBoxModel* ChkData MEMBER ChkData CONSTANT)
    Q_PROPERTY(TCheckBoxModel* ChkSequencial MEMBER ChkSequencial CONSTANT)
    Q_PROPERTY(TControlModel* LayPostoDeTrabalho MEMBER LayPostoDeTrabalho CONSTANT)
    Q_PROPERTY(TControlModel* LaySetor MEMBER LaySetor CONSTANT)
    Q_PROPERTY(TControlModel* LayData MEMBER LayData CONSTANT)
    Q_PROPERTY(TControlModel* LaySequencial MEMBER LaySequencial CONSTANT)
    Q_PROPERTY(TControlModel* LaySemFiltro MEMBER LaySemFiltro CONSTANT)
    Q_PROPERTY(TLabelModel* LblPostoDeTrabalho MEMBER LblPostoDeTrabalho CONSTANT)
    Q_PROPERTY(TLabelModel* LblSetor MEMBER LblSetor CONSTANT)
    Q_PROPERTY(TEditModel* EdtPostoDeTrabalho MEMBER EdtPostoDeTrabalho CONSTANT)
    Q_PROPERTY(TEditModel* EdtSetor MEMBER EdtSetor CONSTANT)
    Q_PROPERTY(TButtonModel* BtnEditPostoDeTrabalho MEMBER BtnEditPostoDeTrabalho CONSTANT)
    Q_PROPERTY(TButtonModel* BtnEditSetor MEMBER BtnEditSetor CONSTANT)
    Q_PROPERTY(TCampoCodigo* CampoPostoDeTrabalho MEMBER CampoPostoDeTrabalho CONSTANT)
    Q_PROPERTY(TCampoCodigo* CampoSetor MEMBER CampoSetor CONSTANT)
    Q_PROPERTY(TDateEditModel* DteData MEMBER DteData CONSTANT)
    Q_PROPERTY(TEditModel* EdtSequencial MEMBER EdtSequencial CONSTANT)
    Q_PROPERTY(TLabelModel* LblMsgErroSequencial MEMBER LblMsgErroSequencial CONSTANT)

public:
    static inline const QString Secao = QStringLiteral("ConsultaCiclo");
    static constexpr QRgb CorLabelAtivo = 0xFF2D9E6F;
    static constexpr QRgb CorLabelInativo = 0xFF999999;

    explicit TFFiltrosCicloProdutivo(TServicos& Servicos);
    ~TFFiltrosCicloProdutivo() override;

    [[nodiscard]] QString NomeView() const override { return QStringLiteral("UFFiltrosCicloProdutivo"); }
    void FormShow() override;
    void HardwareBackButtonTap() override;

    // The code boxes: entering keeps the shown text as the prompt, leaving fetches the typed code.
    Q_INVOKABLE void EdtEnter(TEditModel* Sender);
    Q_INVOKABLE void EdtExit(TEditModel* Sender);
    // Enter moves on to the next input in use; true when the key was taken.
    Q_INVOKABLE bool EdtKeyDown(TEditModel* Sender, int Key);
    Q_INVOKABLE void BtnEditPostoDeTrabalhoClick();
    Q_INVOKABLE void BtnEditSetorClick();
    Q_INVOKABLE void sbtnBuscarClick();
    Q_INVOKABLE void sbtnVoltarClick();

    // The criteria of the boxes in use; throws when the sequence is not a whole number.
    [[nodiscard]] TFiltrosConsultaCiclos Filtros() const;

    TCheckBoxModel* ChkPostoDeTrabalho;
    TCheckBoxModel* ChkSetor;
    TCheckBoxModel* ChkData;
    TCheckBoxModel* ChkSequencial;
    TControlModel* LayPostoDeTrabalho;
    TControlModel* LaySetor;
    TControlModel* LayData;
    TControlModel* LaySequencial;
    TControlModel* LaySemFiltro;
    TLabelModel* LblPostoDeTrabalho;
    TLabelModel* LblSetor;
    TEditModel* EdtPostoDeTrabalho;
    TEditModel* EdtSetor;
    TButtonModel* BtnEditPostoDeTrabalho;
    TButtonModel* BtnEditSetor;
    TCampoCodigo* CampoPostoDeTrabalho;
    TCampoCodigo* CampoSetor;
    TDateEditModel* DteData;
    TEditModel* EdtSequencial;
    TLabelModel* LblMsgErroSequencial;

private:
    enum TCampo
    {
        cpSetor,
        cpPostoDeTrabalho,
    };
    void Mostrar();
    void AtualizarLayouts();
    void AtualizarMsgSequencial();
    // Shows the record of that code in its box ("[0] INDEFINIDO" for 0); throws when the single
    // sector or work station configuration refuses it.
    void Carregar(TCampo Campo, int Codigo);
    [[nodiscard]] TEditModel* Edit(TCampo Campo) const;
    [[nodiscard]] TCampoCodigo* CampoDe(TEditModel* Edit) const;
    void Restaurar(TEditModel* Edit);
    void GravarConfiguracoes() const;

    std::shared_ptr<TClassConsulta_Setor> ConsultaSetor;
    std::shared_ptr<TClassConsultaPCP_PostoDeTrabalho> ConsultaPostoDeTrabalho;
};
