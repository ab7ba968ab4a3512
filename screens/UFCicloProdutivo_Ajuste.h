/*
 * Declares the machine-adjustment screen, a subclass of the shared record screen that adds the
 * item being set up to the start and edit pages. TCaixaItemAjuste groups the item input with its
 * variation, colour, finish and sector rows; Preencher takes a TItemDoAjuste and Escolha returns
 * one. The screen maps its pages onto the base pages, forwards its QML clicks to the base actions,
 * and overrides the hooks the base calls for records, details, start, edit, overlap, save and
 * delete. The item picker is held in a QPointer, which becomes null once the picker object is
 * destroyed.
 */
#pragma once

#include "PopupInputs.h"
#include "UFCicloProdutivo_Apontamento.h"

#include <QPointer>

// Forward declaration is enough because Ler only takes it by reference.
class TAjusteDeMaquina;

// The item an adjustment names: item, variation, colour, finish, and the sector of its normal flow
// when it passes through this sector as an alternative (0 otherwise).
struct TItemDoAjuste
{
    // Defaults: every code 0, every description the undefined text.
    int32_t Codigo = 0;
    QString Descricao = QStringLiteral("INDEFINIDO");
    int32_t CodigoVariacao = 0;
    QString DescricaoVariacao = QStringLiteral("INDEFINIDA");
    int32_t CodigoCor = 0;
    QString DescricaoCor = QStringLiteral("INDEFINIDA");
    int32_t Codigoacabamento = 0;
    QString DescricaoAcabamento = QStringLiteral("INDEFINIDO");
    int32_t CodigoSetorNormal = 0;
    QString DescricaoSetorNormal = QStringLiteral("INDEFINIDO");
};

// The item box of the start and edit pages: the item input and its variation, colour, finish and
// normal-flow sector rows.
class TCaixaItemAjuste : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen's presenter")
    Q_PROPERTY(TRIVadizaCustomInput* InputItem MEMBER InputItem CONSTANT)
    Q_PROPERTY(TLabelModel* LblVariacao MEMBER LblVariacao CONSTANT)
    Q_PROPERTY(TLabelModel* LblCor MEMBER LblCor CONSTANT)
    Q_PROPERTY(TLabelModel* LblAcabamento MEMBER LblAcabamento CONSTANT)
    Q_PROPERTY(TLabelModel* LblSetorNormal MEMBER LblSetorNormal CONSTANT)
    Q_PROPERTY(int Altura READ Altura NOTIFY AlturaChanged)

public:
    // Pagina is passed in by the presenter, which makes one box for the start page and one for the
    // edit page.
    TCaixaItemAjuste(const QString& Pagina, QObject* parent);

    void Preencher(const TItemDoAjuste& Item);
    [[nodiscard]] TItemDoAjuste Escolha() const;
    // 350 high with the normal-flow sector row, 290 without.
    [[nodiscard]] int Altura() const { return LblSetorNormal->Visible() ? 350 : 290; }

    TRIVadizaCustomInput* InputItem;
    TLabelModel* LblVariacao;
    TLabelModel* LblCor;
    TLabelModel* LblAcabamento;
    TLabelModel* LblSetorNormal;

signals:
    void AlturaChanged();
};

// The machine adjustments of the loaded cycle: list, details, start and edit pages, built like the
// interruption screen; an adjustment also names the item being set up.
class TFCicloProdutivo_Ajuste : public TFCicloProdutivo_Apontamento
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are created by the main form")
    Q_PROPERTY(TDataSetListModel* LbxListaAjuste MEMBER LbxListaAjuste CONSTANT)
    Q_PROPERTY(TLabelModel* LblCardItem MEMBER LblCardItem CONSTANT)
    Q_PROPERTY(TLabelModel* LblCardVariacao MEMBER LblCardVariacao CONSTANT)
    Q_PROPERTY(TLabelModel* LblCardCor MEMBER LblCardCor CONSTANT)
    Q_PROPERTY(TLabelModel* LblCarAcabamento MEMBER LblCarAcabamento CONSTANT)
    Q_PROPERTY(TLabelModel* LblCardFluxoNormal MEMBER LblCardFluxoNormal CONSTANT)
    Q_PROPERTY(TLabelModel* LblCardSetorNormal MEMBER LblCardSetorNormal CONSTANT)
    Q_PROPERTY(TLabelModel* LblMotivoIniciarAjuste MEMBER LblMotivoIniciarAjuste CONSTANT)
    Q_PROPERTY(TEditModel* EdtMotivoIniciarAjuste MEMBER EdtMotivoIniciarAjuste CONSTANT)
    Q_PROPERTY(TCaixaItemAjuste* ItemIniciarAjuste MEMBER ItemIniciarAjuste CONSTANT)
    Q_PROPERTY(TLabelModel* LblMotivoCadastroAjuste MEMBER LblMotivoCadastroAjuste CONSTANT)
    Q_PROPERTY(TEditModel* EdtMotivoCadastroAjuste MEMBER EdtMotivoCadastroAjuste CONSTANT)
    Q_PROPERTY(TCaixaItemAjuste* ItemCadastroAjuste MEMBER ItemCadastroAjuste CONSTANT)
    Q_PROPERTY(TTimeEditModel* TmeInicioCadastroAjuste MEMBER TmeInicioCadastroAjuste CONSTANT)
    Q_PROPERTY(TTimeEditModel* TmeFimCadastroAjuste MEMBER TmeFimCadastroAjuste CONSTANT)

