#pragma once

#include "UFConsulta.h"

// The lookup screen the system shows: a grey bar with the title and subtitle, an always visible
// search box with its search button, and a bottom bar with the back button.
class TFCons_GenericaApontamento : public TFConsulta
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are created by the main form")
    Q_PROPERTY(TControlModel* Toolbar_Apont MEMBER Toolbar_Apont CONSTANT)
    Q_PROPERTY(TLabelModel* LblTitulo_Apont MEMBER LblTitulo_Apont CONSTANT)
    Q_PROPERTY(TLabelModel* LblSubTitulo_Apont MEMBER LblSubTitulo_Apont CONSTANT)
    Q_PROPERTY(TEditModel* EditPesquisar_Apont MEMBER EditPesquisar_Apont CONSTANT)
    Q_PROPERTY(TControlModel* BarraNav_Consulta MEMBER BarraNav_Consulta CONSTANT)

public:
    explicit TFCons_GenericaApontamento(TServicos& Servicos);

    [[nodiscard]] QString NomeView() const override { return QStringLiteral("UFCons_GenericaApontamento"); }
    void HardwareBackButtonTap() override;

    Q_INVOKABLE void BarraNav_ConsultasbtnVoltarClick();
    Q_INVOKABLE void BtnPesquisarConsultaClick() override;
    Q_INVOKABLE void EditPesquisar_ApontKeyDown(int Key);
    Q_INVOKABLE void FormVirtualKeyboardHidden();
    Q_INVOKABLE void LbxConsultaItemClick(int Indice) override;

    TControlModel* Toolbar_Apont;
    TLabelModel* LblTitulo_Apont;
    TLabelModel* LblSubTitulo_Apont;
    TEditModel* EditPesquisar_Apont;
    TControlModel* BarraNav_Consulta;

protected:
    void ConfigurarTela() override;
    void AplicarFiltro() override;
    [[nodiscard]] QString TextoPesquisa() const override { return EditPesquisar_Apont->Text(); }
};
