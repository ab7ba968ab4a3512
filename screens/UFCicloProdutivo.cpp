/*
 * Drives the screen of one open production cycle, plus pieces shared with its sub-screens: a
 * scoped wait box, a step wrapper that reports ordinary failures, placeholder-aware date and time
 * text, a collapsible cycle card and a reason lookup. One data module, made in FormCreate, holds
 * the cycle; its CDSCadastro row feeds four header bars, one per tab page, and its state picks the
 * page. Carregar opens a cycle and starts it if it waits, and buttons open sub-screens sharing the
 * module or finish interruption, adjustment and cycle. FormActivate runs on each return and
 * redraws from the module.
 */
#include "UFCicloProdutivo.h"

#include "ClassCaixasDeDialogos.h"
#include "UDMMobileCadPCP_CicloProdutivo.h"
#include "UFCicloProdutivo_Ajuste.h"
#include "UFCicloProdutivo_Interrupcao.h"
#include "UFCicloProdutivo_Producao.h"
#include "UFHistorico.h"
#include "UFDesempenho.h"
#include "UDMPrincipal.h"
#include "UHome.h"
#include "UPaiPrincipal.h"
#include "UtilsApontamento.h"

#include <ClassConsulta_Motivo.h>
#include <ClientDataSet.h>


using TDM = TDMMobileCadPCP_CicloProdutivo;

// ---------------------------------------------------------------------------------------------
// Shared pieces

namespace CicloTela {

// Shows the main form's wait box for as long as the object lives; the destructor closes it, so a
// scope that throws still leaves no box open.
TAguarde::TAguarde(TFPaiPrincipal& Principal, const QString& Titulo, const QString& Texto) : FPrincipal(Principal)
{
    FPrincipal.AbrirAguarde(Titulo, Texto);
}

TAguarde::~TAguarde()
{
    FPrincipal.FecharAguarde();
}

// Changes the texts of the box already open without closing and reopening it.
void TAguarde::Atualizar(const QString& Titulo, const QString& Texto)
{
    FPrincipal.AtualizarAguarde(Titulo, Texto);
}

// Runs one step and turns an ordinary failure into an error box titled Mensagem, after which the
// caller carries on as if the step had worked. The two kinds rethrown are caught before
// std::exception, so that, if they derive from it, they still reach the caller and can stop it.
void Passo(const QString& Mensagem, const std::function<void()>& Corpo)
{
    try {
        Corpo();
    } catch (const EDozEvuridException&) {
        throw;
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        TCaixasDeDialogo::Erro(Mensagem, ExceptionMessage(e));
    }
}

// A zero value shows a dashed placeholder instead of a formatted time; Data below does the same
// for dates.
QString Hora(TDateTime Valor)
{
    return Valor == 0 ? QStringLiteral("-- : -- : --") : FormatDateTime(QStringLiteral("hh:nn:ss"), Valor);
}

QString Data(TDateTime Valor)
{
    return Valor == 0 ? QStringLiteral("--/--/----") : FormatDateTime(QStringLiteral("dd/mm/yyyy"), Valor);
}

// Every label is parented to the card, so it goes with it. The card starts collapsed, which also
// sets the button caption that AlternarDetalhes reads as its state.
TCartaoCiclo::TCartaoCiclo(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("CardCiclo"));
    auto rotulo = [this](const char* nome) { return new TLabelModel(QString::fromLatin1(nome), this); };
    LblBtnMaisDetalhesCiclo = rotulo("LblBtnMaisDetalhesCiclo");
    LblCicloTitulo = rotulo("LblCicloTitulo");
    LblCicloExecucao = rotulo("LblCicloExecucao");
    LblCicloSetor = rotulo("LblCicloSetor");
    LblCicloOP = rotulo("LblCicloOP");
    LblCicloLote = rotulo("LblCicloLote");
    LblCicloDataPrevista = rotulo("LblCicloDataPrevista");
    LblCicloSequencial = rotulo("LblCicloSequencial");
    LblCicloResponsavel = rotulo("LblCicloResponsavel");
    LblCicloQtdePessoas = rotulo("LblCicloQtdePessoas");
    LblCicloFormula = rotulo("LblCicloFormula");
    LblCicloHorarios = rotulo("LblCicloHorarios");
    LblCicloTempoTotal = rotulo("LblCicloTempoTotal");
    Recolher();
}

