/*
 * Declares the interruption screen: it publishes the base's shared models under
 * interruption-specific view names, adds the two planned/unplanned check-box pairs, and turns each
 * view handler into one of the base's flows.
 */
#pragma once

#include "UFCicloProdutivo_Apontamento.h"

// The interruptions of the loaded cycle: list, details, start and edit pages. An interruption also
// says whether it was planned; its reason says so first.
class TFCicloProdutivo_Interrupcao : public TFCicloProdutivo_Apontamento
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are created by the main form")
    Q_PROPERTY(TDataSetListModel* LbxInterrupcoes MEMBER LbxInterrupcoes CONSTANT)
    Q_PROPERTY(TLabelModel* LblCardTipo MEMBER LblCardTipo CONSTANT)
    Q_PROPERTY(TLabelModel* LblCardPrevista MEMBER LblCardPrevista CONSTANT)
    Q_PROPERTY(TLabelModel* LblMotivoIniciarInterrupcao MEMBER LblMotivoIniciarInterrupcao CONSTANT)
    Q_PROPERTY(TEditModel* EdtMotivoIniciarInterrupcao MEMBER EdtMotivoIniciarInterrupcao CONSTANT)
    Q_PROPERTY(TCheckBoxModel* RbSimIniciarInterrupcao MEMBER RbSimIniciarInterrupcao CONSTANT)
    Q_PROPERTY(TCheckBoxModel* RbNaoIniciarInterrupcao MEMBER RbNaoIniciarInterrupcao CONSTANT)
    Q_PROPERTY(TLabelModel* LblMotivoCadastroInterrupcao MEMBER LblMotivoCadastroInterrupcao CONSTANT)
    Q_PROPERTY(TEditModel* EdtMotivoCadastroInterrupcao MEMBER EdtMotivoCadastroInterrupcao CONSTANT)
    Q_PROPERTY(TCheckBoxModel* RbSimCadastroInterrupcao MEMBER RbSimCadastroInterrupcao CONSTANT)
    Q_PROPERTY(TCheckBoxModel* RbNaoCadastroInterrupcao MEMBER RbNaoCadastroInterrupcao CONSTANT)
    Q_PROPERTY(TTimeEditModel* TmeInicioCadastro MEMBER TmeInicioCadastro CONSTANT)
    Q_PROPERTY(TTimeEditModel* TmeFimCadastro MEMBER TmeFimCadastro CONSTANT)

public:
    // Lets callers ask for the start page under an interruption name; it is the same value as the
    // base's tcIniciar.
    static constexpr TTipoCarregamento tcIniciarInterrupcao = tcIniciar;
    // Maps the view's tab names onto the base's page numbers, so both name the same page.
    enum TPagina
    {
        TbiListaInterrupcoes = PgLista,
        TbiInformacoesInterrupcao = PgInformacoes,
        TbiIniciarInterrupcao = PgIniciar,
        TbiCadastroInterrupcao = PgCadastro,
    };

    explicit TFCicloProdutivo_Interrupcao(TServicos& Servicos);

    [[nodiscard]] QString NomeView() const override { return QStringLiteral("UFCicloProdutivo_Interrupcao"); }

    // The handlers below only forward to the base's flows, which run the list, start and edit
    // steps.
    Q_INVOKABLE void ImgBtnAddItemClick() { Adicionar(); }
    Q_INVOKABLE void LbxInterrupcoesItemClick(int Indice) { AbrirDaLista(Indice); }
    Q_INVOKABLE void BarraNavListaInterrupcoessbtnVoltarClick() { Fechar(); }
    Q_INVOKABLE void BarraNavIniciarInterrupcaosbtnAvancarClick() { IniciarClick(); }
    Q_INVOKABLE void BarraNavIniciarInterrupcaosbtnVoltarClick() { Fechar(); }
    Q_INVOKABLE void BarraNavCadastrosbtnAvancarClick() { GravarClick(); }
    Q_INVOKABLE void BarraNavCadastrosbtnVoltarClick() { VoltarDoCadastro(); }
    // Passes true so that the start page's search waits while a typed reason code still waits for
    // its own lookup.
    Q_INVOKABLE void BtnEditMotivoIniciarInterrupcaoClick() { PesquisarMotivo(true); }
    // Keeps the pair of the clicked box exclusive; see the .cpp.
    Q_INVOKABLE void RbPrevistaClick(TCheckBoxModel* Sender);

    // Besides LbxInterrupcoes, the label, edit and time members below (other than LblCardTipo and
    // LblCardPrevista) point at the base's models; the constructor assigns them.
    TDataSetListModel* LbxInterrupcoes;
    TLabelModel* LblCardTipo;
    TLabelModel* LblCardPrevista;
    TLabelModel* LblMotivoIniciarInterrupcao;
    TEditModel* EdtMotivoIniciarInterrupcao;
    // The four Rb boxes are owned here: a Sim/Nao pair for the start page and one for the edit
    // page.
    TCheckBoxModel* RbSimIniciarInterrupcao;
    TCheckBoxModel* RbNaoIniciarInterrupcao;
    TLabelModel* LblMotivoCadastroInterrupcao;
    TEditModel* EdtMotivoCadastroInterrupcao;
    TCheckBoxModel* RbSimCadastroInterrupcao;
    TCheckBoxModel* RbNaoCadastroInterrupcao;
    TTimeEditModel* TmeInicioCadastro;
    TTimeEditModel* TmeFimCadastro;

protected:
    // The overrides that the base calls for this kind of record.
    [[nodiscard]] TClientDataSet& Registros() const override;
    void PreencherInformacoes(const TClientDataSet& Registro) override;
    void PrepararInicioProprio() override;
    void Iniciar(const QString& Motivo) override;
    void PrepararCadastroProprio(const TClientDataSet* Registro) override;
    [[nodiscard]] bool Conflito(int64_t Ignorar, TDateTime Inicio, TDateTime Fim) const override;
    void Gravar(int64_t Codigo, const QString& Motivo, TDateTime Inicio, TDateTime Fim) override;
    void Excluir() override;
    void AoPreencherMotivo(bool PaginaInicio, const CicloTela::TMotivoEncontrado& Motivo) override;

private:
    // Reads the planned flag of the start page (true) or of the edit page (false).
    [[nodiscard]] bool Prevista(bool PaginaInicio) const;
    void SetPrevista(bool PaginaInicio, bool Valor);
};
