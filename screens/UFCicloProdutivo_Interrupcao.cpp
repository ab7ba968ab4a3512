#include "UFCicloProdutivo_Interrupcao.h"

#include "ClassCaixasDeDialogos.h"
#include "ClassUtil_UI.h"
#include "UDMMobileCadPCP_CicloProdutivo.h"
#include "UFHistorico.h"
#include "UPaiPrincipal.h"

using CicloTela::Passo;
using CicloTela::TAguarde;
using TDM = TDMMobileCadPCP_CicloProdutivo;

namespace {

const QString Aguarde = QStringLiteral("Aguarde");
const QString CorSim = QStringLiteral("#44bb65");
const QString CorNao = QStringLiteral("#ce4b46");
const QString MotivoIndefinido = QStringLiteral("[0] INDEFINIDO");
const QString ErroAbrirFormulario = QStringLiteral("Erro na tentativa de abrir o formulário de interrupção");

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

} // namespace

TFCicloProdutivo_Interrupcao::TFCicloProdutivo_Interrupcao(TServicos& Servicos) : TFPai(Servicos)
{
    TabControl = new TTabControlModel(QStringLiteral("TabControl"),
                                      {QStringLiteral("TbiListaInterrupcoes"), QStringLiteral("TbiInformacoesInterrupcao"),
                                       QStringLiteral("TbiIniciarInterrupcao"), QStringLiteral("TbiCadastroInterrupcao")},
                                      this);
    LbxInterrupcoes = new TDataSetListModel(QStringLiteral("LbxInterrupcoes"), this);
    LbxInterrupcoes->SetEstiloPadrao(QStringLiteral("ListboxItemStyle_Interrupcao"));
    LbxInterrupcoes->SetTamanhoPagina(0);
    LbxInterrupcoes->SetCampoTag(QStringLiteral("AUTOINC_APONT"));
    LbxInterrupcoes->SetMapeamentos({{QStringLiteral("DESCRICAO_MOTIVO"), QStringLiteral("motivo")}});
    LbxInterrupcoes->AoCriarItem = [](const TClientDataSet& linha, TDataSetListModel::TItem& item) {
        auto campo = [&linha](const char* nome) { return linha.FieldByName(QString::fromLatin1(nome)); };
        const bool prevista = campo("PREVISTA_APONT")->AsString() == QLatin1String("S");
        item.SetElemento(QStringLiteral("prevista"), prevista ? QStringLiteral("Interrupção prevista")
                                                               : QStringLiteral("Interrupção não prevista"));
        item.SetElemento(QStringLiteral("prevista.Color"), prevista ? CorSim : CorNao);
        item.SetElemento(QStringLiteral("inicio"), CicloTela::Hora(campo("HORAINICIO_APONT")->AsDateTime()));
        item.SetElemento(QStringLiteral("fim"), CicloTela::Hora(campo("HORAFIM_APONT")->AsDateTime()));
        item.SetElemento(QStringLiteral("total"), CicloTela::Hora(campo("TEMPOTOTAL_APONT")->AsDateTime()));
    };
    auto rotulo = [this](const char* nome) { return new TLabelModel(QString::fromLatin1(nome), this); };
    LblTituloInformacoes = rotulo("LblTituloInformacoes");
    CardCiclo = new CicloTela::TCartaoCiclo(this);
    LblCardTitulo = rotulo("LblCardTitulo");
    LblCardMotivo = rotulo("LblCardMotivo");
    LblCardTipo = rotulo("LblCardTipo");
    LblCardInicio = rotulo("LblCardInicio");
    LblCardFim = rotulo("LblCardFim");
    LblCardTotal = rotulo("LblCardTotal");
    LblCardPrevista = rotulo("LblCardPrevista");
    LblMotivoIniciarInterrupcao = rotulo("LblMotivoIniciarInterrupcao");
    LblMotivoCadastroInterrupcao = rotulo("LblMotivoCadastroInterrupcao");
    EdtMotivoIniciarInterrupcao = new TEditModel(QStringLiteral("EdtMotivoIniciarInterrupcao"), this);
    EdtMotivoCadastroInterrupcao = new TEditModel(QStringLiteral("EdtMotivoCadastroInterrupcao"), this);
    for (TEditModel* e : {EdtMotivoIniciarInterrupcao, EdtMotivoCadastroInterrupcao}) {
        e->SetNumeric(true);
        connect(e, &TEditModel::exited, this, [this, e] { EventoGenericoEditExit(e); });
        e->SetText(MotivoIndefinido);
    }
    RbSimIniciarInterrupcao = new TCheckBoxModel(QStringLiteral("RbSimIniciarInterrupcao"), this);
    RbNaoIniciarInterrupcao = new TCheckBoxModel(QStringLiteral("RbNaoIniciarInterrupcao"), this);
    RbSimCadastroInterrupcao = new TCheckBoxModel(QStringLiteral("RbSimCadastroInterrupcao"), this);
    RbNaoCadastroInterrupcao = new TCheckBoxModel(QStringLiteral("RbNaoCadastroInterrupcao"), this);
    TmeInicioCadastro = new TTimeEditModel(QStringLiteral("TmeInicioCadastro"), this);
    TmeFimCadastro = new TTimeEditModel(QStringLiteral("TmeFimCadastro"), this);
    TmeInicioCadastro->SetDate(0);
    TmeFimCadastro->SetDate(0);
    SetPrevista(true, true);
    SetPrevista(false, true);

    using TPesquisa = void (TFCicloProdutivo_Interrupcao::*)();
    auto campoMotivo = [this](TLabelModel* rotulo, TEditModel* edit, const char* botao, TPesquisa pesquisar) {
        auto* campo = new TCampoCodigo(rotulo, edit, new TButtonModel(QString::fromLatin1(botao), this), this);
        campo->Buscar = [this](int64_t codigo) { BuscarMotivo(codigo); };
        campo->AoEntrar = [this, edit] { EventoGenericoEditEnter(edit); };
        campo->AoPesquisar = [this, pesquisar] { (this->*pesquisar)(); };
        // The field is left on the edit's own exit (Return or focus out), connected above.
        campo->SaiAoPerderFoco = false;
        campo->SoEmEdicao = true;
        return campo;
    };
    CampoMotivoIniciar = campoMotivo(LblMotivoIniciarInterrupcao, EdtMotivoIniciarInterrupcao,
                                     "BtnEditMotivoIniciarInterrupcao",
                                     &TFCicloProdutivo_Interrupcao::BtnEditMotivoIniciarInterrupcaoClick);
    CampoMotivoCadastro = campoMotivo(LblMotivoCadastroInterrupcao, EdtMotivoCadastroInterrupcao,
                                      "BtnEditMotivoCadastroInterrupcao",
                                      &TFCicloProdutivo_Interrupcao::BtnEditMotivoCadastroInterrupcaoClick);
}