// Reads every value by name from the current row of C, so C must sit on the cycle and carry the
// joined description columns as well. Each refill collapses the card first.
void TCartaoCiclo::Preencher(const TClientDataSet& C)
{
    auto inteiro = [&C](const char* nome) { return QString::number(C.FieldByName(QString::fromLatin1(nome))->AsLargeInt()); };
    auto data = [&C](const char* nome) { return Data(C.FieldByName(QString::fromLatin1(nome))->AsDateTime()); };
    auto hora = [&C](const char* nome) { return Hora(C.FieldByName(QString::fromLatin1(nome))->AsDateTime()); };
    auto codDesc = [&C](const char* cod, const char* desc) {
        return TFuncoesUI::Formatar(*C.FieldByName(QString::fromLatin1(cod)), *C.FieldByName(QString::fromLatin1(desc)));
    };
    Recolher();
    LblCicloTitulo->SetText(QStringLiteral("Ciclo produtivo ") + inteiro("CODIGO_CICLOPCP"));
    LblCicloExecucao->SetText(QStringLiteral("Executado em ") + data("DTEXECUCAO_CICLOPCP"));
    LblCicloSetor->SetText(QStringLiteral("Setor: ") + codDesc("SETOR_CICLOPCP", "DESCRICAO_SETOR"));
    LblCicloOP->SetText(QStringLiteral("OP:  ") + inteiro("ORDEMPRODUCAO_CICLOPCP"));
    LblCicloLote->SetText(QStringLiteral("Lote:  ") + inteiro("LOTEPRODUCAO_CICLOPCP"));
    LblCicloDataPrevista->SetText(QStringLiteral("Data prevista: ") + data("DTPREVISTA_CICLOPCP"));
    LblCicloSequencial->SetText(QStringLiteral("Sequencial: ") + inteiro("SEQUENCIAL_CICLOPCP"));
    LblCicloResponsavel->SetText(QStringLiteral("Responsável: ") + codDesc("RESPONSAVEL_CICLOPCP", "NOME_RESPONSAVEL"));
    LblCicloQtdePessoas->SetText(QStringLiteral("Quantidade de pessoas na equipe: ") +
                                 inteiro("QTDEPESSOASEQUIPE_CICLOPCP"));
    LblCicloFormula->SetText(QStringLiteral("Fórmula de rateio de tempo: ") +
                             codDesc("FORMULARATEIO_CICLOPCP", "DESCRICAO_FORMULACOMP"));
    // Both times go through Hora, so a cycle not yet finished, whose end is zero, reads
    // "finalizado às -- : -- : --".
    LblCicloHorarios->SetText(QStringLiteral("Ciclo iniciada às ") + hora("HORARIO_INICIO_CICLOPCP") +
                              QStringLiteral(" e finalizado às ") + hora("HORARIO_TERMINO_CICLOPCP"));
    LblCicloTempoTotal->SetText(QStringLiteral("Tempo total do ciclo: ") + hora("TEMPO_TOTAL_CICLOPCP"));
}

void TCartaoCiclo::Recolher()
{
    SetAltura(AlturaRecolhida);
    LblBtnMaisDetalhesCiclo->SetText(QStringLiteral("MOSTRAR DETALHES"));
}

// The button's caption is the only record of whether the card is open: "MOSTRAR DETALHES" means
// collapsed, and any other caption makes the click collapse it.
void TCartaoCiclo::AlternarDetalhes()
{
    if (LblBtnMaisDetalhesCiclo->Text() == QLatin1String("MOSTRAR DETALHES")) {
        SetAltura(AlturaExpandida);
        LblBtnMaisDetalhesCiclo->SetText(QStringLiteral("ESCONDER DETALHES"));
    } else {
        Recolher();
    }
}

