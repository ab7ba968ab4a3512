/*
 * Fills the shared interruption-and-adjustment screen with what is specific to interruptions: the
 * control names, the texts, the list item's contents, the details page's type and planned-flag
 * rows, and the planned/unplanned choice on the start and edit pages. The base class drives every
 * flow and calls these overrides at fixed points. Each override reads or writes the data module's
 * CDSInterrupcoes or calls its interruption operations, so FDMCadastro must already be set by the
 * base's Carregar. The planned flag lives in two check-box pairs, one per page, and SetPrevista
 * keeps each pair opposite.
 */
#include "UFCicloProdutivo_Interrupcao.h"

#include "ClassUtil_UI.h"
#include "UDMMobileCadPCP_CicloProdutivo.h"

namespace {

// Turns the reason's TIPOINTERRUPCAO_MOTIVO into the word on the details card: 1 gives "parada", 2
// gives "trabalhando", and any other value, zero included, gives "indefinida".
QString TipoDaInterrupcao(int Tipo)
{
    switch (Tipo) {
    case 1:
        return QStringLiteral("parada");
    case 2:
        return QStringLiteral("trabalhando");
    default:
        return QStringLiteral("indefinida");
    }
}

// Paginas must follow the base's page order (list, details, start, edit), because the base
// addresses pages by TPaginaApontamento index.
TFCicloProdutivo_Apontamento::TNomes Nomes()
{
    return {
        .Paginas = {QStringLiteral("TbiListaInterrupcoes"), QStringLiteral("TbiInformacoesInterrupcao"),
                    QStringLiteral("TbiIniciarInterrupcao"), QStringLiteral("TbiCadastroInterrupcao")},
        .Lista = QStringLiteral("LbxInterrupcoes"),
        .EstiloLista = QStringLiteral("ListboxItemStyle_Interrupcao"),
        .RotuloMotivoIniciar = QStringLiteral("LblMotivoIniciarInterrupcao"),
        .EditMotivoIniciar = QStringLiteral("EdtMotivoIniciarInterrupcao"),
        .BotaoMotivoIniciar = QStringLiteral("BtnEditMotivoIniciarInterrupcao"),
        .RotuloMotivoCadastro = QStringLiteral("LblMotivoCadastroInterrupcao"),
        .EditMotivoCadastro = QStringLiteral("EdtMotivoCadastroInterrupcao"),
        .BotaoMotivoCadastro = QStringLiteral("BtnEditMotivoCadastroInterrupcao"),
        .InicioCadastro = QStringLiteral("TmeInicioCadastro"),
        .FimCadastro = QStringLiteral("TmeFimCadastro"),
    };
}

// NaoEncontrado and Titulo end in a space because the base appends text to them, such as a record
// code.
TFCicloProdutivo_Apontamento::TTextos Textos()
{
    return {
        .CopiaLista = QStringLiteral("CDSListaInterrupcoes"),
        .NaoEncontrado = QStringLiteral("Não foi encontrada nenhuma Interrupção de código "),
        .Titulo = QStringLiteral("Interrupção "),
        .ErroAbrirCadastro = QStringLiteral("Erro na tentativa de abrir a interrupção"),
        .ErroAbrirFormulario = QStringLiteral("Erro na tentativa de abrir o formulário de interrupção"),
        .FinalizarAjuste = QStringLiteral("Para iniciar uma nova interrupção, o ajuste de máquina atual será "
                                          "finalizado. Deseja continuar?"),
        .FinalizarInterrupcao = QStringLiteral("Para iniciar uma nova interrupção, a interrupção atual será "
                                               "finalizada. Deseja continuar?"),
        .MotivoObrigatorio = QStringLiteral("Deve ser informado o motivo da interrupção"),
        .ErroIniciar = QStringLiteral("Erro na tentativa de iniciar a interrupção"),
        .ForaDoCiclo = QStringLiteral("O tempo da interrupção está fora do limites de tempo do ciclo"),
        .Conflito = QStringLiteral("O periodo compreendido entre o início e fim dessa interrupção, está em conflito "
                                   "com o periodo de outra interrupção ou ajuste de máquina"),
        .ConfirmaGravar = QStringLiteral("Deseja gravar interrupção?"),
        .ErroGravar = QStringLiteral("Erro na tentativa de gravar a interrupção"),
        .ConfirmaApagar = QStringLiteral("Tem certeza que deseja apagar a interrupção?"),
        .ErroApagar = QStringLiteral("Erro na tentativa de deletar a interrupção"),
        .ErroLista = QStringLiteral("Erro na tentativa de mostrar a lista de interrupções"),
        // An interruption still open under the adjustment ends too: the new one takes its place.
        .FinalizaInterrupcaoSobAjuste = true,
        .PesquisaCadastroEsperaCodigo = false,
    };
}

} // namespace