public:
    // The base's start load type under this screen's name, so Carregar with it prepares the start
    // page and shows PgIniciar.
    static constexpr TTipoCarregamento tcIniciarAjuste = tcIniciar;
    // Each value equals a base page index, so the base's tab switches, such as the hardware back
    // button, work unchanged.
    enum TPagina
    {
        TbiListaAjuste = PgLista,
        TbiInformacoesAjuste = PgInformacoes,
        TbiIniciarAjuste = PgIniciar,
        TbiCadastroAjuste = PgCadastro,
    };
    // The two heights a list row can take; ItemExpandido chooses between them per index.
    static constexpr int AlturaItemLista = 125;
    static constexpr int AlturaItemListaExpandido = 200;

    explicit TFCicloProdutivo_Ajuste(TServicos& Servicos);
    ~TFCicloProdutivo_Ajuste() override;

    [[nodiscard]] QString NomeView() const override { return QStringLiteral("UFCicloProdutivo_Ajuste"); }

    // Handlers called from QML; the one-line ones forward to base actions, which run their work
    // inside Evento.
    Q_INVOKABLE void ImgBtnAddItemListaAjusteClick() { Adicionar(); }
    Q_INVOKABLE void LbxListaAjusteItemClick(int Indice) { AbrirDaLista(Indice); }
    Q_INVOKABLE void ButtonListBoxItemClick(int Indice);
    Q_INVOKABLE void BarraNavListaAjustessbtnVoltarClick() { Fechar(); }
    Q_INVOKABLE void BarraNavIniciarAjustesbtnAvancarClick() { IniciarClick(); }
    Q_INVOKABLE void BarraNavIniciarAjustesbtnVoltarClick() { Fechar(); }
    Q_INVOKABLE void BarraNavCadastroAjustesbtnAvancarClick() { GravarClick(); }
    Q_INVOKABLE void BarraNavegacaoCadastrosbtnVoltarClick() { VoltarDoCadastro(); }
    Q_INVOKABLE void InputItemIniciarAjusteEditClick();
    Q_INVOKABLE void InputItemCadastroAjusteEditClick();
    // true makes the search wait while a typed code is still pending, as the base start field
    // does.
    Q_INVOKABLE void BtnEditMotivoIniciarAjusteClick() { PesquisarMotivo(true); }

    // Whether a list item shows its item rows (200 high) or not (125).
    [[nodiscard]] bool ItemExpandido(int Indice) const;

    TDataSetListModel* LbxListaAjuste;
    TLabelModel* LblCardItem;
    TLabelModel* LblCardVariacao;
    TLabelModel* LblCardCor;
    TLabelModel* LblCarAcabamento;
    TLabelModel* LblCardFluxoNormal;
    TLabelModel* LblCardSetorNormal;
    TLabelModel* LblMotivoIniciarAjuste;
    TEditModel* EdtMotivoIniciarAjuste;
    TCaixaItemAjuste* ItemIniciarAjuste;
    TLabelModel* LblMotivoCadastroAjuste;
    TEditModel* EdtMotivoCadastroAjuste;
    TCaixaItemAjuste* ItemCadastroAjuste;
    TTimeEditModel* TmeInicioCadastroAjuste;
    TTimeEditModel* TmeFimCadastroAjuste;

protected:
    // Every base lookup goes through this dataset: the list copy, Localizar, the details and the
    // edit page.
    [[nodiscard]] TClientDataSet& Registros() const override;
    void PreencherInformacoes(const TClientDataSet& Registro) override;
    void PrepararInicioProprio() override;
    void Iniciar(const QString& Motivo) override;
    void PrepararCadastroProprio(const TClientDataSet* Registro) override;
    // Ignorar is the code of the record being edited, or 0 for a new one, so an edited record is
    // not in conflict with itself.
    [[nodiscard]] bool Conflito(int64_t Ignorar, TDateTime Inicio, TDateTime Fim) const override;
    // Codigo is 0 for a new record; Fim is -1 when the record is open and its end field is
    // disabled.
    void Gravar(int64_t Codigo, const QString& Motivo, TDateTime Inicio, TDateTime Fim) override;
    // Called by the base right after Localizar has moved the cursor to the shown record.
    void Excluir() override;

private:
    // The adjustment of a reason text and an item.
    static void Ler(TAjusteDeMaquina& Ajuste, const QString& Motivo, const TItemDoAjuste& Item);
    // Opens the item picker for one of the two boxes.
    void EscolherItem(TCaixaItemAjuste& Caixa);

    // The item picker while it is open.
    QPointer<TFPai> FConsItemApontamento;
};