// Emits AlturaChanged only on a real change, so Recolher on a card already collapsed sends
// nothing.
void TCartaoCiclo::SetAltura(int Altura)
{
    if (FAltura == Altura)
        return;
    FAltura = Altura;
    emit AlturaChanged();
}

// One reason definition is made per owner and reused for every search; FTela gives access to the
// session's lookup service.
TConsultaMotivo::TConsultaMotivo(TFPai& Tela) : FTela(Tela), FDefinicao(std::make_shared<TClassConsulta_Motivo>()) {}

TConsultaMotivo::~TConsultaMotivo() = default;

namespace {

// Interruption reasons; adjustments use the same ones.
const TArrayParametros TipoInterrupcao{Variant(3)};

// Maps the current row to a found reason. Prevista is true only for exactly "S" in the
// planned-interruption column; any other value, a blank included, reads as unplanned.
TMotivoEncontrado MotivoDaLinha(const TClientDataSet& Linha)
{
    TMotivoEncontrado motivo;
    motivo.Codigo = Linha.FieldByName(QStringLiteral("CODIGO_MOTIVO"))->AsLargeInt();
    motivo.Descricao = Linha.FieldByName(QStringLiteral("DESCRICAO_MOTIVO"))->AsString();
    motivo.Prevista = Linha.FieldByName(QStringLiteral("INTERRUPCAOPREVISTA_MOTIVO"))->AsString() == QLatin1String("S");
    return motivo;
}

} // namespace

// Looks up one reason by code. Resultado gets nullptr when no row matches; otherwise it gets a
// pointer to a local that lives only during the call, so it must copy what it keeps. Capturing
// Resultado by reference assumes the service answers before Executar returns, unlike Abrir below.
void TConsultaMotivo::Executar(int64_t Codigo, const std::function<void(const TMotivoEncontrado*)>& Resultado)
{
    FTela.Servicos().Consultas().Executar(*FDefinicao, TipoInterrupcao,
                                          QStringLiteral("MOTIVO.CODIGO_MOTIVO = ") + QString::number(Codigo),
                                          [&Resultado](TClientDataSet& Linhas) {
                                              if (Linhas.IsEmpty()) {
                                                  Resultado(nullptr);
                                                  return;
                                              }
                                              const TMotivoEncontrado motivo = MotivoDaLinha(Linhas);
                                              Resultado(&motivo);
                                          });
}

void TConsultaMotivo::Abrir(const std::function<void(const TMotivoEncontrado&)>& Resultado)
{
    // The screen answers later, when the operator picks a row: the callback keeps its own copy.
    FTela.Servicos().Consultas().Abrir(*FDefinicao, TipoInterrupcao, QString(),
                                       [Resultado](TClientDataSet& Linha) { Resultado(MotivoDaLinha(Linha)); });
}

} // namespace CicloTela

// ---------------------------------------------------------------------------------------------
// The cycle screen

using CicloTela::Passo;
using CicloTela::TAguarde;

namespace {

const QString CarregandoFormulario = QStringLiteral("Carregando formulário");
const QString Aguarde = QStringLiteral("Aguarde");

struct TAparenciaPagina
{
    const char* Titulo;
    QRgb Cor;
};

// Indexed by TPagina, so its order must match the tab names the constructor gives the tab control:
// TbiIniciado, TbiInterrupcao, TbiAjusteDeMaquina, TbiEdicao.
const TAparenciaPagina Paginas[] = {
    {"Ciclo ativo", 0xFF2D9E6F},
    {"Ciclo interrompido", 0xFFAA4433},
    {"Ajuste de máquina", 0xFFDC9640},
    {"Edição de ciclo", 0xFF8BA095},
};

} // namespace