// The base constructor builds the shared models from these names and texts; the body then
// publishes them under this view's names and adds the interruption-only controls.
TFCicloProdutivo_Interrupcao::TFCicloProdutivo_Interrupcao(TServicos& Servicos)
    : TFCicloProdutivo_Apontamento(Servicos, Nomes(), Textos())
{
    // Aliases, not copies: LbxInterrupcoes and the other renamed members below point at the base's
    // own models, so the view's properties and the base's flows use the same objects.
    LbxInterrupcoes = Lista;
    // Each list item shows whether the interruption was planned, as text and in CorSim or CorNao,
    // plus its start, end and total time formatted by CicloTela::Hora.
    LbxInterrupcoes->AoCriarItem = [](const TClientDataSet& linha, TDataSetListModel::TItem& item) {
        auto campo = [&linha](const char* nome) { return linha.FieldByName(QString::fromLatin1(nome)); };
        // Only the exact value "S" counts as planned. An empty or any other value shows
        // "Interrupção não prevista" in red.
        const bool prevista = campo("PREVISTA_APONT")->AsString() == QLatin1String("S");
        item.SetElemento(QStringLiteral("prevista"), prevista ? QStringLiteral("Interrupção prevista")
                                                               : QStringLiteral("Interrupção não prevista"));
        item.SetElemento(QStringLiteral("prevista.Color"), prevista ? CorSim : CorNao);
        item.SetElemento(QStringLiteral("inicio"), CicloTela::Hora(campo("HORAINICIO_APONT")->AsDateTime()));
        item.SetElemento(QStringLiteral("fim"), CicloTela::Hora(campo("HORAFIM_APONT")->AsDateTime()));
        item.SetElemento(QStringLiteral("total"), CicloTela::Hora(campo("TEMPOTOTAL_APONT")->AsDateTime()));
    };
    LblCardTipo = new TLabelModel(QStringLiteral("LblCardTipo"), this);
    LblCardPrevista = new TLabelModel(QStringLiteral("LblCardPrevista"), this);
    LblMotivoIniciarInterrupcao = LblMotivoIniciar;
    EdtMotivoIniciarInterrupcao = EdtMotivoIniciar;
    LblMotivoCadastroInterrupcao = LblMotivoCadastro;
    EdtMotivoCadastroInterrupcao = EdtMotivoCadastro;
    TmeInicioCadastro = TmeInicio;
    TmeFimCadastro = TmeFim;
    RbSimIniciarInterrupcao = new TCheckBoxModel(QStringLiteral("RbSimIniciarInterrupcao"), this);
    RbNaoIniciarInterrupcao = new TCheckBoxModel(QStringLiteral("RbNaoIniciarInterrupcao"), this);
    RbSimCadastroInterrupcao = new TCheckBoxModel(QStringLiteral("RbSimCadastroInterrupcao"), this);
    RbNaoCadastroInterrupcao = new TCheckBoxModel(QStringLiteral("RbNaoCadastroInterrupcao"), this);
    // Both pages start with "planned" chosen, and each pair is set as a whole so that Sim and Nao
    // never show the same state.
    SetPrevista(true, true);
    SetPrevista(false, true);
}

// Relies on FDMCadastro being set; the base only calls this after Carregar.
TClientDataSet& TFCicloProdutivo_Interrupcao::Registros() const
{
    return FDMCadastro->CDSInterrupcoes;
}

void TFCicloProdutivo_Interrupcao::PreencherInformacoes(const TClientDataSet& Registro)
{
    auto campo = [&Registro](const char* nome) { return Registro.FieldByName(QString::fromLatin1(nome)); };
    // For example, type 2 gives "Interrupção do tipo trabalhando".
    LblCardTipo->SetText(QStringLiteral("Interrupção do tipo ") +
                         TipoDaInterrupcao(campo("TIPOINTERRUPCAO_MOTIVO")->AsInteger()));
    // Same "S" rule as the list item. The card shows SIM in CorSim or NÃO in CorNao.
    const bool prevista = campo("PREVISTA_APONT")->AsString() == QLatin1String("S");
    LblCardPrevista->SetText(prevista ? QStringLiteral("SIM") : QStringLiteral("NÃO"));
    LblCardPrevista->SetColor(prevista ? CorSim : CorNao);
}

