/*
 * Declares the item picker screen and the record it hands back. Carregar takes a sector,
 * production order, lot, a current item and a query type. The two item lists each pair a client
 * dataset with a list model, a search edit and per-row mark flags. The Montar tab builds one
 * record from five lookup inputs instead. Whatever is chosen reaches the caller through
 * OnResultado as a list of TItemApontamento together with the query type.
 */
#pragma once

#include "ClassConsulta_Acabamento.h"
#include "ClassConsulta_Cor.h"
#include "ClassConsulta_Item.h"
#include "ClassConsulta_Setor.h"
#include "ClassConsulta_Variacao.h"

#include <ClientDataSet.h>
#include <ControlModels.h>
#include <Currency.h>
#include <DataSetListModel.h>
#include <ListModels.h>
#include <PopupInputs.h>
#include <Servicos.h>
#include <UPai.h>

#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <vector>

// The item a production entry or a machine adjustment concerns, with its details.
class TItemApontamento
{
public:
    // Codes start at zero and descriptions at placeholder texts, so a record that was never filled
    // still shows readable values.
    int32_t Codigo = 0;
    int32_t CodigoVariacao = 0;
    int32_t CodigoCor = 0;
    int32_t Codigoacabamento = 0;
    // The sector of the item's normal flow when it is made here as an alternative; 0 when planned here.
    int32_t CodigoSetorNormal = 0;
    QString Descricao = QStringLiteral("INDEFINIDO");
    QString DescricaoVariacao = QStringLiteral("INDEFINIDA");
    QString DescricaoCor = QStringLiteral("INDEFINIDA");
    QString DescricaoAcabamento = QStringLiteral("INDEFINIDO");
    QString DescricaoSetorNormal = QStringLiteral("INDEFINIDO");
    // Currency values, so planned and entered quantities are not carried as binary floating point.
    Currency QuantidadePrevista;
    Currency QuantidadeApontada;

    // Copies every field of this record INTO AObj.
    void Assign(TItemApontamento* AObj) const;
};

// Chosen by the caller of Carregar and passed back with the result, so the receiver knows whether
// to expect one record or several.
enum class TTipoDeConsulta
{
    conUnicoItem,
    conVariosItens,
};

// The records are freed as soon as the event returns: the receiver copies what it keeps.
using TResultadoEvent = std::function<void(const QList<TItemApontamento*>& ItensSelecionado, TTipoDeConsulta)>;

// The item picker: items planned for the cycle's sector ("PREVISTOS"), items of other sectors this
// one may make ("OUTROS SETORES") and a free composition ("Montar"); one item or several marked ones.
class TFCons_ItemApontamento : public TFPai
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are created by the main form")
    Q_PROPERTY(TControlModel* Toolbar MEMBER Toolbar CONSTANT)
    Q_PROPERTY(TLabelModel* LblTitulo MEMBER LblTitulo CONSTANT)
    Q_PROPERTY(TLabelModel* LblInformacao MEMBER LblInformacao CONSTANT)
    Q_PROPERTY(TButtonModel* ImgBtnOpcoes MEMBER ImgBtnOpcoes CONSTANT)
    Q_PROPERTY(TControlModel* LayContadorDeItensMarcados MEMBER LayContadorDeItensMarcados CONSTANT)
    Q_PROPERTY(TLabelModel* LblQuantidadeItensMarcados MEMBER LblQuantidadeItensMarcados CONSTANT)
    Q_PROPERTY(TLabelModel* LblTextoItensMarcados MEMBER LblTextoItensMarcados CONSTANT)
    Q_PROPERTY(TTabControlModel* TabControl MEMBER TabControl CONSTANT)
    Q_PROPERTY(TDataSetListModel* LbxItensPrevistos MEMBER LbxItensPrevistos CONSTANT)
    Q_PROPERTY(TDataSetListModel* lbxItensOutrosSetore MEMBER lbxItensOutrosSetore CONSTANT)
    Q_PROPERTY(TEditModel* EdtPesquisaItensPrevistos MEMBER EdtPesquisaItensPrevistos CONSTANT)
    Q_PROPERTY(TEditModel* EdtPesquisaItensOutrosSetores MEMBER EdtPesquisaItensOutrosSetores CONSTANT)
    Q_PROPERTY(TRIVadizaCustomInput* InputItem MEMBER InputItem CONSTANT)
    Q_PROPERTY(TRIVadizaCustomInput* InputVariacao MEMBER InputVariacao CONSTANT)
    Q_PROPERTY(TRIVadizaCustomInput* InputCor MEMBER InputCor CONSTANT)
    Q_PROPERTY(TRIVadizaCustomInput* InputAcabamento MEMBER InputAcabamento CONSTANT)
    Q_PROPERTY(TRIVadizaCustomInput* InputSetorNormal MEMBER InputSetorNormal CONSTANT)
    Q_PROPERTY(TControlModel* BarraNav_Previstos MEMBER BarraNav_Previstos CONSTANT)
    Q_PROPERTY(TControlModel* BarraNav_OutrosSetores MEMBER BarraNav_OutrosSetores CONSTANT)
    Q_PROPERTY(TControlModel* BarraNav_PrevistoSelecao MEMBER BarraNav_PrevistoSelecao CONSTANT)
    Q_PROPERTY(TControlModel* BarraNav_OutrosSetoresSelecao MEMBER BarraNav_OutrosSetoresSelecao CONSTANT)
    Q_PROPERTY(TControlModel* BarraNav_Montar MEMBER BarraNav_Montar CONSTANT)
    Q_PROPERTY(TControlModel* RectBkgJanelaOpcoes MEMBER RectBkgJanelaOpcoes CONSTANT)