TFCicloProdutivo::TFCicloProdutivo(TServicos& Servicos) : TFPai(Servicos)
{
    // The tab names follow TPagina's order, so SetTabIndex(TbiInterrupcao) selects
    // "TbiInterrupcao".
    TabControl = new TTabControlModel(
        QStringLiteral("TabControl"),
        {QStringLiteral("TbiIniciado"), QStringLiteral("TbiInterrupcao"), QStringLiteral("TbiAjusteDeMaquina"),
         QStringLiteral("TbiEdicao")},
        this);
    // Each page gets its own header bar, titled and coloured from its Paginas entry.
    auto barra = [this](const char* nome, TPagina pagina) {
        auto* b = new TTplBarraSuperiorInfoApont(QString::fromLatin1(nome), this);
        b->SetTitulo(QString::fromUtf8(Paginas[pagina].Titulo));
        b->SetRectBackground(QColor::fromRgba(Paginas[pagina].Cor));
        return b;
    };
    BarraInfoIniciado = barra("BarraInfoIniciado", TbiIniciado);
    BarraInfoInterrupcao = barra("BarraInfoInterrupcao", TbiInterrupcao);
    BarraInfoAjuste = barra("BarraInfoAjuste", TbiAjusteDeMaquina);
    BarraInfoEdicao = barra("BarraInfoEdicao", TbiEdicao);
}

TFCicloProdutivo::~TFCicloProdutivo() = default;

// Stores the sector as the system default before the screen is shown, so that it is already set
// when the screen loads. MostrarForm keeps the screen in Home.FCicloProdutivo. If Carregar throws,
// the exception goes on to the caller and no pointer is returned.
TFCicloProdutivo* TFCicloProdutivo::AbrirCiclo(TFHome& Home, TDMPrincipal& DMPrincipal, int32_t CodigoSetor,
                                               int64_t CodigoCiclo)
{
    DMPrincipal.SetPadraoSistema(TDMPrincipal::psSetorCiclo, Variant(CodigoSetor));
    auto* tela = Home.Principal().MostrarForm<TFCicloProdutivo>(Home.FCicloProdutivo, &Home);
    tela->Carregar(CodigoCiclo);
    return tela;
}

void TFCicloProdutivo::FormCreate()
{
    // The data module is made here rather than in the constructor, so any method using DMCadastro
    // needs FormCreate to have run first; FormActivate checks for its absence.
    TFPai::FormCreate();
    // The module reaches the signed-in session's server.
    DMCadastro = std::make_unique<TDM>();
}

// Runs on every return to this screen, and is also called directly after a state change. The page
// is rebuilt unless no cycle is loaded (CodAtual zero or less). If the refresh fails, the screen
// is closed first and the error is shown after.
void TFCicloProdutivo::FormActivate()
{
    TFPai::FormActivate();
    // The sub-screen that just closed has destroyed itself.
    FCicloProdutivo_Interrupcao = nullptr;
    FCicloProdutivo_Ajuste = nullptr;
    FCicloProdutivo_Producao = nullptr;
    FDesempenho = nullptr;
    if (!DMCadastro || DMCadastro->CodAtual <= 0)
        return;
    try {
        AtualizarTela();
    } catch (const std::exception& e) {
        Principal().FecharForm(this, true);
        TCaixasDeDialogo::Erro(QStringLiteral("Erro na tentativa de acessar as informações do ciclo"),
                               ExceptionMessage(e));
    }
}

// Opens cycle cod, starts it if it is still waiting, then draws it and loads its planned items.
// When Aberto is given, it passes the record and planned pieces already at hand on to the module.
void TFCicloProdutivo::Carregar(int64_t cod, const TDMMobileCadPCP_CicloProdutivo::TCicloGravado* Aberto)
{
    bool fecharAoTerminar = false;
    {
        // Closes the wait box on every way out of the block, and also closes the screen when a
        // step has thrown.
        struct TFim
        {
            TFCicloProdutivo& tela;
            bool& fechar;
            ~TFim()
            {
                tela.Principal().FecharAguarde();
                if (fechar)
                    tela.Principal().FecharForm(&tela, true);
            }
        } fim{*this, fecharAoTerminar};
        // Opened once fim exists, so the box is closed on every later way out of the block.
        Principal().AbrirAguarde(CarregandoFormulario, Aguarde);

        const QString codigo = QString::number(cod);
        try {
            Passo(QStringLiteral("Não foi possível abrir o ciclo de código ") + codigo, [&] {
                // A code that matches no cycle is a failure too: there is nothing to show or start.
                if (!DMCadastro->AbrirRegistro(int32_t(cod), Aberto && Aberto->Registro ? &*Aberto->Registro : nullptr))
                    throw Exception(QStringLiteral("Ciclo produtivo não encontrado"));
            });
            // A cycle still waiting is started on opening. If Passo reports a failure and returns,
            // AtualizarTela still maps ecEspera to the running page.
            if (DMCadastro->EstadoDoCiclo() == TDM::ecEspera)
                Passo(QStringLiteral("Não foi possível iniciar o ciclo de código ") + codigo,
                      [&] { DMCadastro->IniciarCiclo(0); });
        } catch (...) {
            // Reached only by exceptions that leave Passo: the two kinds it rethrows, or anything
            // that is not a std::exception. These close the screen through fim and go on to the
            // caller.
            fecharAoTerminar = true;
            throw;
        }
        // Runs inside the block, so the wait box stays up while the header is drawn and the
        // planned items load. A throw here closes the box but not the screen, since
        // fecharAoTerminar is still false.
        AtualizarTela();
        DMCadastro->CarregarItensPrevistos(Aberto && Aberto->PecasPrevistas ? &*Aberto->PecasPrevistas : nullptr);
    }
}