TFCicloProdutivo_Interrupcao::~TFCicloProdutivo_Interrupcao() = default;

void TFCicloProdutivo_Interrupcao::FormCreate()
{
    TFPai::FormCreate();
    ConsultaMotivo = std::make_unique<CicloTela::TConsultaMotivo>(*this);
}

void TFCicloProdutivo_Interrupcao::FormActivate()
{
    TFPai::FormActivate();
    CardCiclo->Recolher();
}

void TFCicloProdutivo_Interrupcao::FormClose()
{
    ConsultaMotivo.reset();
    TFPai::FormClose();
}

void TFCicloProdutivo_Interrupcao::MostrarPagina(TPagina Pagina, bool Animado)
{
    TabControl->SetActiveTab(Pagina, Animado);
}

void TFCicloProdutivo_Interrupcao::Carregar(TDM* ADMCadastro, TTipoCarregamento TipoDeCarregamento,
                                            int64_t CodigoApontamento)
{
    FDMCadastro = ADMCadastro;
    switch (TipoDeCarregamento) {
    case tcLista:
        CarregarLista();
        MostrarPagina(TbiListaInterrupcoes);
        break;
    case tcInformacoes:
        CarregarInformacoes(CodigoApontamento);
        MostrarPagina(TbiInformacoesInterrupcao);
        break;
    case tcIniciarInterrupcao:
        PrepararInicio();
        MostrarPagina(TbiIniciarInterrupcao);
        break;
    case tcCadastro:
        PrepararCadastro(CodigoApontamento);
        MostrarPagina(TbiCadastroInterrupcao);
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// List and details

void TFCicloProdutivo_Interrupcao::CarregarLista()
{
    LbxInterrupcoes->Limpar();
    LbxInterrupcoes->SetDataSet(nullptr);
    // A sorted copy: the module's own dataset keeps its order and cursor.
    auto copia = std::make_unique<TClientDataSet>(QStringLiteral("CDSListaInterrupcoes"));
    copia->SetData(FDMCadastro->CDSInterrupcoes.Data());
    copia->SetIndexFieldNames(QStringLiteral("HORAINICIO_APONT DESC"));
    FCDSLista = std::move(copia);
    LbxInterrupcoes->SetDataSet(FCDSLista.get());
    LbxInterrupcoes->PreencherLista();
}

void TFCicloProdutivo_Interrupcao::LocalizarInterrupcao(int64_t Codigo)
{
    if (!FDMCadastro->CDSInterrupcoes.Locate(QStringLiteral("AUTOINC_APONT"), Variant(qint64(Codigo))))
        TCaixasDeDialogo::Erro(QStringLiteral("Não foi encontrada nenhuma Interrupção de código ") +
                               QString::number(Codigo));
}

void TFCicloProdutivo_Interrupcao::CarregarInformacoes(int64_t Codigo)
{
    LocalizarInterrupcao(Codigo);
    FCodigoExibido = Codigo;
    CardCiclo->Preencher(FDMCadastro->CDSCadastro);

    TClientDataSet& I = FDMCadastro->CDSInterrupcoes;
    auto campo = [&I](const char* nome) { return I.FieldByName(QString::fromLatin1(nome)); };
    const QString titulo = QStringLiteral("Interrupção ") + QString::number(Codigo);
    LblTituloInformacoes->SetText(titulo);
    LblCardTitulo->SetText(titulo);
    LblCardMotivo->SetText(campo("DESCRICAO_MOTIVO")->AsString());
    LblCardTipo->SetText(QStringLiteral("Interrupção do tipo ") +
                         TipoDaInterrupcao(campo("TIPOINTERRUPCAO_MOTIVO")->AsInteger()));
    LblCardInicio->SetText(CicloTela::Hora(campo("HORAINICIO_APONT")->AsDateTime()));
    LblCardFim->SetText(CicloTela::Hora(campo("HORAFIM_APONT")->AsDateTime()));
    LblCardTotal->SetText(CicloTela::Hora(campo("TEMPOTOTAL_APONT")->AsDateTime()));
    const bool prevista = campo("PREVISTA_APONT")->AsString() == QLatin1String("S");
    LblCardPrevista->SetText(prevista ? QStringLiteral("SIM") : QStringLiteral("NÃO"));
    LblCardPrevista->SetColor(prevista ? CorSim : CorNao);
}

void TFCicloProdutivo_Interrupcao::LbxInterrupcoesItemClick(int Indice)
{
    Evento([&] {
        if (Indice < 0 || Indice >= LbxInterrupcoes->Count())
            return;
        TAguarde aguarde(Principal(), QStringLiteral("Carregando apontamento"), Aguarde);
        CarregarInformacoes(LbxInterrupcoes->Item(Indice).Tag);
        MostrarPagina(TbiInformacoesInterrupcao, true);
    });
}

void TFCicloProdutivo_Interrupcao::LblBtnMaisDetalhesCicloClick()
{
    CardCiclo->AlternarDetalhes();
}

// ---------------------------------------------------------------------------------------------
// Adding: by the cycle's state

void TFCicloProdutivo_Interrupcao::ImgBtnAddItemClick()
{
    Evento([this] {
        TAguarde aguarde(Principal(), QString(), Aguarde);
        switch (FDMCadastro->EstadoDoCiclo()) {
        case TDM::ecFinalizado:
            aguarde.Atualizar(QStringLiteral("Carregando cadastro"), Aguarde);
            Passo(QStringLiteral("Erro na tentativa de abrir a interrupção"), [this] {
                PrepararCadastro(0);
                MostrarPagina(TbiCadastroInterrupcao, true);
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
            Passo(ErroAbrirFormulario, [this] {
                PrepararInicio();
                MostrarPagina(TbiIniciarInterrupcao, true);
            });
            break;
        }
    });
}

void TFCicloProdutivo_Interrupcao::FinalizarAbertoECarregarInicio(bool Ajuste, TAguarde& Aguarde_)
{
    const QString confirmacao =
        Ajuste ? QStringLiteral("Para iniciar uma nova interrupção, o ajuste de máquina atual será finalizado. "
                                "Deseja continuar?")
               : QStringLiteral("Para iniciar uma nova interrupção, a interrupção atual será finalizada. "
                                "Deseja continuar?");
    TCaixasDeDialogo::Confirma(confirmacao, [&](int resposta) {
        if (resposta != mrYes)
            return;
        if (Ajuste) {
            Aguarde_.Atualizar(QStringLiteral("Finalizando ajuste"), Aguarde);
            Passo(QStringLiteral("Erro na tentativa de finalizar o ajuste de máquina atual"),
                  [this] { FDMCadastro->FinalizarAjusteDeMaquina(); });
        }
        // An interruption still open under the adjustment ends too: the new one takes its place.
        if (!Ajuste || FDMCadastro->EstadoDoCiclo() == TDM::ecInterrupcao) {
            Aguarde_.Atualizar(QStringLiteral("Finalizando interrupção"), Aguarde);
            Passo(QStringLiteral("Erro na tentativa de finalizar a interrupção atual"),
                  [this] { FDMCadastro->FinalizarInterrupcao(); });
        }
        Aguarde_.Atualizar(QStringLiteral("Carregando formulário"), Aguarde);
        Passo(ErroAbrirFormulario, [this] {
            PrepararInicio();
            MostrarPagina(TbiIniciarInterrupcao, true);
        });
    });
}

// ---------------------------------------------------------------------------------------------
// Start page

bool TFCicloProdutivo_Interrupcao::Prevista(bool PaginaInicio) const
{
    return (PaginaInicio ? RbSimIniciarInterrupcao : RbSimCadastroInterrupcao)->IsChecked();
}

void TFCicloProdutivo_Interrupcao::SetPrevista(bool PaginaInicio, bool Valor)
{
    (PaginaInicio ? RbSimIniciarInterrupcao : RbSimCadastroInterrupcao)->SetIsChecked(Valor);
    (PaginaInicio ? RbNaoIniciarInterrupcao : RbNaoCadastroInterrupcao)->SetIsChecked(!Valor);
}

void TFCicloProdutivo_Interrupcao::RbPrevistaClick(TCheckBoxModel* Sender)
{
    if (Sender == RbSimIniciarInterrupcao || Sender == RbNaoIniciarInterrupcao)
        SetPrevista(true, Sender == RbSimIniciarInterrupcao);
    else if (Sender == RbSimCadastroInterrupcao || Sender == RbNaoCadastroInterrupcao)
        SetPrevista(false, Sender == RbSimCadastroInterrupcao);
}

void TFCicloProdutivo_Interrupcao::PrepararInicio()
{
    EsquecerMotivo();
    EdtMotivoIniciarInterrupcao->SetText(MotivoIndefinido);
    EdtMotivoIniciarInterrupcao->SetPrompt(QString());
    SetPrevista(true, true);
}

void TFCicloProdutivo_Interrupcao::BarraNavIniciarInterrupcaosbtnAvancarClick()
{
    Evento([this] {
        // The code being typed is looked up when the field is left; that comes first.
        if (CodigoPendente())
            return;
        const QString motivo = TCampoCodigo::Texto(EdtMotivoIniciarInterrupcao);
        const int64_t codigo = TUtilUI::ExtrairCod(motivo);
        if (codigo == 0) {
            TCaixasDeDialogo::Aviso(QStringLiteral("Deve ser informado o motivo da interrupção"));
            return;
        }
        {
            TAguarde aguarde(Principal());
            Passo(QStringLiteral("Erro na tentativa de iniciar a interrupção"), [&] {
                FDMCadastro->IniciarInterrupcao(codigo, TUtilUI::ExtrairDesc(motivo), Prevista(true));
            });
        }
        Principal().FecharForm(this, true);
    });
}

void TFCicloProdutivo_Interrupcao::BarraNavIniciarInterrupcaosbtnVoltarClick()
{
    Evento([this] { Principal().FecharForm(this, true); });
}

// ---------------------------------------------------------------------------------------------
// Edit page

void TFCicloProdutivo_Interrupcao::PrepararCadastro(int64_t Codigo)
{
    EsquecerMotivo();
    EdtMotivoCadastroInterrupcao->SetPrompt(QString());
    if (Codigo != 0) {
        FEstadoCadastro = eciEdicaoCadastro;
        LocalizarInterrupcao(Codigo);
        FCodigoEmEdicao = Codigo;
        TClientDataSet& I = FDMCadastro->CDSInterrupcoes;
        auto campo = [&I](const char* nome) { return I.FieldByName(QString::fromLatin1(nome)); };
        EdtMotivoCadastroInterrupcao->SetText(
            TUtilUI::FormatarCodDesc(campo("MOTIVO_FALHA_APTDET")->AsLargeInt(), campo("DESCRICAO_MOTIVO")->AsString()));
        TmeInicioCadastro->SetDate(TimeOf(campo("HORAINICIO_APONT")->AsDateTime()));
        // An open interruption keeps no end time: its end cannot be edited.
        if (campo("HORAFIM_APONT")->IsNull()) {
            TmeFimCadastro->SetEnabled(false);
            TmeFimCadastro->SetDate(0);
        } else {
            TmeFimCadastro->SetEnabled(true);
            TmeFimCadastro->SetDate(TimeOf(campo("HORAFIM_APONT")->AsDateTime()));
        }
        SetPrevista(false, campo("PREVISTA_APONT")->AsString() == QLatin1String("S"));
    } else {
        FEstadoCadastro = eciNovoCadastro;
        FCodigoEmEdicao = 0;
        EdtMotivoCadastroInterrupcao->SetText(MotivoIndefinido);
        SetPrevista(false, true);
        TmeInicioCadastro->SetDate(0);
        TmeFimCadastro->SetDate(0);
    }
}

QString TFCicloProdutivo_Interrupcao::ValidarCadastro()
{
    const TDateTime inicio = TmeInicioCadastro->Date();
    const TDateTime fim = TmeFimCadastro->Date();
    if (TUtilUI::ExtrairCod(TCampoCodigo::Texto(EdtMotivoCadastroInterrupcao)) == 0)
        return QStringLiteral("Deve ser informado o motivo da interrupção");
    if (FDMCadastro->VerificarTempoForaDoCiclo(inicio, fim))
        return QStringLiteral("O tempo da interrupção está fora do limites de tempo do ciclo");
    const int64_t ignorar = FEstadoCadastro == eciEdicaoCadastro ? FCodigoEmEdicao : 0;
    if (FDMCadastro->VerificarConflitoEmTempoDeInterrupcao(ignorar, inicio, fim))
        return QStringLiteral("O periodo compreendido entre o início e fim dessa interrupção, está em conflito com o "
                              "periodo de outra interrupção ou ajuste de máquina");
    return QString();
}

void TFCicloProdutivo_Interrupcao::BarraNavCadastrosbtnAvancarClick()
{
    Evento([this] {
        const QString recusa = ValidarCadastro();
        if (!recusa.isEmpty()) {
            TCaixasDeDialogo::Aviso(recusa);
            return;
        }
        bool gravou = false;
        TCaixasDeDialogo::Confirma(QStringLiteral("Deseja gravar interrupção?"), [&](int resposta) {
            if (resposta != mrYes)
                return;
            TAguarde aguarde(Principal());
            const bool edicao = FEstadoCadastro == eciEdicaoCadastro;
            const QString motivo = TCampoCodigo::Texto(EdtMotivoCadastroInterrupcao);
            const TDateTime fim = TmeFimCadastro->Enabled() ? TDateTime(TmeFimCadastro->Date()) : TDateTime(-1);
            Passo(QStringLiteral("Erro na tentativa de gravar a interrupção"), [&] {
                // The module updates its current row: make sure it is the one on the page.
                if (edicao)
                    LocalizarInterrupcao(FCodigoEmEdicao);
                FDMCadastro->GravarInterrupcao(edicao ? FCodigoEmEdicao : 0, TUtilUI::ExtrairCod(motivo),
                                               TUtilUI::ExtrairDesc(motivo), Prevista(false),
                                               TmeInicioCadastro->Date(), fim);
            });
            gravou = true;
        });
        if (gravou)
            Principal().FecharForm(this, true);
    });
}

void TFCicloProdutivo_Interrupcao::BarraNavCadastrosbtnVoltarClick()
{
    Evento([this] {
        if (FEstadoCadastro == eciEdicaoCadastro)
            MostrarPagina(TbiInformacoesInterrupcao, true);
        else
            MostrarPagina(TbiListaInterrupcoes, true);
    });
}

// ---------------------------------------------------------------------------------------------
// Details: edit and delete

void TFCicloProdutivo_Interrupcao::ImgBtnEditarClick()
{
    Evento([this] {
        TAguarde aguarde(Principal(), QStringLiteral("Preparando edição"), Aguarde);
        PrepararCadastro(FCodigoExibido);
        MostrarPagina(TbiCadastroInterrupcao, true);
    });
}

void TFCicloProdutivo_Interrupcao::ImgBtnApagarClick()
{
    Evento([this] {
        TCaixasDeDialogo::Confirma(QStringLiteral("Tem certeza que deseja apagar a interrupção?"), [this](int resposta) {
            if (resposta != mrYes)
                return;
            TAguarde aguarde(Principal());
            Passo(QStringLiteral("Erro na tentativa de deletar a interrupção"), [this] {
                LocalizarInterrupcao(FCodigoExibido);
                FDMCadastro->ExcluirInterrupcaoSelecionada();
            });
            aguarde.Atualizar(QStringLiteral("Carregando lista"), Aguarde);
            try {
                CarregarLista();
                MostrarPagina(TbiListaInterrupcoes, true);
            } catch (const std::exception& e) {
                Principal().FecharForm(this, true);
                TCaixasDeDialogo::Erro(QStringLiteral("Erro na tentativa de mostrar a lista de interrupções"),
                                       ExceptionMessage(e));
            }
        });
    });
}

// ---------------------------------------------------------------------------------------------
// Navigation

void TFCicloProdutivo_Interrupcao::BarraNavListaInterrupcoessbtnVoltarClick()
{
    Evento([this] { Principal().FecharForm(this, true); });
}

void TFCicloProdutivo_Interrupcao::BarraNavInformacoessbtnVoltarClick()
{
    Evento([this] { MostrarPagina(TbiListaInterrupcoes, true); });
}

void TFCicloProdutivo_Interrupcao::HardwareBackButtonTap()
{
    switch (TabControl->TabIndex()) {
    case TbiListaInterrupcoes:
        BarraNavListaInterrupcoessbtnVoltarClick();
        break;
    case TbiInformacoesInterrupcao:
        BarraNavInformacoessbtnVoltarClick();
        break;
    case TbiIniciarInterrupcao:
        BarraNavIniciarInterrupcaosbtnVoltarClick();
        break;
    default:
        BarraNavCadastrosbtnVoltarClick();
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// The reason fields

TCampoCodigo* TFCicloProdutivo_Interrupcao::CampoDe(TEditModel* Edit) const
{
    if (Edit == EdtMotivoIniciarInterrupcao)
        return CampoMotivoIniciar;
    if (Edit == EdtMotivoCadastroInterrupcao)
        return CampoMotivoCadastro;
    return nullptr;
}

bool TFCicloProdutivo_Interrupcao::CodigoPendente() const
{
    return CampoMotivoIniciar->CodigoPendente() || CampoMotivoCadastro->CodigoPendente();
}

void TFCicloProdutivo_Interrupcao::EsquecerMotivo()
{
    CampoMotivoIniciar->Esquecer();
    CampoMotivoCadastro->Esquecer();
}

TEditModel* TFCicloProdutivo_Interrupcao::CampoMotivoVisivel() const
{
    return TabControl->TabIndex() == TbiIniciarInterrupcao ? EdtMotivoIniciarInterrupcao
                                                           : EdtMotivoCadastroInterrupcao;
}

void TFCicloProdutivo_Interrupcao::EventoGenericoEditEnter(TEditModel* Sender)
{
    Evento([&] {
        if (TCampoCodigo* campo = CampoDe(Sender)) {
            EsquecerMotivo(); // one field is typed in at a time
            campo->Entrar();
        }
    });
}

bool TFCicloProdutivo_Interrupcao::EventoGenericoEditExit(TEditModel* Sender)
{
    bool aceito = true;
    Evento([&] {
        if (TCampoCodigo* campo = CampoDe(Sender))
            aceito = campo->Sair();
    });
    return aceito;
}

void TFCicloProdutivo_Interrupcao::BuscarMotivo(int64_t Codigo)
{
    if (Codigo == 0) {
        PreencherMotivo(0, QStringLiteral("INDEFINIDO"), true);
        return;
    }
    ConsultaMotivo->Executar(Codigo, [this, Codigo](const CicloTela::TMotivoEncontrado* motivo) {
        if (motivo)
            PreencherMotivo(motivo->Codigo, motivo->Descricao, motivo->Prevista);
        else
            CallbackConsultaMotivoErro(QStringLiteral("Não foi encontrado um motivo com o código ") +
                                       QString::number(Codigo));
    });
}

void TFCicloProdutivo_Interrupcao::CallbackConsultaMotivoErro(const QString& Mensagem)
{
    TEditModel* campo = CampoMotivoVisivel();
    campo->SetText(campo->Prompt());
    EsquecerMotivo();
    TCaixasDeDialogo::Aviso(Mensagem, [campo](int) { campo->SetFocus(); });
}

void TFCicloProdutivo_Interrupcao::PreencherMotivo(int64_t Codigo, const QString& Descricao, bool Prevista_)
{
    const bool inicio = TabControl->TabIndex() == TbiIniciarInterrupcao;
    (inicio ? EdtMotivoIniciarInterrupcao : EdtMotivoCadastroInterrupcao)
        ->SetText(TUtilUI::FormatarCodDesc(Codigo, Descricao));
    SetPrevista(inicio, Prevista_);
    EsquecerMotivo();
}

void TFCicloProdutivo_Interrupcao::AbrirConsultaMotivo()
{
    ConsultaMotivo->Abrir([this](const CicloTela::TMotivoEncontrado& motivo) {
        PreencherMotivo(motivo.Codigo, motivo.Descricao, motivo.Prevista);
    });
}

void TFCicloProdutivo_Interrupcao::BtnEditMotivoCadastroInterrupcaoClick()
{
    Evento([this] { AbrirConsultaMotivo(); });
}

void TFCicloProdutivo_Interrupcao::BtnEditMotivoIniciarInterrupcaoClick()
{
    Evento([this] {
        if (!CodigoPendente())
            AbrirConsultaMotivo();
    });
}

void TFCicloProdutivo_Interrupcao::BtnHistoricoClick()
{
    Evento([this] {
        TFHistorico::Abrir(*this, FDMCadastro->CDSCadastro.FieldByName(QStringLiteral("CODIGO_CICLOPCP"))->Value().ToInt(),
                           static_cast<int32_t>(FCodigoExibido));
    });
}