public:
    // Tab positions, in the same order as the three modes named in the class comment.
    enum
    {
        TabItensPrevistos = 0,
        TabItensPrevistosAlternativos = 1,
        TabMontarItem = 2,
    };
    // Fully opaque ARGB row backgrounds: marked rows turn light grey and unmarked rows stay white.
    static constexpr QRgb CorItemMarcado = 0xFFDDDDDD;
    static constexpr QRgb CorItemDesmarcado = 0xFFFFFFFF;

    explicit TFCons_ItemApontamento(TServicos& Servicos);
    ~TFCons_ItemApontamento() override;

    // Matches the header's own base name.
    [[nodiscard]] QString NomeView() const override { return QStringLiteral("UFCons_ItemApontamento"); }
    void HardwareBackButtonTap() override;

    // ItemApontamento is only read here (const pointer). The type given is kept and can be read
    // back through TipoDeConsultaCarregada.
    void Carregar(int32_t CodSetor, int32_t CodOP, int32_t CodLote, const TItemApontamento* ItemApontamento,
                  TTipoDeConsulta TipoDeConsulta);

    // A std::function, so invoking it while empty would throw std::bad_function_call.
    TResultadoEvent OnResultado;
    void SetTitulo(const QString& v) { LblTitulo->SetText(v); }
    void SetInstrucao(const QString& v) { LblInformacao->SetText(v); }
    void SetCorToolbar(QRgb v);

    // Events forwarded by the view.
    Q_INVOKABLE void TabControlChange(int Indice);
    // The two list clicks differ only in which list they concern, as the private ItemClick(bool,
    // int) pair suggests.
    Q_INVOKABLE void LbxItensPrevistosItemClick(int Indice);
    Q_INVOKABLE void lbxItensOutrosSetoreItemClick(int Indice);
    Q_INVOKABLE void EdtPesquisaItensPrevistosChangeTracking();
    Q_INVOKABLE void EdtPesquisaItensOutrosSetoresChangeTracking();
    Q_INVOKABLE void ImgBtnOpcoesClick();
    // Marking and unmarking all rows share MarcarTodos, with true or false.
    Q_INVOKABLE void BtnMarcarTodosClick();
    Q_INVOKABLE void BtnDesmarcarTodosClick();
    Q_INVOKABLE void BtnVoltarOpcoesClick();
    Q_INVOKABLE void BtnAplicarClick();
    Q_INVOKABLE void BtnCancelarClick();
    Q_INVOKABLE void BtnVoltarClick();
    // Applies the composition built on the Montar tab, as opposed to BtnAplicarClick.
    Q_INVOKABLE void BtnAplicarMontarClick();
    // The five input clicks correspond one to one with the five owned lookup objects declared at
    // the end of the class.
    Q_INVOKABLE void InputItemClick();
    Q_INVOKABLE void InputVariacaoClick();
    Q_INVOKABLE void InputCorClick();
    Q_INVOKABLE void InputAcabamentoClick();
    Q_INVOKABLE void InputSetorNormalClick();

    // Read-only views of the loaded mode, the mark flags and the current item, for code outside
    // the screen.
    [[nodiscard]] TTipoDeConsulta TipoDeConsultaCarregada() const { return FTipoDeConsultaCarregada; }
    [[nodiscard]] const QList<bool>& ItensPrevistosMarcados() const { return FItensPrevistosMarcados; }
    [[nodiscard]] const QList<bool>& ItensOutrosSetoresMarcados() const { return FItensOutrosSetoresMarcados; }
    [[nodiscard]] const TItemApontamento& ItemApontamento() const { return *FItemApontamento; }
    [[nodiscard]] bool SetorDiferenciaVariacao() const { return FSetorDiferenciaVariacao; }

    // Backing data for the two lists: planned items and items from other sectors.
    TClientDataSet CDSItensPrevistos{QStringLiteral("CDSItensPrevistos")};
    TClientDataSet CDSItensOutrosSetores{QStringLiteral("CDSItensOutrosSetores")};

    // Exposed to QML as CONSTANT properties. QML is never notified of a change, so these pointers
    // must be set once during construction and never reassigned.
    TControlModel* Toolbar;
    TLabelModel* LblTitulo;
    TLabelModel* LblInformacao;
    TButtonModel* ImgBtnOpcoes;
    TControlModel* LayContadorDeItensMarcados;
    TLabelModel* LblQuantidadeItensMarcados;
    TLabelModel* LblTextoItensMarcados;
    TTabControlModel* TabControl;
    TDataSetListModel* LbxItensPrevistos;
    TDataSetListModel* lbxItensOutrosSetore;
    TEditModel* EdtPesquisaItensPrevistos;
    TEditModel* EdtPesquisaItensOutrosSetores;
    TRIVadizaCustomInput* InputItem;
    TRIVadizaCustomInput* InputVariacao;
    TRIVadizaCustomInput* InputCor;
    TRIVadizaCustomInput* InputAcabamento;
    TRIVadizaCustomInput* InputSetorNormal;
    TControlModel* BarraNav_Previstos;
    TControlModel* BarraNav_OutrosSetores;
    TControlModel* BarraNav_PrevistoSelecao;
    TControlModel* BarraNav_OutrosSetoresSelecao;
    TControlModel* BarraNav_Montar;
    TControlModel* RectBkgJanelaOpcoes;