void TFCicloProdutivo::AtualizarTela()
{
    // All four bars are refilled every time, so whichever page the state selects shows the current
    // row. Only the edition bar is drawn as a finished cycle.
    PreencherCabecalho(*BarraInfoIniciado, false);
    PreencherCabecalho(*BarraInfoInterrupcao, false);
    PreencherCabecalho(*BarraInfoAjuste, false);
    PreencherCabecalho(*BarraInfoEdicao, true);

    // ecEspera shares the running page. A state not listed leaves the tab where it was.
    switch (DMCadastro->EstadoDoCiclo()) {
    case TDM::ecEspera:
    case TDM::ecIniciado:
        TabControl->SetTabIndex(TbiIniciado);
        break;
    case TDM::ecInterrupcao:
        TabControl->SetTabIndex(TbiInterrupcao);
        break;
    case TDM::ecAjuste:
        TabControl->SetTabIndex(TbiAjusteDeMaquina);
        break;
    case TDM::ecFinalizado:
        TabControl->SetTabIndex(TbiEdicao);
        break;
    }
}

void TFCicloProdutivo::PreencherCabecalho(TTplBarraSuperiorInfoApont& Barra, bool CicloFinalizado)
{
    // Every value comes from the current row of CDSCadastro, so the module must already hold the
    // opened cycle.
    const TClientDataSet& C = DMCadastro->CDSCadastro;
    auto campo = [&C](const char* nome) { return C.FieldByName(QString::fromLatin1(nome)); };
    auto inteiro = [&](const char* nome) { return campo(nome)->AsInteger(); };
    auto texto = [&](const char* nome) { return campo(nome)->AsString(); };

    Barra.SetCodigoCiclo(inteiro("CODIGO_CICLOPCP"));
    Barra.SetDataExecucao(campo("DTEXECUCAO_CICLOPCP")->AsDateTime());
    Barra.SetDataPrevista(campo("DTPREVISTA_CICLOPCP")->AsDateTime());
    Barra.SetInicoCiclo(campo("HORARIO_INICIO_CICLOPCP")->AsDateTime());
    Barra.SetFimCiclo(campo("HORARIO_TERMINO_CICLOPCP")->AsDateTime());
    Barra.SetTotalCiclo(campo("TEMPO_TOTAL_CICLOPCP")->AsDateTime());

    Barra.SetResponsavel(inteiro("RESPONSAVEL_CICLOPCP"), texto("NOME_RESPONSAVEL"));
    Barra.SetSequencial(inteiro("SEQUENCIAL_CICLOPCP"));
    Barra.SetQuantiadePessoas(inteiro("QTDEPESSOASEQUIPE_CICLOPCP"));
    Barra.SetOP(inteiro("ORDEMPRODUCAO_CICLOPCP"), texto("DESCRICAO_OP"));
    Barra.SetTurno(inteiro("TURNO_OP"));
    Barra.SetLote(inteiro("LOTEPRODUCAO_CICLOPCP"), texto("DESCRICAO_LOTE"), texto("REFERENCIA_LOTE"));
    Barra.SetFormula(inteiro("FORMULARATEIO_CICLOPCP"), texto("DESCRICAO_FORMULACOMP"));
    Barra.SetPosto(inteiro("POSTODETRABALHO_CICLOPCP"), texto("DESCRICAO_POSTOTRAB"));

    // With a work station the sector shown is the station's, and the cycle's own sector is its process.
    const int setorCiclo = inteiro("SETOR_CICLOPCP");
    if (inteiro("POSTODETRABALHO_CICLOPCP") != 0) {
        const int setorPosto = inteiro("SETOR_POSTOTRAB");
        Barra.SetSetor(setorPosto, texto("DESCRICAO_SETORPT"));
        // Example: a station in sector 4 with cycle sector 4 shows sector 4 and no process (-1).
        // The same station with cycle sector 9 shows sector 4 and process 9.
        if (setorPosto == setorCiclo)
            Barra.SetProcesso(-1, QString());
        else
            Barra.SetProcesso(setorCiclo, texto("DESCRICAO_SETOR"));
    } else {
        Barra.SetSetor(setorCiclo, texto("DESCRICAO_SETOR"));
        Barra.SetProcesso(-1, QString());
    }

    // A finished cycle shows no start text and its timer is stopped. Otherwise the bar counts the
    // time elapsed since HORARIO_INICIO_CICLOPCP.
    if (CicloFinalizado) {
        Barra.SetTextoIniciado(QString());
        Barra.SetContagemDeTempoAtiva(false);
    } else {
        const TDateTime inicio = campo("HORARIO_INICIO_CICLOPCP")->AsDateTime();
        Barra.SetTextoIniciado(QStringLiteral("Ciclo iniciado às ") + FormatDateTime(QStringLiteral("hh:nn"), inicio));
        Barra.SetHoraParaCalculoDeTempoDecorrido(inicio);
        Barra.SetContagemDeTempoAtiva(true);
    }
}

