/*
 * Implements the shared screen for a cycle's records: a tab control with list, details, start and
 * edit pages, driven by the data module that Carregar stores. Subclasses supply the dataset and
 * the start, edit, overlap, save and delete steps through virtual hooks, while this class does
 * validation, confirmations, wait boxes and closing. User actions run inside Evento, and the steps
 * that can fail run in Passo with an error text from FTextos. Two TCampoCodigo fields handle the
 * typed reason codes, and codes are looked up through ConsultaMotivo, which exists only between
 * FormCreate and FormClose. Carregar must run before any action, since all of them read
 * FDMCadastro.
 */
#include "UFCicloProdutivo_Apontamento.h"

#include "ClassCaixasDeDialogos.h"
#include "ClassUtil_UI.h"
#include "UDMMobileCadPCP_CicloProdutivo.h"
#include "UDMMobileCadPCP_CicloProdutivoTempos.h"
#include "UFHistorico.h"
#include "UPaiPrincipal.h"

using CicloTela::Passo;
using CicloTela::TAguarde;
using CicloTela::TMotivoEncontrado;
using TDM = TDMMobileCadPCP_CicloProdutivo;

namespace {

const QString Aguarde = QStringLiteral("Aguarde");
// Text of a reason edit with no reason set; it is put back at construction, on each start page and
// on a new record.
const QString MotivoIndefinido = QStringLiteral("[0] INDEFINIDO");

} // namespace

TFCicloProdutivo_Apontamento::TFCicloProdutivo_Apontamento(TServicos& Servicos, const TNomes& Nomes, TTextos Textos)
    : TFPai(Servicos), FTextos(std::move(Textos))
{
    // Nomes supplies the QML object names, so one class can back the view of each screen.
    TabControl = new TTabControlModel(QStringLiteral("TabControl"), Nomes.Paginas, this);
    Lista = new TDataSetListModel(Nomes.Lista, this);
    Lista->SetEstiloPadrao(Nomes.EstiloLista);
    Lista->SetTamanhoPagina(0);
    // With AUTOINC_APONT as the tag field, each list item's Tag is the record code that
    // AbrirDaLista passes to CarregarInformacoes.
    Lista->SetCampoTag(QStringLiteral("AUTOINC_APONT"));
    // Maps the DESCRICAO_MOTIVO field to the name motivo.
    Lista->SetMapeamentos({{QStringLiteral("DESCRICAO_MOTIVO"), QStringLiteral("motivo")}});
    auto rotulo = [this](const QString& nome) { return new TLabelModel(nome, this); };
    LblTituloInformacoes = rotulo(QStringLiteral("LblTituloInformacoes"));
    CardCiclo = new CicloTela::TCartaoCiclo(this);
    LblCardTitulo = rotulo(QStringLiteral("LblCardTitulo"));
    LblCardMotivo = rotulo(QStringLiteral("LblCardMotivo"));
    LblCardInicio = rotulo(QStringLiteral("LblCardInicio"));
    LblCardFim = rotulo(QStringLiteral("LblCardFim"));
    LblCardTotal = rotulo(QStringLiteral("LblCardTotal"));
    LblMotivoIniciar = rotulo(Nomes.RotuloMotivoIniciar);
    LblMotivoCadastro = rotulo(Nomes.RotuloMotivoCadastro);
    EdtMotivoIniciar = new TEditModel(Nomes.EditMotivoIniciar, this);
    EdtMotivoCadastro = new TEditModel(Nomes.EditMotivoCadastro, this);
    // Both reason edits take numbers, start at the undefined text, and on exit go through
    // EventoGenericoEditExit, which asks their TCampoCodigo to leave.
    for (TEditModel* e : {EdtMotivoIniciar, EdtMotivoCadastro}) {
        e->SetNumeric(true);
        connect(e, &TEditModel::exited, this, [this, e] { EventoGenericoEditExit(e); });
        e->SetText(MotivoIndefinido);
    }
    TmeInicio = new TTimeEditModel(Nomes.InicioCadastro, this);
    TmeFim = new TTimeEditModel(Nomes.FimCadastro, this);
    // Date 0 is the empty time used again by PrepararCadastro.
    TmeInicio->SetDate(0);
    TmeFim->SetDate(0);

    // Builds a TCampoCodigo over label, edit and a new search button: Buscar looks a typed code
    // up, AoEntrar makes it the only field in edit, and esperarCodigo decides whether its search
    // waits for a pending code.
    auto campoMotivo = [this](TLabelModel* rotulo, TEditModel* edit, const QString& botao, bool esperarCodigo) {
        auto* campo = new TCampoCodigo(rotulo, edit, new TButtonModel(botao, this), this);
        campo->Buscar = [this](int64_t codigo) { BuscarMotivo(codigo); };
        campo->AoEntrar = [this, edit] { EventoGenericoEditEnter(edit); };
        campo->AoPesquisar = [this, esperarCodigo] { PesquisarMotivo(esperarCodigo); };
        // The field is left on the edit's own exit (Return or focus out), connected above.
        campo->SaiAoPerderFoco = false;
        campo->SoEmEdicao = true;
        return campo;
    };
    CampoMotivoIniciar = campoMotivo(LblMotivoIniciar, EdtMotivoIniciar, Nomes.BotaoMotivoIniciar, true);
    // The edit page's search waits for a pending code only when the screen's texts ask for it.
    CampoMotivoCadastro = campoMotivo(LblMotivoCadastro, EdtMotivoCadastro, Nomes.BotaoMotivoCadastro,
                                      FTextos.PesquisaCadastroEsperaCodigo);
}