// ---------------------------------------------------------------------------------------------
// Planned or not

bool TFCicloProdutivo_Interrupcao::Prevista(bool PaginaInicio) const
{
    // Only the Sim box is read. This is enough because SetPrevista always sets the Nao box to its
    // opposite.
    return (PaginaInicio ? RbSimIniciarInterrupcao : RbSimCadastroInterrupcao)->IsChecked();
}

// PaginaInicio picks the start page's pair; otherwise the edit page's pair is used.
void TFCicloProdutivo_Interrupcao::SetPrevista(bool PaginaInicio, bool Valor)
{
    (PaginaInicio ? RbSimIniciarInterrupcao : RbSimCadastroInterrupcao)->SetIsChecked(Valor);
    (PaginaInicio ? RbNaoIniciarInterrupcao : RbNaoCadastroInterrupcao)->SetIsChecked(!Valor);
}

// A click on either box of a pair sets the whole pair, so clicking Nao on the edit page gives
// Prevista(false) == false. A sender outside the four boxes changes nothing.
void TFCicloProdutivo_Interrupcao::RbPrevistaClick(TCheckBoxModel* Sender)
{
    if (Sender == RbSimIniciarInterrupcao || Sender == RbNaoIniciarInterrupcao)
        SetPrevista(true, Sender == RbSimIniciarInterrupcao);
    else if (Sender == RbSimCadastroInterrupcao || Sender == RbNaoCadastroInterrupcao)
        SetPrevista(false, Sender == RbSimCadastroInterrupcao);
}

// A found reason carries its own planned flag, and it replaces whatever the operator had chosen on
// that page. The operator can still change it afterwards.
void TFCicloProdutivo_Interrupcao::AoPreencherMotivo(bool PaginaInicio, const CicloTela::TMotivoEncontrado& Motivo)
{
    SetPrevista(PaginaInicio, Motivo.Prevista);
}

// ---------------------------------------------------------------------------------------------
// Start and edit pages

void TFCicloProdutivo_Interrupcao::PrepararInicioProprio()
{
    // Each new start resets the choice to planned.
    SetPrevista(true, true);
}

void TFCicloProdutivo_Interrupcao::Iniciar(const QString& Motivo)
{
    // The reason text is split into code and description by TUtilUI, and the start page's flag
    // goes with them.
    FDMCadastro->IniciarInterrupcao(TUtilUI::ExtrairCod(Motivo), TUtilUI::ExtrairDesc(Motivo), Prevista(true));
}

void TFCicloProdutivo_Interrupcao::PrepararCadastroProprio(const TClientDataSet* Registro)
{
    // With nullptr (a new record) the flag starts as planned. Otherwise it follows the row's
    // PREVISTA_APONT, where "S" means planned.
    SetPrevista(false, !Registro ||
                           Registro->FieldByName(QStringLiteral("PREVISTA_APONT"))->AsString() == QLatin1String("S"));
}

bool TFCicloProdutivo_Interrupcao::Conflito(int64_t Ignorar, TDateTime Inicio, TDateTime Fim) const
{
    // Ignorar is passed through so that the data module can leave the record being edited out of
    // the check.
    return FDMCadastro->VerificarConflitoEmTempoDeInterrupcao(Ignorar, Inicio, Fim);
}

void TFCicloProdutivo_Interrupcao::Gravar(int64_t Codigo, const QString& Motivo, TDateTime Inicio, TDateTime Fim)
{
    // Uses the edit page's flag, never the start page's.
    FDMCadastro->GravarInterrupcao(Codigo, TUtilUI::ExtrairCod(Motivo), TUtilUI::ExtrairDesc(Motivo), Prevista(false),
                                   Inicio, Fim);
}

void TFCicloProdutivo_Interrupcao::Excluir()
{
    // Acts on the module's current row, which the base positions before calling this.
    FDMCadastro->ExcluirInterrupcaoSelecionada();
}