// ---- sub-screens ----

void TFCicloProdutivo::AbrirProducao(bool ComTextos)
{
    // With ComTextos false the box opens with empty texts. It closes when aguarde leaves scope,
    // after the sub-screen is shown and loaded. The sub-screen works on this screen's data module,
    // through a pointer, and stays in FCicloProdutivo_Producao until FormActivate clears it.
    TAguarde aguarde(Principal(), ComTextos ? CarregandoFormulario : QString(), ComTextos ? Aguarde : QString());
    auto* tela = Principal().MostrarForm<TFCicloProdutivo_Producao>(FCicloProdutivo_Producao, this);
    tela->Carregar(DMCadastro.get(), false);
}

void TFCicloProdutivo::AbrirInterrupcoes(bool ComTextos)
{
    TAguarde aguarde(Principal(), ComTextos ? CarregandoFormulario : QString(), ComTextos ? Aguarde : QString());
    // Same pattern as AbrirProducao, with the sub-screen opened in its list mode.
    auto* tela = Principal().MostrarForm<TFCicloProdutivo_Interrupcao>(FCicloProdutivo_Interrupcao, this);
    tela->Carregar(DMCadastro.get(), TFCicloProdutivo_Interrupcao::tcLista, 0);
}

void TFCicloProdutivo::AbrirAjustes(bool ComTextos)
{
    TAguarde aguarde(Principal(), ComTextos ? CarregandoFormulario : QString(), ComTextos ? Aguarde : QString());
    // Same pattern again, for adjustments, also opened in list mode.
    auto* tela = Principal().MostrarForm<TFCicloProdutivo_Ajuste>(FCicloProdutivo_Ajuste, this);
    tela->Carregar(DMCadastro.get(), TFCicloProdutivo_Ajuste::tcLista, 0);
}

void TFCicloProdutivo::BtnProducao_IniciadoClick()
{
    Evento([this] { AbrirProducao(true); });
}

void TFCicloProdutivo::BtnAjusteDeMaquina_IniciadoClick()
{
    Evento([this] { AbrirAjustes(true); });
}

