#pragma once

#include "ControlModels.h"
#include "DataSetListModel.h"
#include "ListModels.h"
#include "UPai.h"

#include <memory>

class TClientDataSet;
class TClassConsultaPCP_CicloProdutivo;

// The criteria of the cycle list; each field has a "not used" value.
class TFiltrosConsultaCiclos
{
public:
    int32_t CodigoSetor = -1;
    QString DescricaoSetor;
    int32_t CodigoPostoDeTrabalho = -1;
    QString DescricaoPostoDeTrabalho;
    TDateTime DataExecucao = 0;
    int32_t Sequencia = 0;

    // The criteria in screen parameters, in field order (what the filter screen hands over).
    [[nodiscard]] TVariantArray ComoParametros() const;
    static TFiltrosConsultaCiclos DeParametros(const TVariantArray& Parametros);
    // The lookup's conditions: "( ... and ... )" of the criteria in use, empty when none is.
    [[nodiscard]] QString Condicoes() const;
};

// The cycles of the session's company that match the criteria, newest first, a page at a time;
// one cycle's summary and "Abrir", which opens it in the cycle screen.
class TFConsultaCiclosProdutivos : public TFPai
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are created by the main form")
    Q_PROPERTY(TTabControlModel* TabControl MEMBER TabControl CONSTANT)
    Q_PROPERTY(TDataSetListModel* LbxCiclos MEMBER LbxCiclos CONSTANT)
    Q_PROPERTY(TLabelModel* LblTitulo MEMBER LblTitulo CONSTANT)
    Q_PROPERTY(TLabelModel* LblCarregando MEMBER LblCarregando CONSTANT)
    Q_PROPERTY(TLabelModel* LblMensagem MEMBER LblMensagem CONSTANT)
    Q_PROPERTY(TLabelModel* lblInfoDataExecucao MEMBER lblInfoDataExecucao CONSTANT)
    Q_PROPERTY(TLabelModel* lblInfoDataPrevista MEMBER lblInfoDataPrevista CONSTANT)
    Q_PROPERTY(TLabelModel* lblInfoSequencia MEMBER lblInfoSequencia CONSTANT)
    Q_PROPERTY(TLabelModel* lblInfoEquipe MEMBER lblInfoEquipe CONSTANT)
    Q_PROPERTY(TLabelModel* lblInfoCodSetor MEMBER lblInfoCodSetor CONSTANT)
    Q_PROPERTY(TLabelModel* lblInfoDescsetor MEMBER lblInfoDescsetor CONSTANT)
    Q_PROPERTY(TLabelModel* lblInfoCodOP MEMBER lblInfoCodOP CONSTANT)
    Q_PROPERTY(TLabelModel* lblInfoDescOP MEMBER lblInfoDescOP CONSTANT)
    Q_PROPERTY(TLabelModel* lblInfoLote MEMBER lblInfoLote CONSTANT)
    Q_PROPERTY(TLabelModel* lblInfoReferencia MEMBER lblInfoReferencia CONSTANT)
    Q_PROPERTY(TLabelModel* lblInfoCodFormula MEMBER lblInfoCodFormula CONSTANT)
    Q_PROPERTY(TLabelModel* lblInfoDescFormula MEMBER lblInfoDescFormula CONSTANT)

public:
    enum TPagina
    {
        TbiLista = 0,
        TbiItem = 1,
    };
    static inline const QString Titulo = QStringLiteral("Ciclos Produtivos");

    explicit TFConsultaCiclosProdutivos(TServicos& Servicos);
    ~TFConsultaCiclosProdutivos() override;

    [[nodiscard]] QString NomeView() const override { return QStringLiteral("UFConsultaCiclosProdutivos"); }
    void ProcessarParametros(const TVariantArray& Parametros) override;
    void FormShow() override;
    void HardwareBackButtonTap() override;

    // Runs the query again and shows its first page.
    void Buscar();
    Q_INVOKABLE void LbxCiclosItemClick(int Tag);
    Q_INVOKABLE void BtnAbrirClick();
    // The "Desempenho" page of the summary's cycle.
    Q_INVOKABLE void BtnDesempenhoClick();
    Q_INVOKABLE void BtnVoltarClick();

    [[nodiscard]] const TFiltrosConsultaCiclos& Filtros() const { return FFiltros; }
    [[nodiscard]] int64_t CicloSelecionado() const { return FCicloSelecionado; }
    [[nodiscard]] int32_t SetorSelecionado() const { return FSetorSelecionado; }

    // Weekday words of the list items; a text of more than 30 characters cut to 27 and "...".
    [[nodiscard]] static QString DiaDaSemana(TDateTime Data);
    [[nodiscard]] static QString Resumido(const QString& Texto);

    TTabControlModel* TabControl;
    TDataSetListModel* LbxCiclos;
    TLabelModel* LblTitulo;
    TLabelModel* LblCarregando;
    TLabelModel* LblMensagem;
    TLabelModel* lblInfoDataExecucao;
    TLabelModel* lblInfoDataPrevista;
    TLabelModel* lblInfoSequencia;
    TLabelModel* lblInfoEquipe;
    TLabelModel* lblInfoCodSetor;
    TLabelModel* lblInfoDescsetor;
    TLabelModel* lblInfoCodOP;
    TLabelModel* lblInfoDescOP;
    TLabelModel* lblInfoLote;
    TLabelModel* lblInfoReferencia;
    TLabelModel* lblInfoCodFormula;
    TLabelModel* lblInfoDescFormula;

private:
    void MostrarMensagem(const QString& Texto);
    // Asks the server for at most Linhas cycles of the criteria, newest first: the first ones
    // (AntesDe 0, replacing what the list held) or those older than the cycle AntesDe (added to it).
    void BuscarCiclos(int Linhas, int64_t AntesDe);
    void PreencherResumo();
    [[nodiscard]] int32_t Empresa() const;

    TFiltrosConsultaCiclos FFiltros;
    std::unique_ptr<TClassConsultaPCP_CicloProdutivo> ConsultaCiclos;
    std::unique_ptr<TClientDataSet> FCDSConsulta;
    QPointer<TFPai> FDesempenho;
    int64_t FCicloSelecionado = 0;
    int32_t FSetorSelecionado = 0;
    bool FMaisNoServidor = false; // the last query filled its limit: older cycles may remain
};