private:
    // One of the two item lists with what belongs to it.
    struct TLista
    {
        // Every pointer refers to members of this same screen, so a TLista is only valid while the
        // screen lives.
        TClientDataSet* DataSet;
        TDataSetListModel* Lista;
        TEditModel* Pesquisa;
        // One flag per dataset row, kept in step with DataSet.
        QList<bool>* Marcas;
        // True for the other-sectors list; Lista(bool) uses it as the selector.
        bool OutrosSetores;
    };
    [[nodiscard]] TLista Lista(bool OutrosSetores);
    // Picks between the two lists according to the current tab.
    [[nodiscard]] TLista ListaAtiva();

    // Fills the FSetorDiferencia flags that decide which details a chosen item must carry.
    void LerConfiguracaoSetor();
    void CarregarLista(bool OutrosSetores);
    // Filtro is the search text. CarregarLista loads the data, PreencherLista fills the list model
    // and Pesquisar reruns it from the search edit.
    void PreencherLista(bool OutrosSetores, const QString& Filtro);
    void Pesquisar(bool OutrosSetores);
    void ItemClick(bool OutrosSetores, int Indice);
    void MarcacaoAlterada(bool OutrosSetores);
    void MarcarTodos(bool Marcar);
    void AtualizarContador();
    // Posicao is a list position that IrParaPosicao maps back to a dataset row.
    void EscolherItem(bool OutrosSetores, int Posicao);
    // Returns a new record that the caller owns, built from the dataset's current row.
    [[nodiscard]] std::unique_ptr<TItemApontamento> ItemDaLinha(const TLista& l) const;
    // The dataset on the row of this position (whatever its filter shows); false when there is none.
    bool IrParaPosicao(TClientDataSet& ds, int Posicao);

    // Seeds the Montar inputs from an existing item. LerDetalhamentoItem reads which details the
    // item itself varies by.
    void PreencherMontar(const TItemApontamento& Item);
    void LerDetalhamentoItem(int32_t CodItem);
    void HabilitarDetalhes();
    // Tells whether the composed item matches one already planned for the sector.
    [[nodiscard]] bool ComposicaoPrevista();
    // Hands one finished record to the caller as a single-item result.
    void DevolverUmItem(TItemApontamento& Item);

    // ItemApontamento() dereferences this without a check, so it must hold a record whenever that
    // accessor is called.
    std::unique_ptr<TItemApontamento> FItemApontamento;
    TTipoDeConsulta FTipoDeConsultaCarregada = TTipoDeConsulta::conUnicoItem;
    int32_t FSetorApontamento = 0;
    int32_t FOrdemProducao = 0;
    int32_t FLote = 0;
    // Sector-level flags on the left, item-level flags on the right. A detail matters only when
    // both the sector and the item differentiate by it.
    bool FSetorDiferenciaVariacao = false;
    bool FSetorDiferenciaCor = false;
    bool FSetorDiferenciaAcabamento = false;
    bool FItemDiferenciaVariacao = false;
    bool FItemDiferenciaCor = false;
    bool FItemDiferenciaAcabamento = false;
    bool FItemTemSetoresFluxoNormal = false;
    // Parallel to CDSItensPrevistos and CDSItensOutrosSetores row by row. After a reload, the list
    // and the dataset must have the same length.
    QList<bool> FItensPrevistosMarcados;
    QList<bool> FItensOutrosSetoresMarcados;
    // Owned lookups behind the five Montar inputs, released with the screen.
    std::unique_ptr<TClassConsulta_Item> FConsultaItem;
    std::unique_ptr<TClassConsulta_Variacao> FConsultaVariacao;
    std::unique_ptr<TClassConsulta_Cor> FConsultaCor;
    std::unique_ptr<TClassConsulta_Acabamento> FConsultaAcabamento;
    std::unique_ptr<TClassConsulta_Setor> FConsultaSetorDeFluxoNormal;
};