void TFCicloProdutivo::BtnInterrupcao_IniciadoClick()
{
    Evento([this] { AbrirInterrupcoes(true); });
}

void TFCicloProdutivo::BtnProducao_InterrupcaoClick()
{
    Evento([this] { AbrirProducao(true); });
}

void TFCicloProdutivo::BtnAjuste_InterrupcaoClick()
{
    Evento([this] { AbrirAjustes(true); });
}

void TFCicloProdutivo::BtnInterrupcao_InterrupcaoClick()
{
    Evento([this] { AbrirInterrupcoes(true); });
}

void TFCicloProdutivo::BtnProducao_AjusteClick()
{
    Evento([this] { AbrirProducao(true); });
}

void TFCicloProdutivo::BtnAjuste_AjusteClick()
{
    // From the adjustment page, reopening adjustments or interruptions shows the wait box without
    // texts, unlike every other button here.
    Evento([this] { AbrirAjustes(false); });
}

void TFCicloProdutivo::BtnInterrupcao_AjusteClick()
{
    Evento([this] { AbrirInterrupcoes(false); });
}

// ---- state transitions ----

QString TFCicloProdutivo::PerguntaFinalizarCiclo()
{
    // A cycle left running for more than a day is most likely one the operator forgot to finish.
    if (DMCadastro->EmAndamentoHaMaisDe24Horas())
        return QStringLiteral("O ciclo está em andamento há mais de 24 horas. Deseja finalizar?");
    return QStringLiteral("Deseja finalizar o ciclo?");
}

// The inner scope closes the wait box before the screen closes. A failure that Passo reports is
// shown and the screen still closes; an exception that Passo rethrows skips FecharForm, so the
// screen stays.
void TFCicloProdutivo::FinalizarCicloEFechar()
{
    {
        TAguarde aguarde(Principal());
        Passo(QStringLiteral("Erro na tentativa de finalizar o ciclo"), [this] { DMCadastro->FinalizarCiclo(0); });
    }
    Principal().FecharForm(this, true);
}

void TFCicloProdutivo::BtnFinalizarCiclo_IniciadoClick()
{
    Evento([this] {
        // The ending runs from the dialog's answer callback, and only for mrYes.
        TCaixasDeDialogo::Confirma(PerguntaFinalizarCiclo(), [this](int resposta) {
            if (resposta == mrYes)
                FinalizarCicloEFechar();
        });
    });
}

void TFCicloProdutivo::BtnFinalizarInterrupcao_InterrupcaoClick()
{
    Evento([this] {
        TCaixasDeDialogo::Confirma(QStringLiteral("Deseja finalizar a interrupção?"), [this](int resposta) {
            if (resposta != mrYes)
                return;
            try {
                // Passo shows ordinary failures itself and returns, so only the kinds it rethrows
                // reach the catch.
                Passo(QStringLiteral("Erro na tentativa de finalizar a interrupção"),
                      [this] { DMCadastro->FinalizarInterrupcao(); });
            } catch (...) {
                // The failure re-read the cycle, which may hold the interruption finished after all
                // (its answer lost): the page shows what was kept.
                FormActivate();
                throw;
            }
            // Refreshes after success too, so the page moves to whatever state the module now
            // holds.
            FormActivate();
        });
    });
}

void TFCicloProdutivo::BtnFinalizarAjuste_AjusteClick()
{
    // Unlike the interruption, this call is not wrapped in Passo. An ordinary failure is shown
    // here after a refresh; any other exception leaves the callback without one.
    Evento([this] {
        TCaixasDeDialogo::Confirma(QStringLiteral("Deseja finalizar o ajuste de máquina?"), [this](int resposta) {
            if (resposta != mrYes)
                return;
            try {
                DMCadastro->FinalizarAjusteDeMaquina();
            } catch (const std::exception& e) {
                FormActivate();
                TCaixasDeDialogo::Erro(QStringLiteral("Erro na tentativa de finalizar o ajuste de máquina"),
                                       ExceptionMessage(e));
            }
            // Also reached after a failure has been shown, so in that case FormActivate runs
            // twice.
            FormActivate();
        });
    });
}