TFCicloProdutivo_Apontamento::~TFCicloProdutivo_Apontamento() = default;

void TFCicloProdutivo_Apontamento::FormCreate()
{
    TFPai::FormCreate();
    // Made once the form exists, since it is built from *this; BuscarMotivo and PesquisarMotivo
    // dereference it, so they must not run after FormClose.
    ConsultaMotivo = std::make_unique<CicloTela::TConsultaMotivo>(*this);
}

void TFCicloProdutivo_Apontamento::FormActivate()
{
    TFPai::FormActivate();
    // The cycle card starts collapsed each time the screen is shown.
    CardCiclo->Recolher();
}

void TFCicloProdutivo_Apontamento::FormClose()
{
    // The lookup is released before the base form closes.
    ConsultaMotivo.reset();
    TFPai::FormClose();
}

void TFCicloProdutivo_Apontamento::MostrarPagina(TPaginaApontamento Pagina, bool Animado)
{
    TabControl->SetActiveTab(Pagina, Animado);
}

void TFCicloProdutivo_Apontamento::Carregar(TDM* ADMCadastro, TTipoCarregamento TipoDeCarregamento,
                                            int64_t CodigoApontamento)
{
    // Stored first, because every load path below reads it.
    FDMCadastro = ADMCadastro;
    // For example, tcCadastro with code 0 prepares a new record, and with a code loads that record
    // for editing.
    switch (TipoDeCarregamento) {
    case tcLista:
        CarregarLista();
        MostrarPagina(PgLista);
        break;
    case tcInformacoes:
        CarregarInformacoes(CodigoApontamento);
        MostrarPagina(PgInformacoes);
        break;
    case tcIniciar:
        PrepararInicio();
        MostrarPagina(PgIniciar);
        break;
    case tcCadastro:
        PrepararCadastro(CodigoApontamento);
        MostrarPagina(PgCadastro);
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// List and details

void TFCicloProdutivo_Apontamento::CarregarLista()
{
    Lista->Limpar();
    // The list is detached before FCDSLista is replaced, because assigning the new copy destroys
    // the dataset the list pointed at.
    Lista->SetDataSet(nullptr);
    // A sorted copy: the module's own dataset keeps its order and cursor. Newest first on the cycle's
    // own timeline, so that on a night shift 00:30 comes above 23:50.
    auto copia = std::make_unique<TClientDataSet>(FTextos.CopiaLista);
    const TDateTime inicioDoCiclo =
        TimeOf(FDMCadastro->CDSCadastro.FieldByName(QStringLiteral("HORARIO_INICIO_CICLOPCP"))->AsDateTime());
    // An internal calculated field that the handler fills for each row with the start time's
    // position relative to the cycle's start; the index sorts on it.
    copia->AddField(QStringLiteral("PosicaoNoCiclo"), ftFloat, 0, fkInternalCalc);
    copia->OnCalcFields = [inicioDoCiclo](TClientDataSet& ds) {
        ds.FieldByName(QStringLiteral("PosicaoNoCiclo"))
            ->SetAsFloat(TTemposDoCiclo::PosicaoNoCiclo(
                TimeOf(ds.FieldByName(QStringLiteral("HORAINICIO_APONT"))->AsDateTime()), inicioDoCiclo));
    };
    copia->SetData(Registros().Data());
    copia->SetIndexFieldNames(QStringLiteral("PosicaoNoCiclo DESC"));
    FCDSLista = std::move(copia);
    Lista->SetDataSet(FCDSLista.get());
    Lista->PreencherLista();
}

void TFCicloProdutivo_Apontamento::Localizar(int64_t Codigo)
{
    // Locate moves the cursor of Registros, which the later FieldByName reads use; a miss shows
    // NaoEncontrado followed by the code.
    if (!Registros().Locate(QStringLiteral("AUTOINC_APONT"), Variant(qint64(Codigo))))
        TCaixasDeDialogo::Erro(FTextos.NaoEncontrado + QString::number(Codigo));
}

void TFCicloProdutivo_Apontamento::CarregarInformacoes(int64_t Codigo)
{
    Localizar(Codigo);
    // Remembered for the edit, delete and history buttons of the details page.
    FCodigoExibido = Codigo;
    CardCiclo->Preencher(FDMCadastro->CDSCadastro);

    const TClientDataSet& R = Registros();
    auto campo = [&R](const char* nome) { return R.FieldByName(QString::fromLatin1(nome)); };
    // The title is FTextos.Titulo followed by the code, for example the prefix then 42.
    const QString titulo = FTextos.Titulo + QString::number(Codigo);
    LblTituloInformacoes->SetText(titulo);
    LblCardTitulo->SetText(titulo);
    LblCardMotivo->SetText(campo("DESCRICAO_MOTIVO")->AsString());
    LblCardInicio->SetText(CicloTela::Hora(campo("HORAINICIO_APONT")->AsDateTime()));
    LblCardFim->SetText(CicloTela::Hora(campo("HORAFIM_APONT")->AsDateTime()));
    LblCardTotal->SetText(CicloTela::Hora(campo("TEMPOTOTAL_APONT")->AsDateTime()));
    // The subclass fills its own labels from the same located row after the shared ones.
    PreencherInformacoes(R);
}

void TFCicloProdutivo_Apontamento::AbrirDaLista(int Indice)
{
    Evento([&] {
        // An index outside the list is ignored without loading anything.
        if (Indice < 0 || Indice >= Lista->Count())
            return;
        // The wait box lasts for the rest of the block.
        TAguarde aguarde(Principal(), QStringLiteral("Carregando apontamento"), Aguarde);
        CarregarInformacoes(Lista->Item(Indice).Tag);
        MostrarPagina(PgInformacoes, true);
    });
}

void TFCicloProdutivo_Apontamento::LblBtnMaisDetalhesCicloClick()
{
    CardCiclo->AlternarDetalhes();
}

// ---------------------------------------------------------------------------------------------
// Adding: by the cycle's state

void TFCicloProdutivo_Apontamento::Adicionar()
{
    Evento([this] {
        TAguarde aguarde(Principal(), QString(), Aguarde);
        // The cycle state picks the path: a finished cycle opens the edit page for a new record,
        // an open interruption or adjustment is first confirmed and finished, and a waiting or
        // started cycle opens the start page.
        switch (FDMCadastro->EstadoDoCiclo()) {
        case TDM::ecFinalizado:
            aguarde.Atualizar(QStringLiteral("Carregando cadastro"), Aguarde);
            Passo(FTextos.ErroAbrirCadastro, [this] {
                PrepararCadastro(0);
                MostrarPagina(PgCadastro, true);
            });
            break;
        case TDM::ecInterrupcao:
            FinalizarAbertoECarregarInicio(false, aguarde);
            break;
        case TDM::ecAjuste:
            FinalizarAbertoECarregarInicio(true, aguarde);
            break;
        case TDM::ecEspera:
        case TDM::ecIniciado:
            aguarde.Atualizar(QStringLiteral("Abrindo cadastro"), Aguarde);
            Passo(FTextos.ErroAbrirFormulario, [this] {
                PrepararInicio();
                MostrarPagina(PgIniciar, true);
            });
            break;
        }
    });
}

void TFCicloProdutivo_Apontamento::FinalizarAbertoECarregarInicio(bool Ajuste, TAguarde& Aguarde_)
{
    // The callback captures Ajuste and Aguarde_ by reference, so it must run while this call and
    // the caller's wait box are still alive.
    TCaixasDeDialogo::Confirma(Ajuste ? FTextos.FinalizarAjuste : FTextos.FinalizarInterrupcao, [&](int resposta) {
        if (resposta != mrYes)
            return;
        if (Ajuste) {
            Aguarde_.Atualizar(QStringLiteral("Finalizando ajuste"), Aguarde);
            Passo(QStringLiteral("Erro na tentativa de finalizar o ajuste de máquina atual"),
                  [this] { FDMCadastro->FinalizarAjusteDeMaquina(); });
        }
        // An interruption is finished whenever Ajuste is false; with an adjustment, only if
        // FinalizaInterrupcaoSobAjuste is set and the state read after finishing the adjustment is
        // ecInterrupcao, in which case both are finished in turn.
        if (!Ajuste || (FTextos.FinalizaInterrupcaoSobAjuste && FDMCadastro->EstadoDoCiclo() == TDM::ecInterrupcao)) {
            Aguarde_.Atualizar(QStringLiteral("Finalizando interrupção"), Aguarde);
            Passo(QStringLiteral("Erro na tentativa de finalizar a interrupção atual"),
                  [this] { FDMCadastro->FinalizarInterrupcao(); });
        }
        Aguarde_.Atualizar(QStringLiteral("Carregando formulário"), Aguarde);
        Passo(FTextos.ErroAbrirFormulario, [this] {
            PrepararInicio();
            MostrarPagina(PgIniciar, true);
        });
    });
}

// ---------------------------------------------------------------------------------------------
// Start page

void TFCicloProdutivo_Apontamento::PrepararInicio()
{
    // Pending codes of both fields are dropped before the start edit is reset; the subclass's own
    // fields are prepared last.
    EsquecerMotivo();
    EdtMotivoIniciar->SetText(MotivoIndefinido);
    // An empty prompt matters because MotivoNaoEncontrado puts the prompt back as the edit's text.
    EdtMotivoIniciar->SetPrompt(QString());
    PrepararInicioProprio();
}

void TFCicloProdutivo_Apontamento::IniciarClick()
{
    Evento([this] {
        // The code being typed is looked up when the field is left; that comes first.
        if (CodigoPendente())
            return;
        const QString motivo = TCampoCodigo::Texto(EdtMotivoIniciar);
        // An empty MotivoObrigatorio makes the reason optional; otherwise a reason code of 0
        // blocks the start.
        if (!FTextos.MotivoObrigatorio.isEmpty() && TUtilUI::ExtrairCod(motivo) == 0) {
            TCaixasDeDialogo::Aviso(FTextos.MotivoObrigatorio);
            return;
        }
        {
            TAguarde aguarde(Principal());
            Passo(FTextos.ErroIniciar, [&] { Iniciar(motivo); });
        }
        Principal().FecharForm(this, true);
    });
}

void TFCicloProdutivo_Apontamento::Fechar()
{
    Evento([this] { Principal().FecharForm(this, true); });
}

// ---------------------------------------------------------------------------------------------
// Edit page

void TFCicloProdutivo_Apontamento::PrepararCadastro(int64_t Codigo)
{
    EsquecerMotivo();
    EdtMotivoCadastro->SetPrompt(QString());
    // A code of 0 means a new record; any other is loaded for editing.
    if (Codigo != 0) {
        FEstadoCadastro = eciEdicaoCadastro;
        Localizar(Codigo);
        FCodigoEmEdicao = Codigo;
        const TClientDataSet& R = Registros();
        auto campo = [&R](const char* nome) { return R.FieldByName(QString::fromLatin1(nome)); };
        EdtMotivoCadastro->SetText(
            TUtilUI::FormatarCodDesc(campo("MOTIVO_FALHA_APTDET")->AsLargeInt(), campo("DESCRICAO_MOTIVO")->AsString()));
        TmeInicio->SetDate(TimeOf(campo("HORAINICIO_APONT")->AsDateTime()));
        // An open record keeps no end time: its end cannot be edited.
        if (campo("HORAFIM_APONT")->IsNull()) {
            // With the end disabled and at 0, GravarClick sends -1 as the end.
            TmeFim->SetEnabled(false);
            TmeFim->SetDate(0);
        } else {
            TmeFim->SetEnabled(true);
            TmeFim->SetDate(TimeOf(campo("HORAFIM_APONT")->AsDateTime()));
        }
        // The hook runs after the shared fields; for a new record it gets nullptr.
        PrepararCadastroProprio(&R);
    } else {
        FEstadoCadastro = eciNovoCadastro;
        FCodigoEmEdicao = 0;
        EdtMotivoCadastro->SetText(MotivoIndefinido);
        PrepararCadastroProprio(nullptr);
        TmeInicio->SetDate(0);
        TmeFim->SetDate(0);
    }
}

// Returns an empty string when the record may be saved, otherwise the warning text; checks run in
// order (reason, outside the cycle, overlap) and the first failing one wins.
QString TFCicloProdutivo_Apontamento::ValidarCadastro()
{
    const TDateTime inicio = TmeInicio->Date();
    const TDateTime fim = TmeFim->Date();
    if (!FTextos.MotivoObrigatorio.isEmpty() && TUtilUI::ExtrairCod(TCampoCodigo::Texto(EdtMotivoCadastro)) == 0)
        return FTextos.MotivoObrigatorio;
    if (FDMCadastro->VerificarTempoForaDoCiclo(inicio, fim))
        return FTextos.ForaDoCiclo;
    // Only an edit passes its own code; a new record passes 0.
    if (Conflito(FEstadoCadastro == eciEdicaoCadastro ? FCodigoEmEdicao : 0, inicio, fim))
        return FTextos.Conflito;
    return QString();
}

void TFCicloProdutivo_Apontamento::GravarClick()
{
    Evento([this] {
        const QString recusa = ValidarCadastro();
        if (!recusa.isEmpty()) {
            TCaixasDeDialogo::Aviso(recusa);
            return;
        }
        // Set only after Passo inside the confirmation, so the form closes only when the user said
        // yes and the save ran.
        bool gravou = false;
        TCaixasDeDialogo::Confirma(FTextos.ConfirmaGravar, [&](int resposta) {
            if (resposta != mrYes)
                return;
            TAguarde aguarde(Principal());
            const bool edicao = FEstadoCadastro == eciEdicaoCadastro;
            const QString motivo = TCampoCodigo::Texto(EdtMotivoCadastro);
            // An open record keeps no end time.
            const TDateTime fim = TmeFim->Enabled() ? TDateTime(TmeFim->Date()) : TDateTime(-1);
            Passo(FTextos.ErroGravar, [&] {
                // The module updates its current row: make sure it is the one on the page.
                if (edicao)
                    Localizar(FCodigoEmEdicao);
                // A new record is saved with code 0.
                Gravar(edicao ? FCodigoEmEdicao : 0, motivo, TmeInicio->Date(), fim);
            });
            gravou = true;
        });
        if (gravou)
            Principal().FecharForm(this, true);
    });
}

void TFCicloProdutivo_Apontamento::VoltarDoCadastro()
{
    // Back from the edit page returns to the details when editing and to the list when the record
    // is new.
    Evento([this] { MostrarPagina(FEstadoCadastro == eciEdicaoCadastro ? PgInformacoes : PgLista, true); });
}

// ---------------------------------------------------------------------------------------------
// Details: edit and delete

void TFCicloProdutivo_Apontamento::ImgBtnEditarClick()
{
    Evento([this] {
        TAguarde aguarde(Principal(), QStringLiteral("Preparando edição"), Aguarde);
        PrepararCadastro(FCodigoExibido);
        MostrarPagina(PgCadastro, true);
    });
}

void TFCicloProdutivo_Apontamento::ImgBtnApagarClick()
{
    Evento([this] {
        TCaixasDeDialogo::Confirma(FTextos.ConfirmaApagar, [this](int resposta) {
            if (resposta != mrYes)
                return;
            TAguarde aguarde(Principal());
            Passo(FTextos.ErroApagar, [this] {
                // The cursor is located again so Excluir acts on the record shown on the details
                // page.
                Localizar(FCodigoExibido);
                Excluir();
            });
            aguarde.Atualizar(QStringLiteral("Carregando lista"), Aguarde);
            // If reloading the list fails, the screen is closed and ErroLista is shown with the
            // exception's message.
            try {
                CarregarLista();
                MostrarPagina(PgLista, true);
            } catch (const std::exception& e) {
                Principal().FecharForm(this, true);
                TCaixasDeDialogo::Erro(FTextos.ErroLista, ExceptionMessage(e));
            }
        });
    });
}

void TFCicloProdutivo_Apontamento::BtnHistoricoClick()
{
    Evento([this] {
        // Passes the cycle's code and the shown record's code, narrowed to 32 bits.
        TFHistorico::Abrir(*this, FDMCadastro->CDSCadastro.FieldByName(QStringLiteral("CODIGO_CICLOPCP"))->Value().ToInt(),
                           static_cast<int32_t>(FCodigoExibido));
    });
}

// ---------------------------------------------------------------------------------------------
// Navigation

void TFCicloProdutivo_Apontamento::BarraNavInformacoessbtnVoltarClick()
{
    Evento([this] { MostrarPagina(PgLista, true); });
}

void TFCicloProdutivo_Apontamento::HardwareBackButtonTap()
{
    // Back closes the screen from the list and start pages, goes to the list from the details, and
    // on the edit page acts as its back button.
    switch (TabControl->TabIndex()) {
    case PgLista:
    case PgIniciar:
        Fechar();
        break;
    case PgInformacoes:
        BarraNavInformacoessbtnVoltarClick();
        break;
    default:
        VoltarDoCadastro();
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// The reason fields

TCampoCodigo* TFCicloProdutivo_Apontamento::CampoDe(TEditModel* Edit) const
{
    // Any other edit gives nullptr, so the enter and exit handlers ignore it.
    if (Edit == EdtMotivoIniciar)
        return CampoMotivoIniciar;
    if (Edit == EdtMotivoCadastro)
        return CampoMotivoCadastro;
    return nullptr;
}

bool TFCicloProdutivo_Apontamento::CodigoPendente() const
{
    // True while either field holds a typed code not yet looked up.
    return CampoMotivoIniciar->CodigoPendente() || CampoMotivoCadastro->CodigoPendente();
}

void TFCicloProdutivo_Apontamento::EsquecerMotivo()
{
    CampoMotivoIniciar->Esquecer();
    CampoMotivoCadastro->Esquecer();
}

TEditModel* TFCicloProdutivo_Apontamento::CampoMotivoVisivel() const
{
    // A lookup result goes to the start edit on the start page and to the edit page's edit on
    // every other tab.
    return TabControl->TabIndex() == PgIniciar ? EdtMotivoIniciar : EdtMotivoCadastro;
}

void TFCicloProdutivo_Apontamento::EventoGenericoEditEnter(TEditModel* Sender)
{
    Evento([&] {
        if (TCampoCodigo* campo = CampoDe(Sender)) {
            EsquecerMotivo(); // one field is typed in at a time
            campo->Entrar();
        }
    });
}

bool TFCicloProdutivo_Apontamento::EventoGenericoEditExit(TEditModel* Sender)
{
    // An edit that is not a reason field is always accepted.
    bool aceito = true;
    Evento([&] {
        if (TCampoCodigo* campo = CampoDe(Sender))
            aceito = campo->Sair();
    });
    return aceito;
}

void TFCicloProdutivo_Apontamento::BuscarMotivo(int64_t Codigo)
{
    // Code 0 is filled in at once as undefined, without a query.
    if (Codigo == 0) {
        PreencherMotivo({0, QStringLiteral("INDEFINIDO"), true});
        return;
    }
    ConsultaMotivo->Executar(Codigo, [this, Codigo](const TMotivoEncontrado* motivo) {
        if (motivo)
            PreencherMotivo(*motivo);
        else
            MotivoNaoEncontrado(Codigo);
    });
}

void TFCicloProdutivo_Apontamento::MotivoNaoEncontrado(int64_t Codigo)
{
    TEditModel* campo = CampoMotivoVisivel();
    // The edit gets back its prompt text, and focus returns to it once the warning is closed.
    campo->SetText(campo->Prompt());
    EsquecerMotivo();
    TCaixasDeDialogo::Aviso(QStringLiteral("Não foi encontrado um motivo com o código ") + QString::number(Codigo),
                            [campo](int) { campo->SetFocus(); });
}

void TFCicloProdutivo_Apontamento::PreencherMotivo(const TMotivoEncontrado& Motivo)
{
    const bool inicio = TabControl->TabIndex() == PgIniciar;
    (inicio ? EdtMotivoIniciar : EdtMotivoCadastro)->SetText(TUtilUI::FormatarCodDesc(Motivo.Codigo, Motivo.Descricao));
    // The hook runs after the edit shows the reason; the base version does nothing.
    AoPreencherMotivo(inicio, Motivo);
    // The pending state is cleared after filling, so the code is not looked up again.
    EsquecerMotivo();
}

void TFCicloProdutivo_Apontamento::AoPreencherMotivo(bool /*PaginaInicio*/, const TMotivoEncontrado& /*Motivo*/) {}

void TFCicloProdutivo_Apontamento::PesquisarMotivo(bool EsperarCodigo)
{
    Evento([this, EsperarCodigo] {
        // When waiting, a search pressed while a typed code is pending is ignored; the code's own
        // lookup comes first.
        if (EsperarCodigo && CodigoPendente())
            return;
        ConsultaMotivo->Abrir([this](const TMotivoEncontrado& motivo) { PreencherMotivo(motivo); });
    });
}
