#pragma once

#include "UConsulta.h"

#include <ClientDataSet.h>
#include <ControlModels.h>
#include <DataSetListModel.h>
#include <Servicos.h>
#include <UPai.h>

#include <QtQml/qqmlregistration.h>

// The generic lookup screen: the rows of a lookup definition's query, thirty at a time, with a
// search over the loaded rows. One instance serves every lookup (TConsulta.Abrir).
class TFConsulta : public TFPai
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are created by the main form")
    Q_PROPERTY(TDataSetListModel* LbxConsulta MEMBER LbxConsulta CONSTANT)
    Q_PROPERTY(TControlModel* RectCarregandoLista MEMBER RectCarregandoLista CONSTANT)
    Q_PROPERTY(TControlModel* Toolbar MEMBER Toolbar CONSTANT)
    Q_PROPERTY(TLabelModel* LblTitulo MEMBER LblTitulo CONSTANT)
    Q_PROPERTY(TControlModel* RectBarraSubTitulo MEMBER RectBarraSubTitulo CONSTANT)
    Q_PROPERTY(TLabelModel* LblSubTitulo MEMBER LblSubTitulo CONSTANT)
    Q_PROPERTY(TControlModel* ToolbarPesquisa MEMBER ToolbarPesquisa CONSTANT)
    Q_PROPERTY(TEditModel* EditPesquisarConsulta MEMBER EditPesquisarConsulta CONSTANT)

public:
    static constexpr int TagCarregarMais = TDataSetListModel::TagCarregarMais;
    static constexpr int vkReturn = 13;

    explicit TFConsulta(TServicos& Servicos);
    ~TFConsulta() override;

    [[nodiscard]] QString NomeView() const override { return QStringLiteral("UFConsulta"); }

    void FormCreate() override;
    void HardwareBackButtonTap() override;

    // Loads the screen for the definition, parameters, conditions and callback set by Abrir.
    void CarregarFormulario();

    Q_INVOKABLE void EditPesquisarConsultaKeyDown(int Key);
    Q_INVOKABLE virtual void LbxConsultaItemClick(int Indice);
    Q_INVOKABLE void BtnLimparPesquisaClick();
    Q_INVOKABLE void BtnMostrarPesquisaClick();
    Q_INVOKABLE virtual void BtnPesquisarConsultaClick();
    Q_INVOKABLE void BtnVoltarClick();
    Q_INVOKABLE void BtnVoltarPesquisaClick();

    TFPaiPrincipal* FFormPrincipal = nullptr;
    TClassConsulta_Pai* ConsultaSelecionada = nullptr; // the caller's
    TArrayParametros ParametrosDaConsulta;
    TMetodoResultado OnResultado;
    QString Condicionais;

    TClientDataSet CDSConsulta{QStringLiteral("CDSConsulta")};
    TDataSetListModel* LbxConsulta;
    TControlModel* RectCarregandoLista;
    TControlModel* Toolbar;
    TLabelModel* LblTitulo;
    TControlModel* RectBarraSubTitulo;
    TLabelModel* LblSubTitulo;
    TControlModel* ToolbarPesquisa;
    TEditModel* EditPesquisarConsulta;

protected:
    virtual void ConfigurarTela();
    virtual void ExecutarConsulta();
    virtual void PreencherLista();
    virtual void CarregarMaisItens();
    virtual void SelecionarRegistro(int RecNo);
    virtual void AplicarFiltro();
    // The search text the filter is built from.
    [[nodiscard]] virtual QString TextoPesquisa() const { return EditPesquisarConsulta->Text(); }
    // Applies the filter and refills the list (the search actions without their wait box).
    void PesquisarERecarregar();
    // The search action: filter and refill behind the wait box.
    void PesquisarComAguarde();
    static QString CorTexto(QRgb cor);
};