// Ends the open interruption or adjustment, then the cycle, then closes the screen. etapa shows an
// ordinary failure and lets the next step run, so the cycle is still ended after a failed first
// step. An EAbort stops the sequence and skips closing the screen.
void TFCicloProdutivo::FinalizarRegistroECiclo(const std::function<void()>& FinalizarRegistro,
                                               const QString& ErroRegistro)
{
    {
        TAguarde aguarde(Principal());
        // Each step that fails refreshes the page first, so what the operator sees is what was kept.
        auto etapa = [this](const QString& erro, const std::function<void()>& corpo) {
            try {
                corpo();
            } catch (const EAbort&) {
                // Stopped after a box that said why (the apportionment's negative time): no error on top.
                FormActivate();
                throw;
            } catch (const std::exception& e) {
                FormActivate();
                TCaixasDeDialogo::Erro(erro, ExceptionMessage(e));
            }
        };
        // Example: from the adjustment page with an interruption open beneath it, the adjustment
        // ends, the check below finds ecInterrupcao and ends the interruption, then the cycle
        // ends. From the interruption page, a failed first step leaves ecInterrupcao, so the
        // interruption is tried once more.
        etapa(ErroRegistro, FinalizarRegistro);
        // A cycle never ends with an interruption left open (it would read as interrupted for ever):
        // one still open under the finished adjustment ends with it.
        if (DMCadastro->EstadoDoCiclo() == TDM::ecInterrupcao)
            etapa(QStringLiteral("Erro na tentativa de finalizar a interrupção"),
                  [this] { DMCadastro->FinalizarInterrupcao(); });
        etapa(QStringLiteral("Erro na tentativa de finalizar o ciclo"), [this] { DMCadastro->FinalizarCiclo(0); });
    }
    // Reached once all steps have run, whether or not they failed. Only an exception leaving etapa
    // skips it, and by then the wait box is already closed.
    Principal().FecharForm(this, true);
}

void TFCicloProdutivo::BtnFinalizarCiclo_InterrupcaoClick()
{
    Evento([this] {
        // Asks the same question as the running page; the open interruption is ended before the
        // cycle.
        TCaixasDeDialogo::Confirma(PerguntaFinalizarCiclo(), [this](int resposta) {
            if (resposta == mrYes)
                FinalizarRegistroECiclo([this] { DMCadastro->FinalizarInterrupcao(); },
                                        QStringLiteral("Erro na tentativa de finalizar a interrupção"));
        });
    });
}

void TFCicloProdutivo::BtnFinalizarCiclo_AjusteClick()
{
    Evento([this] {
        // Asks the same question; the adjustment is ended first, then any interruption still open,
        // then the cycle.
        TCaixasDeDialogo::Confirma(PerguntaFinalizarCiclo(), [this](int resposta) {
            if (resposta == mrYes)
                FinalizarRegistroECiclo([this] { DMCadastro->FinalizarAjusteDeMaquina(); },
                                        QStringLiteral("Erro na tentativa de finalizar o ajuste de máquina"));
        });
    });
}

void TFCicloProdutivo::BtnDesempenhoClick()
{
    Evento([this] {
        // The performance screen reads the same data module; FormActivate clears FDesempenho on
        // return.
        auto* tela = Principal().MostrarForm<TFDesempenho>(FDesempenho, this);
        tela->Carregar(DMCadastro.get());
    });
}

void TFCicloProdutivo::BarraNavEdicaosbtnVoltarClick()
{
    Evento([this] { Principal().FecharForm(this, true); });
}

void TFCicloProdutivo::BtnHistorico_EdicaoClick()
{
    Evento([this] {
        // The history opens for the cycle code in the row currently loaded in the module.
        TFHistorico::Abrir(*this, DMCadastro->CDSCadastro.FieldByName(QStringLiteral("CODIGO_CICLOPCP"))->Value().ToInt());
    });
}

void TFCicloProdutivo::HardwareBackButtonTap()
{
    // Only the finished cycle's page has a way back; a running cycle stays on screen.
    if (TabControl->TabIndex() == TbiEdicao)
        BarraNavEdicaosbtnVoltarClick();
}
