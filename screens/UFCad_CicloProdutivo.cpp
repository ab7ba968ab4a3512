/*
 * Runs the screen that registers a new production cycle. Rows of edits are bound to a
 * TCicloProdutivo through mediators, and code fields fetch stations, sectors or processes,
 * responsibles, orders, lots and formulas, either by typed code or through lookups; a bar-code
 * panel and a settings panel complete the screen. FormCreate builds the cycle, its mediators and
 * the queries. FormShow lays out the rows from the settings and preloads a sector or station. Each
 * fetch writes its dataset row into the cycle's sub-entities and then re-checks the responsible,
 * team size and formula against the chosen sector or station, leaving warnings or errors under the
 * rows. Handlers run through Evento, and FTrocandoTexto marks text the form writes itself so that
 * change handlers ignore it.
 */
#include "UFCad_CicloProdutivo.h"

#include "UHome.h"
#include "UPaiPrincipal.h"

#include <ClassCaixasDeDialogos.h>
#include <ClassSecaoAtual.h>
#include <ClientDataSet.h>
#include <ERP.PCP.CicloDeProducao.h>
#include <Field.h>
#include <ServidorCiclo.h>
#include <UDMMobileCadPCP_CicloProdutivo.h>
#include <UDMPrincipal.h>

#include "UFCicloProdutivo.h"

#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Separates the lines of the SQL conditions built below.
const QString CR = QStringLiteral("\r");
const QString MsgApenasNumeros = QStringLiteral("O código deve possuir apenas números");
const QString MsgValorNumerico = QStringLiteral("* Deve ser informado um valor numérico");
const QString MsgLoteDiferente =
    QStringLiteral("Para selecionar um lote diferente, é necessário que a ordem de produção seja zero");

QString N(int64_t v)
{
    return QString::number(v);
}

// Colours are kept as #AARRGGBB strings, so TemErro can compare a label's colour with one set
// through this same function.
QString Cor(QRgb c)
{
    return QColor::fromRgba(c).name(QColor::HexArgb);
}

// When no session is open, this falls back to a default-constructed static configuration, so
// callers always get a usable reference.
TConfigApontamento& Config()
{
    static TConfigApontamento vazia;
    TSecaoAtual* secao = SecaoAtual();
    return secao ? *secao->ConfigSistema()->ConfigApontamento() : vazia;
}

// Reads fields of the dataset's current row by name.
int Inteiro(TClientDataSet& DS, const char* campo)
{
    return DS.FieldByName(QString::fromLatin1(campo))->AsInteger();
}

QString Texto(TClientDataSet& DS, const char* campo)
{
    return DS.FieldByName(QString::fromLatin1(campo))->AsString();
}

// The shown value of a display binding: the entity's "[code] description".
void TextoDaEntidade(TParseType tipo, TClasseBase* entidade, Variant& valor)
{
    // Only on the way to the view is the property's own value replaced by the text of the whole
    // entity, so the code binding and the description binding of one edit both show the same text.
    if (tipo == prsToView && entidade)
        valor = Variant(entidade->ToString());
}

// A process-wide factory; while it is set, FormCreate gives the data module its server instead of
// the session's, and this holds for every form created afterwards.
TFCad_CicloProdutivo::TFabricaServidor& FabricaServidor()
{
    static TFCad_CicloProdutivo::TFabricaServidor fabrica;
    return fabrica;
}

} // namespace

void TFCad_CicloProdutivo::SetFabricaServidor(TFabricaServidor fabrica)
{
    // Passing an empty factory makes FormCreate use the session's server again.
    FabricaServidor() = std::move(fabrica);
}

// ---------------------------------------------------------------------------------------------
// Rows

TLinhaDoCadastro::TLinhaDoCadastro(const QString& nome, int posicaoProjetada, QObject* parent)
    : TControlModel(nome, parent),
      Label(new TLabelModel(QStringLiteral("Lbl") + nome.mid(3), this)),
      Mensagem(new TLabelModel(QStringLiteral("LblMsg") + nome.mid(3), this)),
      Topo(TFCad_CicloProdutivo::AlturaLinha * posicaoProjetada - 91)
{
    // Both labels drop the first three characters of the row name, so "LayTurno" gets "LblTurno"
    // and "LblMsgTurno". The top uses the formula Reempilhar uses, so rows start in the order they
    // are created.
    Label->SetColor(Cor(TFCad_CicloProdutivo::CorLabelInativo));
    Mensagem->SetVisible(false);
}

// Child models are parented to the form, so Qt deletes them with it. The rows are built before the
// code fields because CriarCampos takes each field's label from its row. The panels start hidden,
// and the sector-of-station edit is read-only because its value follows the station.
TFCad_CicloProdutivo::TFCad_CicloProdutivo(TServicos& Servicos)
    : TFPaiToolBar(Servicos),
      DteDataDeExecucao(new TDateEditModel(QStringLiteral("DteDataDeExecucao"), this)),
      DteDataPrevista(new TDateEditModel(QStringLiteral("DteDataPrevista"), this)),
      EdtTurno(new TEditModel(QStringLiteral("EdtTurno"), this)),
      EdtPostoDetrabalho(new TEditModel(QStringLiteral("EdtPostoDetrabalho"), this)),
      EdtSetorDoPosto(new TEditModel(QStringLiteral("EdtSetorDoPosto"), this)),
      EdtSetorProcesso(new TEditModel(QStringLiteral("EdtSetorProcesso"), this)),
      EdtResponsavel(new TEditModel(QStringLiteral("EdtResponsavel"), this)),
      EdtSequencial(new TEditModel(QStringLiteral("EdtSequencial"), this)),
      EdtEquipe(new TEditModel(QStringLiteral("EdtEquipe"), this)),
      EdtOrdemDeProducao(new TEditModel(QStringLiteral("EdtOrdemDeProducao"), this)),
      EdtLote(new TEditModel(QStringLiteral("EdtLote"), this)),
      EdtFormula(new TEditModel(QStringLiteral("EdtFormula"), this)),
      LayMensagemDeErro(new TControlModel(QStringLiteral("LayMensagemDeErro"), this)),
      LblMensagemDeErro(new TLabelModel(QStringLiteral("LblMensagemDeErro"), this)),
      LayLeituraCodBarras(new TControlModel(QStringLiteral("LayLeituraCodBarras"), this)),
      EdtCodBarras(new TCampoLeitura(QStringLiteral("EdtCodBarras"), this)),
      LayConfiguracoes(new TControlModel(QStringLiteral("LayConfiguracoes"), this)),
      LayConfigJanela(new TControlModel(QStringLiteral("LayConfigJanela"), this)),
      LayConfirConfig(new TControlModel(QStringLiteral("LayConfirConfig"), this)),
      LayConfigRadios(new TControlModel(QStringLiteral("LayConfigRadios"), this)),
      LayConfigChecks(new TControlModel(QStringLiteral("LayConfigChecks"), this)),
      SwtConfigHabilitarPostoDeTrabalho(new TCheckBoxModel(QStringLiteral("SwtConfigHabilitarPostoDeTrabalho"), this)),
      RbtConfigApontarPeloSetorDoPosto(new TCheckBoxModel(QStringLiteral("RbtConfigApontarPeloSetorDoPosto"), this)),
      RbtConfigApontarPorProcessoDoSetor(
          new TCheckBoxModel(QStringLiteral("RbtConfigApontarPorProcessoDoSetor"), this)),
      ChkConfigApontarPorSetor(new TCheckBoxModel(QStringLiteral("ChkConfigApontarPorSetor"), this)),
      ChkConfigApontarPorProcesso(new TCheckBoxModel(QStringLiteral("ChkConfigApontarPorProcesso"), this))
{
    CriarLinhas();
    CriarCampos();
    for (TControlModel* m : {LayMensagemDeErro, LayLeituraCodBarras, LayConfiguracoes, LayConfirConfig})
        m->SetVisible(false);
    EdtSetorDoPosto->SetEnabled(false);
}

void TFCad_CicloProdutivo::CriarLinhas()
{
    struct Def
    {
        TLinha** linha;
        const char* nome;
        const char* label;
    };
    const Def defs[] = {
        {&LayDatas, "LayDatas", "Data de execução"},
        {&LayTurno, "LayTurno", "Turno"},
        {&LayPostoDeTrabalho, "LayPostoDeTrabalho", "Posto de trabalho"},
        {&LaySetorDoPosto, "LaySetorDoPosto", "Setor"},
        {&LaySetorProcesso, "LaySetorProcesso", "Setor / Processo"},
        {&LayResponsavel, "LayResponsavel", "Responsável"},
        {&LaySequencial, "LaySequencial", "Sequencial"},
        {&LayEquipe, "LayEquipe", "Quantidade de pessoas na equipe"},
        {&LayOrdemDeProducao, "LayOrdemDeProducao", "Ordem de produção"},
        {&LayLote, "LayLote", "Lote"},
        {&LayFormula, "LayFormula", "Fórmula para rateio"},
    };
    // Positions count from 1 in declaration order; Reempilhar then packs only the visible rows.
    int posicao = 1;
    for (const Def& d : defs) {
        *d.linha = new TLinha(QString::fromLatin1(d.nome), posicao++, this);
        (*d.linha)->Label->SetText(QString::fromUtf8(d.label));
        // FLinhas keeps the declaration order, while the stacking order lives in each row's Topo.
        FLinhas << *d.linha;
    }
    Reempilhar();
}

QList<QObject*> TFCad_CicloProdutivo::Linhas() const
{
    QList<QObject*> l;
    for (TLinha* linha : FLinhas)
        l << linha;
    return l;
}

// Gives the row that holds an edit; the date edits, and any edit not listed here, fall back to the
// dates row.
TFCad_CicloProdutivo::TLinha* TFCad_CicloProdutivo::LinhaDe(TControlModel* Edit) const
{
    if (Edit == EdtTurno)
        return LayTurno;
    if (Edit == EdtPostoDetrabalho)
        return LayPostoDeTrabalho;
    if (Edit == EdtSetorDoPosto)
        return LaySetorDoPosto;
    if (Edit == EdtSetorProcesso)
        return LaySetorProcesso;
    if (Edit == EdtResponsavel)
        return LayResponsavel;
    if (Edit == EdtSequencial)
        return LaySequencial;
    if (Edit == EdtEquipe)
        return LayEquipe;
    if (Edit == EdtOrdemDeProducao)
        return LayOrdemDeProducao;
    if (Edit == EdtLote)
        return LayLote;
    if (Edit == EdtFormula)
        return LayFormula;
    return LayDatas;
}

// ---------------------------------------------------------------------------------------------
// Creation and showing

void TFCad_CicloProdutivo::FormCreate()
{
    TFPaiToolBar::FormCreate();
    SetTitulo(QStringLiteral("Novo Ciclo Produtivo"));
    // The data module is created again on each FormCreate, with the injected server when a factory
    // is set.
    FDMCadastro = std::make_unique<TDMMobileCadPCP_CicloProdutivo>(
        FabricaServidor() ? FabricaServidor()() : ServidorDaSecao());
    for (TLinha* linha : FLinhas)
        linha->Mensagem->SetVisible(false);

    // The cycle must exist before CriarMediadores, which binds to it and to its sub-entities; both
    // dates start at the current time.
    FCicloProdutivo = std::make_unique<TCicloProdutivo>();
    FCicloProdutivo->SetDataDeExecucao(Now());
    FCicloProdutivo->SetDataPrevista(Now());

    CriarMediadores();
    CriarConsultas();
    // Each bar-code reading is applied and reported back as accepted.
    EdtCodBarras->AoLer = [this](const QString& Leitura) {
        AplicarLeitura(Leitura);
        return true;
    };

    // These edits take digits only. An edit without a prompt shows its row's label, and the prompt
    // is also the text put back when a code field is refused or left blank; the turn edit has no
    // code field and handles this itself.
    for (TEditModel* e : {EdtPostoDetrabalho, EdtSetorDoPosto, EdtSetorProcesso, EdtResponsavel, EdtSequencial,
                          EdtEquipe, EdtOrdemDeProducao, EdtLote, EdtFormula}) {
        e->SetNumeric(true);
        if (e->Prompt().isEmpty())
            e->SetPrompt(LinhaDe(e)->Label->Text());
    }
}

// FMediadores owns every mediator, and the MV pointers only point into it; LiberarMediadores
// clears both together so that no pointer outlives its mediator.
void TFCad_CicloProdutivo::CriarMediadores()
{
    TCicloProdutivo* c = FCicloProdutivo.get();
    // Binds one property in both directions and returns a pointer into FMediadores.
    auto doisSentidos = [this](TEditModel* edit, TClasseBase* entidade, const char* propriedade) {
        auto mv = std::make_unique<TTextEditMediatorView>(edit, entidade, QString::fromLatin1(propriedade), bmTwoWay);
        auto* p = mv.get();
        FMediadores.push_back(std::move(mv));
        return p;
    };
    // Makes two one-way bindings per edit, one on the code and one on the description, so a change
    // to either refreshes the edit's text.
    auto exibicao = [this](TEditModel* edit, TClasseBase* entidade, const char* codigo, const char* descricao) {
        for (const char* propriedade : {codigo, descricao}) {
            auto mv = std::make_unique<TTextEditMediatorView>(edit, entidade, QString::fromLatin1(propriedade),
                                                              bmOneWayToView);
            mv->ParseMethod = &TextoDaEntidade;
            FMediadores.push_back(std::move(mv));
        }
    };

    auto dataExecucao = std::make_unique<TDateEditMediatorView>(DteDataDeExecucao, c,
                                                                QStringLiteral("DataDeExecucao"), bmTwoWay);
    MVDataDeExecucao = dataExecucao.get();
    FMediadores.push_back(std::move(dataExecucao));
    auto dataPrevista =
        std::make_unique<TDateEditMediatorView>(DteDataPrevista, c, QStringLiteral("DataPrevista"), bmTwoWay);
    MVDataPrevista = dataPrevista.get();
    FMediadores.push_back(std::move(dataPrevista));

    MVSequencial = doisSentidos(EdtSequencial, c, "Sequencial");
    // Validation runs on the way into the cycle. A failure leaves an error under the row, and that
    // error blocks saving in the advance button.
    MVSequencial->Validate = [this](Variant& v) {
        return ValidarInteiro(LaySequencial, v, QStringLiteral("* Não é permitido um sequencial negativo"));
    };
    MVEquipe = doisSentidos(EdtEquipe, c, "QuantidadeDePessoas");
    MVEquipe->Validate = [this](Variant& v) {
        return ValidarInteiro(LayEquipe, v, QStringLiteral("* Não é permitida uma quantidade negativa"));
    };
    // The turn is a property of the production order, not of the cycle itself.
    MVTurnoOrdemProducao = doisSentidos(EdtTurno, c->OrdemDeProducao(), "Turno");
    MVTurnoOrdemProducao->Validate = [this](Variant& v) { return ValidarInteiro(LayTurno, v, QString()); };

    exibicao(EdtPostoDetrabalho, c->PostoDeTrabalho(), "Codigo", "Descricao");
    exibicao(EdtSetorDoPosto, c->PostoDeTrabalho()->Setor(), "Codigo", "Descricao");
    exibicao(EdtSetorProcesso, c->CentroDeTrabalho(), "Codigo", "Descricao");
    exibicao(EdtResponsavel, c->Responsavel(), "Codigo", "NomeRazao");
    exibicao(EdtOrdemDeProducao, c->OrdemDeProducao(), "Codigo", "Descricao");
    exibicao(EdtLote, c->Lote(), "Codigo", "Referencia");
    exibicao(EdtFormula, c->FormulaDeRateio(), "Codigo", "Descricao");

    // A display field's text changes whenever the entity it shows does.
    auto aoMudar = [this](TEditModel* edit, void (TFCad_CicloProdutivo::*handler)()) {
        // Text written through TrocarTexto is ignored, so putting a prompt back or echoing a field
        // does not run the checks again; any other change runs its handler through Evento.
        connect(edit, &TControlModel::textChanged, this, [this, handler] {
            if (!FTrocandoTexto)
                Evento([this, handler] { (this->*handler)(); });
        });
    };
    // The station, sector-of-station and sector/process edits share one handler, which clears the
    // sector error and refreshes the sequential.
    aoMudar(EdtPostoDetrabalho, &TFCad_CicloProdutivo::EdtSetorDoPostoChange);
    aoMudar(EdtSetorDoPosto, &TFCad_CicloProdutivo::EdtSetorDoPostoChange);
    aoMudar(EdtSetorProcesso, &TFCad_CicloProdutivo::EdtSetorDoPostoChange);
    aoMudar(EdtResponsavel, &TFCad_CicloProdutivo::EdtResponsavelChange);
    aoMudar(EdtLote, &TFCad_CicloProdutivo::EdtLoteChange);
    aoMudar(EdtFormula, &TFCad_CicloProdutivo::EdtFormulaChange);
    // A date change pushes the new date into the cycle; for the execution date it also asks for
    // the sequential again.
    connect(DteDataDeExecucao, &TDateEditModel::dateChanged, this,
            [this] { Evento([this] { DteDataDeExecucaoChange(); }); });
    connect(DteDataPrevista, &TDateEditModel::dateChanged, this,
            [this] { Evento([this] { DteDataPrevistaChange(); }); });
}

void TFCad_CicloProdutivo::LiberarMediadores()
{
    // Owners and raw pointers are cleared together; the change handlers test the pointers for
    // null, so afterwards they push nothing.
    FMediadores.clear();
    MVSequencial = MVEquipe = MVTurnoOrdemProducao = nullptr;
    MVDataDeExecucao = MVDataPrevista = nullptr;
}

void TFCad_CicloProdutivo::FormShow()
{
    TFPaiToolBar::FormShow();
    // The settings panel is closed each time the form is shown.
    LayConfiguracoes->SetVisible(false);
    CarregarRegistro();
}

void TFCad_CicloProdutivo::CarregarRegistro()
{
    {
        Principal().AbrirAguarde();
        // The wait dialog covers only the layout; the scope guard closes it even when LayoutCampos
        // throws.
        const auto fechar = qScopeGuard([this] { Principal().FecharAguarde(); });
        LayoutCampos();
    }

    // Without station rows, the sector is preloaded: the single configured sector, or else the one
    // remembered by the last successful save. A code of 0 leaves the sector undefined.
    if (!PostoLigado()) {
        int codigo = 0;
        if (Config().UtilizaSetorUnico()) {
            codigo = Config().CodigoSetorUnico();
        } else {
            codigo = Servicos().DMPrincipal().GetPadraoSistema(TDMPrincipal::psSetorCiclo).ToInt();
        }
        BuscarCentroDeTrabalho(codigo);
    } else if (Config().UtilizaPostoUnico()) {
        const QString condicoes = QStringLiteral("PCP_POSTO_DE_TRABALHO.STATUS_POSTOTRAB <>") + N(Inativo()) + CR +
                                  QStringLiteral("and PCP_POSTO_DE_TRABALHO.CODIGO_POSTOTRAB = ") +
                                  N(Config().CodigoPostoUnico()) + CR + QStringLiteral("and SETOR.STATUS_SETOR <> ") +
                                  N(Inativo());
        Executar(*ConsultaPostoDeTrabalho, {}, condicoes, [this](TClientDataSet& DS) {
            // The query already filters out inactive stations and inactive sectors, so an empty
            // result covers three cases: an unknown code, an inactive station or an inactive
            // sector.
            if (DS.IsEmpty())
                MostrarPainelErro(QStringLiteral(
                    "Não foi possível carregar o posto de trabalho por um dos seguintes motivos:\r"
                    "  1 - O código do posto de trabalho único informado nas configurações não existe;\r"
                    "  2 - O posto de trabalho único informado nas configurações está inativo;\r"
                    "  3 - O setor do posto de trabalho único informado nas configurações está inativo."));
            else
                AplicarPostoDeTrabalho(DS);
        });
    }
    // Runs after the preload so that the edits show whatever the cycle now holds.
    AnunciarAlteracoes();
}

void TFCad_CicloProdutivo::AnunciarAlteracoes()
{
    TCicloProdutivo* c = FCicloProdutivo.get();
    // The cycle and each of its sub-entities is notified once, with an empty property name, so
    // their bindings refresh.
    for (TClasseBase* e : std::initializer_list<TClasseBase*>{
             c, c->PostoDeTrabalho(), c->PostoDeTrabalho()->Setor(), c->CentroDeTrabalho(), c->Responsavel(),
             c->OrdemDeProducao(), c->Lote(), c->FormulaDeRateio()})
        e->Notify(QString());
}

// ---------------------------------------------------------------------------------------------
// Layout

bool TFCad_CicloProdutivo::PostoLigado() const
{
    // The cycle-registration settings decide whether station rows exist; the centre-lookup
    // settings decide whether sectors, processes or both may be chosen.
    return TConfiguracoes::CadastroDeCiclo().MostrarCampoPostoDeTrabalho;
}

bool TFCad_CicloProdutivo::PorProcessoDoPosto() const
{
    return TConfiguracoes::CadastroDeCiclo().TipoDeApontamentoComPosto ==
           TConfiguracoes::tapApontaPorProcessoDoSetorDoPosto;
}

bool TFCad_CicloProdutivo::PermiteSetor() const
{
    return TConfiguracoes::ConsultaCentroDeTrabalho().PermitirSetorComoCentroDeTrabalho;
}

bool TFCad_CicloProdutivo::PermiteProcesso() const
{
    return TConfiguracoes::ConsultaCentroDeTrabalho().PermitirProcessoComoCentroDeTrabalho;
}

int TFCad_CicloProdutivo::Empresa() const
{
    // Without a session the company is 0 and the inactive status is -1.
    return SecaoAtual() ? SecaoAtual()->Empresa()->Codigo() : 0;
}

int TFCad_CicloProdutivo::Inativo() const
{
    return SecaoAtual() ? SecaoAtual()->ConfigSistema()->Status()->Inaivo() : -1;
}

// Places the visible rows for the current settings. With station rows, the station goes to
// position 2 and its sector to 3; the process goes to 4 only when pointing by the processes of the
// station's sector. Without station rows, the sector/process row goes to 2 and is labelled by
// which kinds may be chosen; if neither kind is allowed, the label keeps its previous text.
void TFCad_CicloProdutivo::LayoutCampos()
{
    if (PostoLigado()) {
        LayPostoDeTrabalho->SetVisible(true);
        LaySetorDoPosto->SetVisible(true);
        PosicionarLinha(LayPostoDeTrabalho, 2);
        PosicionarLinha(LaySetorDoPosto, 3);
        LaySetorProcesso->SetVisible(PorProcessoDoPosto());
        if (PorProcessoDoPosto()) {
            PosicionarLinha(LaySetorProcesso, 4);
            LaySetorProcesso->Label->SetText(QStringLiteral("Processo"));
        }
    } else {
        LayPostoDeTrabalho->SetVisible(false);
        LaySetorDoPosto->SetVisible(false);
        LaySetorProcesso->SetVisible(true);
        PosicionarLinha(LaySetorProcesso, 2);
        if (PermiteSetor() && PermiteProcesso())
            LaySetorProcesso->Label->SetText(QStringLiteral("Setor / Processo"));
        else if (PermiteSetor())
            LaySetorProcesso->Label->SetText(QStringLiteral("Setor"));
        else if (PermiteProcesso())
            LaySetorProcesso->Label->SetText(QStringLiteral("Processo"));
    }
    // The prompt follows the label, so an empty field shows the row's current name.
    EdtSetorProcesso->SetPrompt(LaySetorProcesso->Label->Text());
    // The turn row is hidden when a fixed turn is configured; otherwise it is placed at position
    // 8.
    LayTurno->SetVisible(!Config().FiltrarTurno());
    if (LayTurno->Visible())
        PosicionarLinha(LayTurno, 8);
    Reempilhar();
}

// A row placed at position n goes just above the row standing there now; the rows then stack in
// the order of their tops, as top-aligned rows do.
void TFCad_CicloProdutivo::PosicionarLinha(TLinha* Linha, int Posicao)
{
    // Example: the row now at position 2 has top 2·AlturaLinha−91. The moved row gets half a pixel
    // less, sorts just ahead of it, and Reempilhar then turns both back into whole positions.
    // Positions count visible rows only.
    Linha->Topo = AlturaLinha * Posicao - 91 - 0.5;
    Reempilhar();
}

void TFCad_CicloProdutivo::Reempilhar()
{
    // Hidden rows keep their old Topo and take no space.
    QList<TLinha*> visiveis;
    for (TLinha* l : FLinhas)
        if (l->Visible())
            visiveis << l;
    // The sort is stable, so rows with equal tops keep their order from FLinhas.
    std::stable_sort(visiveis.begin(), visiveis.end(), [](TLinha* a, TLinha* b) { return a->Topo < b->Topo; });
    int ordem = 0;
    for (TLinha* l : visiveis) {
        // Visible rows are numbered 1 to n again. Tag holds each row's offset from the top, and
        // FAlturaCampos the total height plus 15; with three visible rows the tags are 0,
        // AlturaLinha and 2·AlturaLinha, and the height is 3·AlturaLinha+15.
        l->Topo = AlturaLinha * (ordem + 1) - 91;
        l->SetTag(AlturaLinha * ordem);
        ++ordem;
    }
    FAlturaCampos = AlturaLinha * ordem + 15;
    emit LayoutChanged();
}

// ---------------------------------------------------------------------------------------------
// Field messages and the error panel

void TFCad_CicloProdutivo::MostrarMensagem(TLinha* Linha, const QString& Texto, TTipoMensagem Tipo)
{
    // A row shows at most one message. Warnings and errors differ only by colour, which TemErro
    // relies on.
    Linha->Mensagem->SetText(Texto);
    Linha->Mensagem->SetVisible(true);
    Linha->Mensagem->SetColor(Cor(Tipo == tmErro ? CorErro : CorAviso));
}

void TFCad_CicloProdutivo::EsconderMensagem(TLinha* Linha)
{
    Linha->Mensagem->SetVisible(false);
}

bool TFCad_CicloProdutivo::TemErro(TLinha* Linha) const
{
    // Only a visible, error-coloured message counts, so warnings never block saving.
    return Linha->Mensagem->Visible() && Linha->Mensagem->Color() == Cor(CorErro);
}

// EditParaFoco may be null, in which case OK only closes the panel.
void TFCad_CicloProdutivo::MostrarPainelErro(const QString& Mensagem, TEditModel* EditParaFoco)
{
    LblMensagemDeErro->SetText(Mensagem);
    // Raised above the on-screen keyboard when it is up.
    LayMensagemDeErro->SetTag(Principal().TecladoAtivo() ? -200 : 0);
    // The panel is shown last, after its text, position and focus target are all set.
    FEditParaReceberFocuMsgErro = EditParaFoco;
    LayMensagemDeErro->SetVisible(true);
}

void TFCad_CicloProdutivo::LblBtnOKMensagemDeErroClick()
{
    LayMensagemDeErro->SetVisible(false);
    if (FEditParaReceberFocuMsgErro)
        FEditParaReceberFocuMsgErro->SetFocus();
}

// Accepts any text QString::toInt reads after trimming, so " 12 " passes, while "", "1.5" or a
// value beyond int range gets the numeric message. A negative value fails only when a message for
// it is given, which is why the turn accepts "-3".
bool TFCad_CicloProdutivo::ValidarInteiro(TLinha* Linha, Variant& Valor, const QString& MsgNegativo)
{
    bool ok = false;
    const int v = Valor.ToString().trimmed().toInt(&ok);
    if (!ok) {
        MostrarMensagem(Linha, MsgValorNumerico, tmErro);
        return false;
    }
    if (v < 0 && !MsgNegativo.isEmpty()) {
        MostrarMensagem(Linha, MsgNegativo, tmErro);
        return false;
    }
    EsconderMensagem(Linha);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Change handlers and checks

void TFCad_CicloProdutivo::DteDataDeExecucaoChange()
{
    // This pointer is null after LiberarMediadores, and the change then reaches no mediator.
    if (MVDataDeExecucao)
        MVDataDeExecucao->NotifyChange();
    // One change of the date is one announcement: the sequence is asked again, even for the same day.
    FSetorDoSequencial = 0;
    AtualizarSequencial();
}

void TFCad_CicloProdutivo::DteDataPrevistaChange()
{
    if (MVDataPrevista)
        MVDataPrevista->NotifyChange();
}

void TFCad_CicloProdutivo::EdtSetorDoPostoChange()
{
    if (!FCicloProdutivo)
        return;
    // Clears the "undefined sector" error once any sector is held, then asks for the sequential of
    // the sector now held.
    if (FCicloProdutivo->CentroDeTrabalho()->Codigo() != 0)
        EsconderMensagem(LaySetorProcesso);
    AtualizarSequencial();
}

void TFCad_CicloProdutivo::EdtResponsavelChange()
{
    VerificarResponsavel();
}

void TFCad_CicloProdutivo::EdtSequencialChange()
{
    if (MVSequencial)
        MVSequencial->NotifyChange();
    // A sequence typed by hand is replaced by the server's again on the next change of sector or day.
    FSetorDoSequencial = 0;
}

void TFCad_CicloProdutivo::EdtEquipeChange()
{
    // The new count is pushed first, so the check compares the value just typed.
    if (MVEquipe)
        MVEquipe->NotifyChange();
    VerificarEquipe();
}

void TFCad_CicloProdutivo::EdtTurnoChange()
{
    if (MVTurnoOrdemProducao)
        MVTurnoOrdemProducao->NotifyChange();
}

void TFCad_CicloProdutivo::EdtLoteChange()
{
    // Clears the "undefined lot" error once a lot is held.
    if (FCicloProdutivo && FCicloProdutivo->Lote()->Codigo() != 0)
        EsconderMensagem(LayLote);
}

void TFCad_CicloProdutivo::EdtFormulaChange()
{
    VerificarFormula();
}

// Asks the server for the next sequential of a (sector, day) pair and caches that pair, so
// repeated change events for the same sector and day cost no round trip. Example: sector 5 is
// fetched once for a given day; choosing sector 7, or changing the date, fetches again.
void TFCad_CicloProdutivo::AtualizarSequencial()
{
    if (!FCicloProdutivo || !FDMCadastro)
        return;
    const int setor = FCicloProdutivo->CentroDeTrabalho()->Codigo();
    // The date's value is truncated to a whole day, so the time of day never forces a new fetch.
    const double dia = std::trunc(FCicloProdutivo->DataDeExecucao().Value());
    if (setor == 0) {
        // Without a sector (the configuration panel's reset) the next sector chosen asks again,
        // even the same one.
        FSetorDoSequencial = 0;
        return;
    }
    if (setor == FSetorDoSequencial && dia == FDiaDoSequencial)
        return;
    // On failure the cache keeps the old pair, so the next change retries; the cycle's sequential
    // is left as it was.
    try {
        FCicloProdutivo->SetSequencial(FDMCadastro->BuscarProximoSequencial(setor, dia));
        FSetorDoSequencial = setor;
        FDiaDoSequencial = dia;
    } catch (const std::exception& e) {
        TCaixasDeDialogo::Erro(QStringLiteral("Não foi possível carregar campo \"Sequencial\" automaticamente!"),
                               ExceptionMessage(e));
    }
}

// Warns, without blocking saving, when the chosen responsible differs from the station's (when
// station rows are on) or from the sector's (when they are off). A station or sector responsible
// of 0 means none is set, and raises nothing.
void TFCad_CicloProdutivo::VerificarResponsavel()
{
    if (!FCicloProdutivo)
        return;
    TCicloProdutivo* c = FCicloProdutivo.get();
    const int responsavel = c->Responsavel()->Codigo();
    if (PostoLigado()) {
        const int doPosto = c->PostoDeTrabalho()->PessoaResponsavel()->Codigo();
        if (doPosto != 0 && doPosto != responsavel) {
            MostrarMensagem(LayResponsavel,
                            QStringLiteral("Esse responsável é diferente do responsável pelo posto de trabalho selecionado"),
                            tmAviso);
            return;
        }
    } else {
        const int doSetor = c->CentroDeTrabalho()->PessoaResponsavel()->Codigo();
        if (doSetor != 0 && doSetor != responsavel) {
            MostrarMensagem(LayResponsavel,
                            QStringLiteral("Esse responsável é diferente do responsável pelo setor selecionado"),
                            tmAviso);
            return;
        }
    }
    EsconderMensagem(LayResponsavel);
}

void TFCad_CicloProdutivo::VerificarEquipe()
{
    // An invalid count typed by the operator keeps its error rather than having it replaced by
    // this warning.
    if (!FCicloProdutivo || TemErro(LayEquipe))
        return;
    const int doSetor = FCicloProdutivo->CentroDeTrabalho()->QuantidadeDePessoas();
    // A sector people count of 0 means no expected size, so no warning is shown.
    if (doSetor != 0 && doSetor != FCicloProdutivo->QuantidadeDePessoas())
        MostrarMensagem(LayEquipe, QStringLiteral("Essa quantidade é diferente da quantidade de pessoas desse setor"),
                        tmAviso);
    else
        EsconderMensagem(LayEquipe);
}

void TFCad_CicloProdutivo::VerificarFormula()
{
    if (!FCicloProdutivo)
        return;
    // A sector without a default formula (code 0) never warns.
    const int doSetor = FCicloProdutivo->CentroDeTrabalho()->FormulaDeRateio()->Codigo();
    if (doSetor != 0 && doSetor != FCicloProdutivo->FormulaDeRateio()->Codigo())
        MostrarMensagem(LayFormula, QStringLiteral("Essa fórmula é diferente da fórmula padrão do setor selecionado"),
                        tmAviso);
    else
        EsconderMensagem(LayFormula);
}

// ---------------------------------------------------------------------------------------------
// Entering and leaving the code and number edits

void TFCad_CicloProdutivo::TrocarTexto(TEditModel* Edit, const QString& Texto)
{
    // The guard clears the flag even when SetText throws, so the change handlers are never
    // silenced for good.
    FTrocandoTexto = true;
    const auto fim = qScopeGuard([this] { FTrocandoTexto = false; });
    Edit->SetText(Texto);
}

void TFCad_CicloProdutivo::CriarCampos()
{
    using TPesquisa = void (TFCad_CicloProdutivo::*)();
    // Builds one TCampoCodigo per code edit, with its row's label and an optional lookup button.
    // The field reports back through the callbacks set here, and FCampos keeps it so that CampoDe
    // can find it.
    auto campo = [this](TEditModel* edit, const char* botao, TPesquisa pesquisar) {
        auto* c = new TCampoCodigo(LinhaDe(edit)->Label, edit,
                                   botao ? new TButtonModel(QString::fromLatin1(botao), this) : nullptr, this);
        c->MensagemApenasNumeros = MsgApenasNumeros;
        c->Escrever = [this, edit](const QString& texto) { TrocarTexto(edit, texto); };
        // A refused entry shows the panel, puts the prompt back as the text, and returns focus
        // when the edit can take it.
        c->Recusar = [this, edit](const QString& mensagem) {
            MostrarPainelErro(mensagem, edit);
            TrocarTexto(edit, edit->Prompt());
            if (edit->Enabled() && edit->Visible())
                edit->SetFocus();
        };
        // Sequential and team are plain numbers that reach the cycle through their mediators, so
        // no fetch is made for them.
        const bool numeroDoCiclo = edit == EdtSequencial || edit == EdtEquipe;
        c->Buscar = [this, c, edit, numeroDoCiclo](int64_t codigo) {
            // Codes beyond int range, such as 3000000000, are refused with the digits-only
            // message.
            if (codigo > std::numeric_limits<int>::max()) {
                c->Recusar(c->MensagemApenasNumeros);
                return;
            }
            if (numeroDoCiclo)
                return;
            // The field shows the entity again; a successful fetch then shows the new one.
            TrocarTexto(edit, edit->Prompt());
            AcaoDoCodigo(edit, static_cast<int>(codigo));
        };
        c->AoEntrar = [this, edit] { EventoGenericoEditEnter(edit); };
        c->AoSair = [this, edit] { EventoGenericoEditExit(edit); };
        // Enter in a code field moves the focus through EventoGenericoEditKeyDown.
        c->AoConfirmar = [this, edit] { return EventoGenericoEditKeyDown(edit, Qt::Key_Return); };
        if (pesquisar)
            c->AoPesquisar = [this, pesquisar] { (this->*pesquisar)(); };
        FCampos << c;
        return c;
    };
    CampoPostoDeTrabalho =
        campo(EdtPostoDetrabalho, "BtnEditPostoDeTrabalho", &TFCad_CicloProdutivo::BtnEditPostoDeTrabalhoClick);
    // The sector-of-station field has no button and fetches nothing, since AcaoDoCodigo has no
    // branch for its edit.
    CampoSetorDoPosto = campo(EdtSetorDoPosto, nullptr, nullptr);
    CampoSetorProcesso = campo(EdtSetorProcesso, "BtnEditSetorProcesso", &TFCad_CicloProdutivo::BtnEditSetorClick);
    CampoResponsavel = campo(EdtResponsavel, "BtnEditResponsavel", &TFCad_CicloProdutivo::BtnEditResponsavelClick);
    CampoSequencial = campo(EdtSequencial, nullptr, nullptr);
    // Pushes the typed number into the cycle before the field is checked.
    CampoSequencial->AntesDaVerificacao = [this] { EdtSequencialChange(); };
    CampoEquipe = campo(EdtEquipe, nullptr, nullptr);
    CampoEquipe->AntesDaVerificacao = [this] { EdtEquipeChange(); };
    CampoOrdemDeProducao =
        campo(EdtOrdemDeProducao, "BtnEditOrdemDeProducao", &TFCad_CicloProdutivo::BtnEditOrdemDeProducaoClick);
    CampoLote = campo(EdtLote, "BtnEditLote", &TFCad_CicloProdutivo::BtnEditLoteClick);
    CampoFormula = campo(EdtFormula, "BtnFormula", &TFCad_CicloProdutivo::BtnFormulaClick);
}

// Returns null for an edit without a code field, such as the turn.
TCampoCodigo* TFCad_CicloProdutivo::CampoDe(TEditModel* Edit) const
{
    for (TCampoCodigo* c : FCampos)
        if (c->Edit == Edit)
            return c;
    return nullptr;
}

void TFCad_CicloProdutivo::EventoGenericoEditEnter(TEditModel* Sender)
{
    Evento([&] {
        if (!Sender)
            return;
        // Entering the formula while the lot code is 666666 sends the focus to the lot instead.
        if (Sender == EdtFormula && FCicloProdutivo->Lote()->Codigo() == 666666) {
            EdtLote->SetFocus();
            return;
        }
        if (TCampoCodigo* campo = CampoDe(Sender))
            campo->Entrar();
    });
}

void TFCad_CicloProdutivo::EventoGenericoEditExit(TEditModel* Sender)
{
    Evento([&] {
        if (TCampoCodigo* campo = CampoDe(Sender))
            campo->Sair();
    });
}

// Sends a typed code to its fetch. An order typed by hand is fetched with lot 0, which means no
// lot check.
void TFCad_CicloProdutivo::AcaoDoCodigo(TEditModel* Edit, int Codigo)
{
    if (Edit == EdtPostoDetrabalho)
        BuscarPostoDeTrabalho(Codigo);
    else if (Edit == EdtSetorProcesso)
        BuscarCentroDeTrabalho(Codigo);
    else if (Edit == EdtResponsavel)
        BuscarResponsavel(Codigo);
    else if (Edit == EdtOrdemDeProducao)
        BuscarOrdemDeProducao(Codigo, 0);
    else if (Edit == EdtLote)
        BuscarLote(Codigo);
    else if (Edit == EdtFormula)
        BuscarFormulaDeRateio(Codigo);
}

// Sets the order in which Enter moves through the fields. The sector/process field is skipped when
// its row is hidden, and the formula, which comes last, has no next field.
TEditModel* TFCad_CicloProdutivo::ProximoEdit(TEditModel* Edit) const
{
    if (Edit == EdtPostoDetrabalho)
        return LaySetorProcesso->Visible() ? EdtSetorProcesso : EdtResponsavel;
    if (Edit == EdtSetorProcesso)
        return EdtResponsavel;
    if (Edit == EdtResponsavel)
        return EdtSequencial;
    if (Edit == EdtSequencial)
        return EdtEquipe;
    if (Edit == EdtEquipe)
        return EdtOrdemDeProducao;
    if (Edit == EdtOrdemDeProducao)
        return EdtLote;
    if (Edit == EdtLote)
        return EdtFormula;
    return nullptr;
}

bool TFCad_CicloProdutivo::EventoGenericoEditKeyDown(TEditModel* Sender, int Key)
{
    // Key 13 is accepted along with Qt's Return and Enter keys; any other key is left to the edit.
    if (Key != 13 && Key != Qt::Key_Return && Key != Qt::Key_Enter)
        return false;
    if (TEditModel* proximo = ProximoEdit(Sender))
        proximo->SetFocus();
    // Enter is consumed even when there is no next field.
    return true;
}

// Throws EConvertError for any text QString::toInt rejects, including an empty field.
int TFCad_CicloProdutivo::TurnoDigitado() const
{
    const QString t = EdtTurno->Text().trimmed();
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(t));
    return v;
}

void TFCad_CicloProdutivo::EdtTurnoEnter()
{
    // While the turn is being edited, the row shows a message and its label takes the active
    // colour. The current text becomes the prompt, so it can be put back, and the field is then
    // emptied through TrocarTexto so that no change handler fires.
    Evento([this] {
        if (TurnoDigitado() > 0)
            MostrarMensagem(LayTurno, MsgValorNumerico, tmErro);
        else
            MostrarMensagem(LayTurno, QStringLiteral("* Deve ser informado uma Ordem de Produção"), tmErro);
        LayTurno->Label->SetColor(Cor(CorLabelAtivo));
        EdtTurno->SetPrompt(EdtTurno->Text());
        TrocarTexto(EdtTurno, QString());
    });
}

void TFCad_CicloProdutivo::EdtTurnoExit()
{
    // Leaving the field empty puts the old text back. The order's turn is updated only when the
    // text differs from the prompt, that is, from what the field held on entry.
    Evento([this] {
        LayTurno->Label->SetColor(Cor(CorLabelInativo));
        if (EdtTurno->Text().trimmed().isEmpty())
            TrocarTexto(EdtTurno, EdtTurno->Prompt());
        EsconderMensagem(LayTurno);
        if (EdtTurno->Text() != EdtTurno->Prompt())
            EdtTurnoChange();
    });
}

// Decides whether a typed key may go into the turn edit. Digits and backspace always may; a minus
// may only at position 0, and only if none is there yet. Input longer than one character is
// refused, while empty input is accepted; for example, "-" at position 0 of "12" passes, but at
// position 1 it does not.
bool TFCad_CicloProdutivo::EdtTurnoKeyDown(const QString& Caractere, int Posicao)
{
    if (Caractere.size() != 1)
        return Caractere.isEmpty();
    const QChar c = Caractere.at(0);
    if ((c >= u'0' && c <= u'9') || c == u'\b')
        return true;
    return c == u'-' && Posicao == 0 && !EdtTurno->Text().contains(u'-');
}

// ---------------------------------------------------------------------------------------------
// Starting and cancelling

void TFCad_CicloProdutivo::BarraNavegacaoCadParte1sbtnAvancarClick()
{
    Evento([this] {
        TCicloProdutivo* c = FCicloProdutivo.get();
        // Sequential, team and turn must show no error, and the sector and lot must be set; each
        // failing row gets its message before the single panel is shown.
        bool valido = !TemErro(LaySequencial) && !TemErro(LayEquipe) && !TemErro(LayTurno);
        if (c->CentroDeTrabalho()->Codigo() == 0) {
            MostrarMensagem(LaySetorProcesso, QStringLiteral("* O setor não pode ser indefinido"), tmErro);
            valido = false;
        }
        if (c->Lote()->Codigo() == 0) {
            MostrarMensagem(LayLote, QStringLiteral("* O lote não pode ser indefinido"), tmErro);
            valido = false;
        }
        if (!valido) {
            MostrarPainelErro(QStringLiteral("Verifique os campos do cadastro!"));
            return;
        }

        Principal().AbrirAguarde(QStringLiteral("Gravando"), QStringLiteral("Aguarde..."));
        // What the cycle screen reads to open the cycle travels with the save.
        TDMMobileCadPCP_CicloProdutivo::TCicloGravado abertura;
        try {
            // Gravar returns the stored cycle's code and fills in abertura for the cycle screen.
            c->SetCodigo(FDMCadastro->Gravar(c, &abertura));
        } catch (const std::exception& e) {
            // This path closes the wait dialog itself, before the error box, because the lambda
            // returns here.
            Principal().FecharAguarde();
            TCaixasDeDialogo::Erro(QStringLiteral("Não foi possivel gravar o ciclo produtivo!"), ExceptionMessage(e));
            // Nothing was stored: the operator stays on the registration to try again.
            return;
        }
        // The cycle is stored: a failure to remember the sector on this device must not report it as
        // unsaved, or the operator would register it twice.
        try {
            // Remembers the sector as the default that CarregarRegistro preloads next time.
            Servicos().DMPrincipal().SetPadraoSistema(TDMPrincipal::psSetorCiclo,
                                                      Variant(c->CentroDeTrabalho()->Codigo()));
        } catch (const std::exception&) {
        }
        Principal().FecharAguarde();

        // The cycle screen is opened from the home screen the form came from, or failing that from
        // any open one; if none is open this throws, although the cycle is already stored.
        auto* home = qobject_cast<TFHome*>(FormOrigem());
        if (!home)
            home = Principal().Instancia<TFHome>();
        if (!home)
            throw EDozEvuridException(QStringLiteral("A tela inicial não está aberta"));
        // Carregar receives the stored code and the opening data the save filled in.
        auto* tela = Principal().MostrarForm<TFCicloProdutivo>(home->FCicloProdutivo, home);
        if (tela)
            tela->Carregar(c->Codigo(), &abertura);
    });
}

void TFCad_CicloProdutivo::BarraNavegacaoCadParte1sbtnVoltarClick()
{
    Evento([this] { Principal().FecharForm(this, true); });
}

void TFCad_CicloProdutivo::sbtnVoltarClick()
{
    BarraNavegacaoCadParte1sbtnVoltarClick();
}

void TFCad_CicloProdutivo::HardwareBackButtonTap()
{
    // An open panel closes, which loses nothing. The form itself stays: what was typed is only
    // thrown away by "Cancelar", never by a back key pressed by mistake.
    if (LayMensagemDeErro->Visible())
        LblBtnOKMensagemDeErroClick();
    else if (LayLeituraCodBarras->Visible())
        LblBtnCancelarCodBarrasClick();
    else if (LayConfiguracoes->Visible())
        LblConfigBotaoCancelarClick();
}

// ---------------------------------------------------------------------------------------------
// Applying rows to the cycle

void TFCad_CicloProdutivo::AplicarPostoDeTrabalho(TClientDataSet& DS)
{
    TCicloProdutivo* c = FCicloProdutivo.get();
    // The state from before the station is overwritten is kept, so BuscarSetorDoPostoAplicado can
    // put it back.
    const TAnterior Anterior = GuardarAnterior();
    TPostoDeTrabalho* posto = c->PostoDeTrabalho();
    posto->SetCodigo(Inteiro(DS, "CODIGO_POSTOTRAB"));
    posto->SetDescricao(Texto(DS, "DESCRICAO_POSTOTRAB"));
    posto->PessoaResponsavel()->SetCodigo(Inteiro(DS, "RESPONSAVEL_POSTOTRAB"));
    posto->PessoaResponsavel()->SetNomeRazao(Texto(DS, "RAZAOSOCIAL_PESSOA"));
    posto->Setor()->SetCodigo(Inteiro(DS, "SETOR_POSTOTRAB"));
    posto->Setor()->SetDescricao(Texto(DS, "DESCRICAO_SETOR"));
    // The station's responsible becomes the cycle's responsible, so the check that follows clears
    // any warning.
    posto->PessoaResponsavel()->Assign(c->Responsavel());
    VerificarResponsavel();
    // The sector is fetched along with the station only when pointing by the station's own sector;
    // when pointing by process, the process is picked afterwards.
    if (PostoLigado() && !PorProcessoDoPosto())
        BuscarSetorDoPostoAplicado(Anterior);
}

// The station just applied takes its sector along; when that sector cannot be had, the station goes
// back to what it was, so that a cycle never holds one station and another station's sector.
void TFCad_CicloProdutivo::BuscarSetorDoPostoAplicado(const TAnterior& Anterior)
{
    TCicloProdutivo* c = FCicloProdutivo.get();
    TPostoDeTrabalho* posto = c->PostoDeTrabalho();
    // The code is taken before the undo can overwrite the station, so the message names the
    // station that was refused.
    const int codigoPosto = posto->Codigo();
    auto desfazer = [&] {
        Anterior.Posto->Assign(posto);
        Anterior.Responsavel->Assign(c->Responsavel());
        VerificarResponsavel();
    };
    // A fetch that throws also undoes the station before the exception goes on.
    try {
        BuscarCentroDeTrabalho(posto->Setor()->Codigo());
    } catch (...) {
        desfazer();
        throw;
    }
    // Success is judged by the sector now held. A fetch that is refused by the single-sector
    // setting, finds nothing or does not match leaves a different code, and control falls through
    // to the undo.
    if (c->CentroDeTrabalho()->Codigo() == posto->Setor()->Codigo())
        return;
    desfazer();
    // A panel the failed fetch already showed keeps its text, followed by a blank line and this
    // message; for example, station 12 whose sector cannot be loaded shows the sector's reason
    // first, then that station 12 was not selected.
    const QString motivo = LayMensagemDeErro->Visible() ? LblMensagemDeErro->Text() + CR + CR : QString();
    MostrarPainelErro(motivo + QStringLiteral("O posto de trabalho de código ") + N(codigoPosto) +
                          QStringLiteral(" não foi selecionado, pois o seu setor não pôde ser carregado"),
                      EdtPostoDetrabalho);
}

TFCad_CicloProdutivo::TAnterior TFCad_CicloProdutivo::GuardarAnterior() const
{
    TCicloProdutivo* c = FCicloProdutivo.get();
    // The copies go into fresh objects, apart from the cycle's own, so later writes to the cycle
    // do not touch them.
    TAnterior a{std::make_shared<TPostoDeTrabalho>(), std::make_shared<TFuncionario>(),
                std::make_shared<TOrdemDeProducao>()};
    // Assign copies the object it is called on into its argument; the undo calls it the other way
    // round.
    c->PostoDeTrabalho()->Assign(a.Posto.get());
    c->Responsavel()->Assign(a.Responsavel.get());
    c->OrdemDeProducao()->Assign(a.Ordem.get());
    return a;
}

// A null dataset sets the sector to undefined, with code 0. In both cases the sector's default
// formula and people count are copied into the cycle, and its responsible too unless station rows
// are on, where the station's responsible rules. The three checks then run again against the new
// sector.
void TFCad_CicloProdutivo::AplicarCentroDeTrabalho(TClientDataSet* DS)
{
    TCicloProdutivo* c = FCicloProdutivo.get();
    TCentroDeTrabalho* centro = c->CentroDeTrabalho();
    if (DS) {
        centro->SetCodigo(Inteiro(*DS, "CODIGO_SETOR"));
        centro->SetDescricao(Texto(*DS, "DESCRICAO_SETOR"));
        centro->SetQuantidadeDePessoas(Inteiro(*DS, "QTDE_PESSOAS_SETOR"));
        centro->PessoaResponsavel()->SetCodigo(Inteiro(*DS, "PESSOARESPONSAVEL_SETOR"));
        centro->PessoaResponsavel()->SetNomeRazao(Texto(*DS, "RAZAOSOCIAL_PESSOA"));
        centro->FormulaDeRateio()->SetCodigo(Inteiro(*DS, "FORMULARATEIOTEMPO_SETOR"));
        centro->FormulaDeRateio()->SetDescricao(Texto(*DS, "DESCRICAO_FORMULACOMP"));
    } else {
        centro->SetCodigo(0);
        centro->SetDescricao(QStringLiteral("INDEFINIDO"));
        centro->SetQuantidadeDePessoas(0);
        centro->PessoaResponsavel()->SetCodigo(0);
        centro->PessoaResponsavel()->SetNomeRazao(QStringLiteral("INDEFINIDO"));
        centro->FormulaDeRateio()->SetCodigo(0);
        centro->FormulaDeRateio()->SetDescricao(QStringLiteral("INDEFINIDA"));
    }
    centro->FormulaDeRateio()->Assign(c->FormulaDeRateio());
    c->SetQuantidadeDePessoas(centro->QuantidadeDePessoas());
    if (!PostoLigado())
        centro->PessoaResponsavel()->Assign(c->Responsavel());
    VerificarResponsavel();
    VerificarEquipe();
    VerificarFormula();
}

void TFCad_CicloProdutivo::AplicarResponsavel(TClientDataSet& DS)
{
    FCicloProdutivo->Responsavel()->SetCodigo(Inteiro(DS, "PESSOA_PESSOA_FUNC"));
    FCicloProdutivo->Responsavel()->SetNomeRazao(Texto(DS, "RAZAOSOCIAL_PESSOA"));
}

void TFCad_CicloProdutivo::AplicarOrdemDeProducao(TClientDataSet& DS)
{
    // The same snapshot and undo as for the station: the order is kept only if its lot can be
    // loaded along with it.
    const TAnterior Anterior = GuardarAnterior();
    TOrdemDeProducao* op = FCicloProdutivo->OrdemDeProducao();
    op->SetCodigo(Inteiro(DS, "AUTOINC_OP"));
    op->SetDescricao(Texto(DS, "DESCRICAO_OP"));
    op->Lote()->SetCodigo(Inteiro(DS, "CODIGO_LOTE"));
    op->Lote()->SetDescricao(Texto(DS, "DESCRICAO_LOTE"));
    op->Lote()->SetReferencia(Texto(DS, "REFERENCIA_LOTE"));
    // The turn comes with the order, and the turn edit is bound to it.
    op->SetTurno(Inteiro(DS, "TURNO_OP"));
    // The order takes its lot along; when the lot cannot be had, the order goes back to what it was.
    try {
        // The lot fetch compares the lot it finds with the order's lot, which is already set here.
        BuscarLote(op->Lote()->Codigo());
    } catch (...) {
        Anterior.Ordem->Assign(op);
        throw;
    }
    if (FCicloProdutivo->Lote()->Codigo() == op->Lote()->Codigo())
        return;
    const int codigoOrdem = op->Codigo();
    // Only the order is put back; the station and responsible in the snapshot are left as they
    // are.
    Anterior.Ordem->Assign(op);
    const QString motivo = LayMensagemDeErro->Visible() ? LblMensagemDeErro->Text() + CR + CR : QString();
    MostrarPainelErro(motivo + QStringLiteral("A ordem de produção de código ") + N(codigoOrdem) +
                          QStringLiteral(" não foi selecionada, pois o seu lote não pôde ser carregado"),
                      EdtOrdemDeProducao);
}

void TFCad_CicloProdutivo::AplicarLote(TClientDataSet* DS)
{
    TLote* lote = FCicloProdutivo->Lote();
    // A null dataset sets the undefined lot, with code 0.
    lote->SetCodigo(DS ? Inteiro(*DS, "CODIGO_LOTE") : 0);
    lote->SetReferencia(DS ? Texto(*DS, "REFERENCIA_LOTE") : QStringLiteral("INDEF"));
    lote->SetDescricao(DS ? Texto(*DS, "DESCRICAO_LOTE") : QStringLiteral("INDEFINIDO"));
}

void TFCad_CicloProdutivo::AplicarFormula(TClientDataSet& DS)
{
    FCicloProdutivo->FormulaDeRateio()->SetCodigo(Inteiro(DS, "CODIGO_FORMULACOMP"));
    FCicloProdutivo->FormulaDeRateio()->SetDescricao(Texto(DS, "DESCRICAO_FORMULACOMP"));
}

// ---------------------------------------------------------------------------------------------
// Lookup buttons

void TFCad_CicloProdutivo::BtnEditPostoDeTrabalhoClick()
{
    Evento([this] {
        // Lists active stations of active sectors. A single configured station narrows the list to
        // that station; otherwise a single configured sector narrows it to the sector's stations,
        // unless the data module reports that code as a process.
        QString condicoes = QStringLiteral("PCP_POSTO_DE_TRABALHO.STATUS_POSTOTRAB <>") + N(Inativo()) + CR +
                            QStringLiteral("and SETOR.STATUS_SETOR <>") + N(Inativo());
        if (Config().UtilizaPostoUnico())
            condicoes += CR + QStringLiteral("and PCP_POSTO_DE_TRABALHO.CODIGO_POSTOTRAB = ") +
                         N(Config().CodigoPostoUnico());
        else if (Config().UtilizaSetorUnico() && !FDMCadastro->VerificarSeSetorEProcesso(Config().CodigoSetorUnico()))
            condicoes += CR + QStringLiteral("and PCP_POSTO_DE_TRABALHO.SETOR_POSTOTRAB = ") +
                         N(Config().CodigoSetorUnico());
        Abrir(*ConsultaPostoDeTrabalho, {}, condicoes, [this](TClientDataSet& DS) { AplicarPostoDeTrabalho(DS); });
    });
}

void TFCad_CicloProdutivo::BtnEditSetorClick()
{
    Evento([this] {
        TCicloProdutivo* c = FCicloProdutivo.get();
        // With station rows, a station is required first and then the lookup opens. Without them
        // and with a single sector, that sector is fetched directly while none is held, and
        // otherwise a panel says only that sector is allowed. In all other cases the lookup opens.
        if (PostoLigado() && c->PostoDeTrabalho()->Codigo() == 0)
            MostrarPainelErro(QStringLiteral("Um posto de trabalho deve ser informado antes do processo"),
                              EdtPostoDetrabalho);
        else if (!PostoLigado() && Config().UtilizaSetorUnico() && c->CentroDeTrabalho()->Codigo() == 0)
            BuscarCentroDeTrabalho(Config().CodigoSetorUnico());
        else if (PostoLigado())
            AbrirConsultaDeCentroDeTrabalho();
        else if (Config().UtilizaSetorUnico())
            MostrarPainelErro(QStringLiteral("O sistema está configurado para permitir apenas o setor de código ") +
                              N(Config().CodigoSetorUnico()));
        else
            AbrirConsultaDeCentroDeTrabalho();
    });
}

void TFCad_CicloProdutivo::AbrirConsultaDeCentroDeTrabalho()
{
    auto aplicar = [this](TClientDataSet& DS) { AplicarCentroDeTrabalho(&DS); };
    // Picks the lookup from the settings: the processes of the station's sector, every centre,
    // only sectors (TIPO_SETOR 0) or only processes (TIPO_SETOR 1). With neither kind allowed, and
    // not pointing by the station's processes, nothing opens.
    if (PostoLigado() && PorProcessoDoPosto()) {
        Abrir(*ConsultaProcessoDeSetor, {Variant(FCicloProdutivo->PostoDeTrabalho()->Setor()->Codigo())}, QString(),
              aplicar);
    } else if (PermiteSetor() && PermiteProcesso()) {
        Abrir(*ConsultaCentroDeTrabalho, {}, QString(), aplicar);
    } else if (PermiteSetor()) {
        Abrir(*ConsultaCentroDeTrabalho, {}, QStringLiteral("SETOR.TIPO_SETOR = 0"), aplicar);
    } else if (PermiteProcesso()) {
        Abrir(*ConsultaCentroDeTrabalho, {}, QStringLiteral("SETOR.TIPO_SETOR = 1"), aplicar);
    }
}

void TFCad_CicloProdutivo::BtnEditResponsavelClick()
{
    Evento([this] {
        Abrir(*ConsultaResponsavel, {Variant(0)}, QString(), [this](TClientDataSet& DS) { AplicarResponsavel(DS); });
    });
}

void TFCad_CicloProdutivo::BtnEditOrdemDeProducaoClick()
{
    Evento([this] {
        // Lists started orders plus the row with code 0, narrowed by the configured turn or else
        // by a positive typed turn, and by the lot shown in the lot field.
        QString condicoes = QStringLiteral(
            "((PCP_ORDEMPRODUCAO.USUARIOINICIO_OP IS NOT NULL) or (PCP_ORDEMPRODUCAO.AUTOINC_OP = 0))");
        if (Config().FiltrarTurno())
            condicoes += CR + QStringLiteral("  and PCP_ORDEMPRODUCAO.TURNO_OP = ") + N(Config().TurnoUnico());
        else if (TurnoDigitado() > 0)
            condicoes += CR + QStringLiteral("  and PCP_ORDEMPRODUCAO.TURNO_OP = ") + EdtTurno->Text().trimmed();
        // The lot field shows "[code] description", and the bracketed code is read from it; for
        // example "[42] Lote" adds LOTE_OP = 42, while code 0 or missing brackets add nothing.
        static const QRegularExpression codigoDoLote(QStringLiteral("\\[(\\d+)\\]"));
        const auto m = codigoDoLote.match(EdtLote->Text());
        if (!EdtLote->Text().trimmed().isEmpty() && m.hasMatch() && m.captured(1).toInt() > 0)
            condicoes += CR + QStringLiteral("  and PCP_ORDEMPRODUCAO.LOTE_OP = ") + N(m.captured(1).toInt());
        Abrir(*ConsultaOrdemProducao, {Variant(Empresa()), Variant(0)}, condicoes,
              [this](TClientDataSet& DS) { AplicarOrdemDeProducao(DS); });
    });
}

void TFCad_CicloProdutivo::BtnEditLoteClick()
{
    Evento([this] {
        // With an order set, the lot comes from the order and cannot be picked on its own.
        if (FCicloProdutivo->OrdemDeProducao()->Codigo() != 0) {
            MostrarPainelErro(MsgLoteDiferente);
            return;
        }
        Abrir(*ConsultaLote, {}, QStringLiteral("(EMPRESA_LOTE = ") + N(Empresa()) + QLatin1Char(')'),
              [this](TClientDataSet& DS) { AplicarLote(&DS); });
    });
}

void TFCad_CicloProdutivo::BtnFormulaClick()
{
    Evento([this] {
        // Only formulas of type 3 are listed.
        Abrir(*ConsultaFormulaRateio, {}, QStringLiteral("TIPO_FORMULACOMP in (") + N(3) + QLatin1Char(')'),
              [this](TClientDataSet& DS) { AplicarFormula(DS); });
    });
}

// ---------------------------------------------------------------------------------------------
// Fetches by code

void TFCad_CicloProdutivo::BuscarPostoDeTrabalho(int Codigo)
{
    // A single configured station refuses every other code before any query is run.
    if (Config().UtilizaPostoUnico() && Codigo != Config().CodigoPostoUnico()) {
        MostrarPainelErro(QStringLiteral("Não é possível selecionar esse posto de trabalho, pois o  sistema está "
                                         "configurado para permitir apenas o posto de trabalho de código ") +
                              N(Config().CodigoPostoUnico()),
                          EdtPostoDetrabalho);
        return;
    }
    Executar(*ConsultaPostoDeTrabalho, {}, QStringLiteral("PCP_POSTO_DE_TRABALHO.CODIGO_POSTOTRAB = ") + N(Codigo),
             [this, CodigoPostoDeTrabalho = Codigo](TClientDataSet& DS) {
                 QString erro;
                 const QString cod = N(CodigoPostoDeTrabalho);
                 // The checks run in order and the first failure wins: not found, outside the
                 // single sector, station inactive, sector inactive.
                 if (DS.IsEmpty())
                     erro = QStringLiteral("Não foi encontrada um posto de trabalho com o código ") + cod;
                 else if (Config().UtilizaSetorUnico() && Inteiro(DS, "SETOR_POSTOTRAB") != Config().CodigoSetorUnico())
                     erro = QStringLiteral("Deve ser informado um posto de trabalho que pertença ao setor de código ") +
                            N(Config().CodigoSetorUnico()) +
                            QStringLiteral(", pois o sistema está configurado para permitir apenas esse setor");
                 else if (Inteiro(DS, "STATUS_POSTOTRAB") == Inativo())
                     erro = QStringLiteral("Não é possível selecionar o posto de trabalho de código ") + cod +
                            QStringLiteral(", pois ele está inativo");
                 else if (Inteiro(DS, "STATUS_SETOR") == Inativo())
                     erro = QStringLiteral("Não é possível selecionar o posto de trabalho de código ") + cod +
                            QStringLiteral(", pois seu setor (código ") + N(Inteiro(DS, "SETOR_POSTOTRAB")) +
                            QStringLiteral(") está inativo");
                 if (erro.isEmpty()) {
                     AplicarPostoDeTrabalho(DS);
                     return;
                 }
                 // On failure the station is announced again, so its edit shows the station still
                 // held in place of the prompt that Buscar put there.
                 FCicloProdutivo->PostoDeTrabalho()->Notify(QStringLiteral("Codigo"));
                 MostrarPainelErro(erro, EdtPostoDetrabalho);
             });
}

void TFCad_CicloProdutivo::BuscarCentroDeTrabalho(int Codigo)
{
    // The single-sector check comes first, so while a single sector is set, even code 0 is refused
    // unless it is that sector.
    if (Config().UtilizaSetorUnico() && Codigo != Config().CodigoSetorUnico()) {
        MostrarPainelErro(QStringLiteral("O sistema está configurado para permitir apenas o setor de código ") +
                              N(Config().CodigoSetorUnico()),
                          EdtSetorProcesso);
        return;
    }
    // Code 0 clears the sector without running a query.
    if (Codigo == 0) {
        AplicarCentroDeTrabalho(nullptr);
        return;
    }
    const QString cod = N(Codigo);
    // Dispatches by settings: with station rows, to the processes of the station's sector or to
    // its own sector; without them, by which kinds may be chosen. With neither kind allowed,
    // nothing is fetched.
    if (PostoLigado()) {
        if (PorProcessoDoPosto())
            BuscaDeProcessoDoSetorDoPosto(Codigo);
        else
            BuscaDeSetorDoPosto(Codigo);
    } else if (PermiteSetor() && PermiteProcesso()) {
        BuscaDeCentro(Codigo, QStringLiteral("(CODIGO_SETOR  = ") + cod + QLatin1Char(')'),
                      QStringLiteral("Não foi possível carregar o setor/processo de código ") + cod +
                          QStringLiteral(" por um dos seguintes motivos:\r  1 - O setor/processo não existe;\r"
                                         "  2 - O setor/processo está inativo"));
    } else if (PermiteSetor()) {
        BuscaDeCentro(Codigo, QStringLiteral("(SETOR.TIPO_SETOR = 0 and CODIGO_SETOR  = ") + cod + QLatin1Char(')'),
                      QStringLiteral("Não foi possível carregar o setor de código ") + cod +
                          QStringLiteral(" por um dos seguintes motivos:\r  1 - O setor não existe;\r"
                                         "  2 - O setor está inativo."));
    } else if (PermiteProcesso()) {
        BuscaDeCentro(Codigo, QStringLiteral("(SETOR.TIPO_SETOR = 1 and CODIGO_SETOR  = ") + cod + QLatin1Char(')'),
                      QStringLiteral("Não foi possível carregar o processo de código ") + cod +
                          QStringLiteral(" por um dos seguintes motivos:\r  1 - O processo não existe;\r"
                                         "  2 - O processo está inativo."));
    }
}

void TFCad_CicloProdutivo::BuscaDeCentro(int Codigo, const QString& Condicao, const QString& MensagemNaoEncontrado)
{
    // The code is already part of the condition.
    Q_UNUSED(Codigo);
    Executar(*ConsultaCentroDeTrabalho, {}, Condicao, [this, MensagemNaoEncontrado](TClientDataSet& DS) {
        if (!DS.IsEmpty()) {
            AplicarCentroDeTrabalho(&DS);
            return;
        }
        FCicloProdutivo->CentroDeTrabalho()->Notify(QStringLiteral("Codigo"));
        MostrarPainelErro(MensagemNaoEncontrado, EdtSetorProcesso);
    });
}

void TFCad_CicloProdutivo::BuscaDeProcessoDoSetorDoPosto(int Codigo)
{
    TPostoDeTrabalho* posto = FCicloProdutivo->PostoDeTrabalho();
    if (posto->Codigo() == 0) {
        MostrarPainelErro(QStringLiteral("Um posto de trabalho deve ser informado antes do processo"),
                          EdtPostoDetrabalho);
        return;
    }
    const QString cod = N(Codigo);
    // The query is given the station's sector, so only processes linked to it can match.
    Executar(*ConsultaProcessoDeSetor, {Variant(posto->Setor()->Codigo())},
             QStringLiteral("(CODIGO_SETOR  = ") + cod + QLatin1Char(')'), [this, cod](TClientDataSet& DS) {
                 if (!DS.IsEmpty()) {
                     AplicarCentroDeTrabalho(&DS);
                     return;
                 }
                 FCicloProdutivo->CentroDeTrabalho()->Notify(QStringLiteral("Codigo"));
                 MostrarPainelErro(QStringLiteral("Não foi possível carregar o processo de código ") + cod +
                                       QStringLiteral(" por um dos seguintes motivos:\r  1 - O processo não existe;\r"
                                                      "  2 - O processo está inativo;\r  3 - O processo não está "
                                                      "vinculado ao setor do posto de trabalho selecionado."),
                                   EdtSetorProcesso);
             });
}

void TFCad_CicloProdutivo::BuscaDeSetorDoPosto(int Codigo)
{
    TPostoDeTrabalho* posto = FCicloProdutivo->PostoDeTrabalho();
    const QString cod = N(Codigo);
    if (posto->Codigo() == 0) {
        MostrarPainelErro(QStringLiteral("Um posto de trabalho deve ser informado antes do setor"),
                          EdtPostoDetrabalho);
        return;
    }
    // When pointing by the station's sector, the only sector accepted is the station's own.
    if (Codigo != posto->Setor()->Codigo()) {
        MostrarPainelErro(QStringLiteral("O setor de código ") + cod +
                              QStringLiteral(" é diferente do setor do posto de trabalho selecionado"),
                          EdtSetorProcesso);
        return;
    }
    BuscaDeCentro(Codigo, QStringLiteral("(CODIGO_SETOR  = ") + cod + QLatin1Char(')'),
                  QStringLiteral("Não foi possível carregar o setor  de código ") + cod +
                      QStringLiteral(" por um dos seguintes motivos:\r  1 - O setor não existe;\r"
                                     "  2 - O setor está inativo."));
}

void TFCad_CicloProdutivo::BuscarResponsavel(int Codigo)
{
    Executar(*ConsultaResponsavel, {}, QStringLiteral("CODIGO_PESSOA = ") + N(Codigo),
             [this, CodigoResponsavel = Codigo](TClientDataSet& DS) {
                 QString erro;
                 // Not found is checked first, then inactive.
                 if (DS.IsEmpty())
                     erro = QStringLiteral("Não foi encontrado um funcionário com o código ") + N(CodigoResponsavel);
                 else if (Inteiro(DS, "STATUS_PESSOA") == Inativo())
                     erro = QStringLiteral("Não foi possível selecionar o funcionário com o código ") +
                            N(CodigoResponsavel) + QStringLiteral(", pois ele está inativo");
                 if (erro.isEmpty()) {
                     AplicarResponsavel(DS);
                     return;
                 }
                 FCicloProdutivo->Responsavel()->Notify(QStringLiteral("Codigo"));
                 MostrarPainelErro(erro, EdtResponsavel);
             });
}

void TFCad_CicloProdutivo::BuscarOrdemDeProducao(int Codigo, int CodigoLote)
{
    // Unlike the lookup, only started orders match here, with no exception made for code 0.
    QString condicoes = QStringLiteral("((PCP_ORDEMPRODUCAO.USUARIOINICIO_OP IS NOT NULL) and "
                                       "(PCP_ORDEMPRODUCAO.AUTOINC_OP = ") +
                        N(Codigo) + QStringLiteral(" ))");
    if (Config().FiltrarTurno())
        condicoes += CR + QStringLiteral(" and PCP_ORDEMPRODUCAO.TURNO_OP = ") + N(Config().TurnoUnico());
    else if (!FLendoCodigoDeBarras && TurnoDigitado() > 0)
        condicoes += CR + QStringLiteral(" and PCP_ORDEMPRODUCAO.TURNO_OP = ") + EdtTurno->Text().trimmed();
    Executar(*ConsultaOrdemProducao, {Variant(Empresa()), Variant(0)}, condicoes,
             [this, CodigoOP = Codigo, CodigoLote](TClientDataSet& DS) {
                 QString erro;
                 if (DS.IsEmpty())
                     erro = QStringLiteral("Não foi encontrado uma ordem de produção iniciada com o código ") +
                            N(CodigoOP);
                 else if (CodigoLote != 0 && Inteiro(DS, "CODIGO_LOTE") != CodigoLote)
                     erro = QStringLiteral("A ordem de produção de código ") + N(CodigoOP) +
                            QStringLiteral(" não pertence ao lote de código ") + N(CodigoLote);
                 if (erro.isEmpty()) {
                     AplicarOrdemDeProducao(DS);
                     return;
                 }
                 FCicloProdutivo->OrdemDeProducao()->Notify(QStringLiteral("Codigo"));
                 MostrarPainelErro(erro, EdtOrdemDeProducao);
             });
}

void TFCad_CicloProdutivo::BuscarLote(int Codigo)
{
    // Code 0 sets the undefined lot without running a query.
    if (Codigo == 0) {
        AplicarLote(nullptr);
        return;
    }
    Executar(*ConsultaLote, {},
             QStringLiteral("((EMPRESA_LOTE = ") + N(Empresa()) + QStringLiteral(") and (CODIGO_LOTE = ") + N(Codigo) +
                 QStringLiteral("))"),
             [this, CodigoLote = Codigo](TClientDataSet& DS) {
                 QString erro;
                 TOrdemDeProducao* op = FCicloProdutivo->OrdemDeProducao();
                 if (DS.IsEmpty())
                     erro = QStringLiteral("Não foi encontrado um lote com o código ") + N(CodigoLote);
                 else if (op->Codigo() != 0 && Inteiro(DS, "CODIGO_LOTE") != op->Lote()->Codigo())
                     erro = QStringLiteral("Não foi possível preencher o campo Lote com o lote de código ") +
                            N(CodigoLote) + QStringLiteral(", pois a ordem de produção informada não pertence a ele");
                 if (erro.isEmpty()) {
                     AplicarLote(&DS);
                     return;
                 }
                 FCicloProdutivo->Lote()->Notify(QStringLiteral("Codigo"));
                 MostrarPainelErro(erro, EdtLote);
             });
}

void TFCad_CicloProdutivo::BuscarFormulaDeRateio(int Codigo)
{
    QString condicoes = QStringLiteral("CODIGO_FORMULACOMP = ") + N(Codigo);
    // Code 0 is looked up without the type filter, so it is found whatever its type.
    if (Codigo != 0)
        condicoes += CR + QStringLiteral("and TIPO_FORMULACOMP in (") + N(3) + QLatin1Char(')');
    Executar(*ConsultaFormulaRateio, {}, condicoes, [this, CodigoFormula = Codigo](TClientDataSet& DS) {
        if (!DS.IsEmpty()) {
            AplicarFormula(DS);
            return;
        }
        FCicloProdutivo->FormulaDeRateio()->Notify(QStringLiteral("Codigo"));
        MostrarPainelErro(QStringLiteral("Não foi encontrada uma fórmula de rateio com o código ") + N(CodigoFormula),
                          EdtFormula);
    });
}

// ---------------------------------------------------------------------------------------------
// Bar code

TFCad_CicloProdutivo::TCodigoDeBarras TFCad_CicloProdutivo::LerCodigoDeBarras(const QString& texto)
{
    return TCodigoDeBarrasDoCiclo::Ler(texto);
}

void TFCad_CicloProdutivo::BtnCodigoDeBarrasClick()
{
    // Each opening of the panel starts from an empty reading.
    EdtCodBarras->SetText(QString());
    LayLeituraCodBarras->SetVisible(true);
    EdtCodBarras->SetFocus();
}

bool TFCad_CicloProdutivo::EdtCodBarrasKeyDown(int Key)
{
    if (Key != 13 && Key != Qt::Key_Return && Key != Qt::Key_Enter)
        return false;
    // Enter ends a reading typed by hand the same way a whole scanned text is ended.
    EdtCodBarras->Enter();
    return true;
}

void TFCad_CicloProdutivo::EdtCodBarrasLeitura(const QString& Texto)
{
    // A whole scanned text is fed in one character at a time, as typed keys, and then ended with
    // Enter.
    for (const QChar c : Texto)
        EdtCodBarras->Tecla(QString(c));
    EdtCodBarras->Enter();
}

void TFCad_CicloProdutivo::AplicarLeitura(const QString& Leitura)
{
    Evento([this, &Leitura] {
        // The panel closes after each reading; the field itself is left alone, since the next
        // reading may already be arriving in it.
        FLendoCodigoDeBarras = true;
        const auto fim = qScopeGuard([this] {
            FLendoCodigoDeBarras = false;
            LayLeituraCodBarras->SetVisible(false);
        });
        // The order or lot and the centre are applied independently, so a single reading may fetch
        // both.
        const TCodigoDeBarras codigo = LerCodigoDeBarras(Leitura);
        if (!codigo.Valido()) {
            MostrarPainelErro(QStringLiteral("O código de barras ") + Leitura +
                              QStringLiteral(" está em um formato inválido"));
            return;
        }
        // A reading that names neither an order nor a lot leaves both as they are.
        if (codigo.OrdemDeProducao > 0)
            BuscarOrdemDeProducao(codigo.OrdemDeProducao, codigo.Lote);
        else if (codigo.ComOrdemOuLote && FCicloProdutivo->OrdemDeProducao()->Codigo() != 0)
            MostrarPainelErro(MsgLoteDiferente);
        else if (codigo.ComOrdemOuLote)
            BuscarLote(codigo.Lote);

        // The centre to fetch follows the same settings as the lookup. When pointing by the
        // station's processes the process is used; with both kinds allowed a process wins over a
        // sector, so process 0 with sector 7 gives 7. A result of 0 fetches nothing.
        int centro = 0;
        if (PostoLigado() && PorProcessoDoPosto())
            centro = codigo.Processo;
        else if (PermiteSetor() && PermiteProcesso())
            centro = codigo.Processo > 0 ? codigo.Processo : codigo.Setor;
        else if (PermiteSetor())
            centro = codigo.Setor;
        else if (PermiteProcesso())
            centro = codigo.Processo;
        if (centro > 0)
            BuscarCentroDeTrabalho(centro);
    });
}

void TFCad_CicloProdutivo::LblBtnCancelarCodBarrasClick()
{
    EdtCodBarras->SetText(QString());
    LayLeituraCodBarras->SetVisible(false);
}

// ---------------------------------------------------------------------------------------------
// Configuration panel

void TFCad_CicloProdutivo::BtnConfiguracoesClick()
{
    // Loads the saved settings into the controls, and keeps the two radios opposite to each other.
    const auto& cadastro = TConfiguracoes::CadastroDeCiclo();
    const auto& centro = TConfiguracoes::ConsultaCentroDeTrabalho();
    SwtConfigHabilitarPostoDeTrabalho->SetIsChecked(cadastro.MostrarCampoPostoDeTrabalho);
    RbtConfigApontarPeloSetorDoPosto->SetIsChecked(cadastro.TipoDeApontamentoComPosto ==
                                                   TConfiguracoes::tapApontarPeloSetorDoPosto);
    RbtConfigApontarPorProcessoDoSetor->SetIsChecked(!RbtConfigApontarPeloSetorDoPosto->IsChecked());
    ChkConfigApontarPorSetor->SetIsChecked(centro.PermitirSetorComoCentroDeTrabalho);
    ChkConfigApontarPorProcesso->SetIsChecked(centro.PermitirProcessoComoCentroDeTrabalho);
    // Shows the radios or the checkboxes, according to the switch.
    SwtConfigHabilitarPostoDeTrabalhoSwitch();
    LayConfigJanela->SetVisible(true);
    LayConfirConfig->SetVisible(false);
    LayConfiguracoes->SetVisible(true);
}

void TFCad_CicloProdutivo::SwtConfigHabilitarPostoDeTrabalhoSwitch()
{
    LayConfigRadios->SetVisible(SwtConfigHabilitarPostoDeTrabalho->IsChecked());
    LayConfigChecks->SetVisible(!SwtConfigHabilitarPostoDeTrabalho->IsChecked());
}

void TFCad_CicloProdutivo::LblConfigBotaoCancelarClick()
{
    LayConfiguracoes->SetVisible(false);
}

void TFCad_CicloProdutivo::LblConfigBotaoAplicarClick()
{
    // Applying goes through a confirmation step; nothing is saved until "Sim" is chosen.
    LayConfigJanela->SetVisible(false);
    LayConfirConfig->SetVisible(true);
}

void TFCad_CicloProdutivo::LblConfirConfigBotaoNaoClick()
{
    // Declining closes the panel and leaves the settings unsaved.
    LayConfiguracoes->SetVisible(false);
}

// Sets the cycle's centre to undefined. Unlike AplicarCentroDeTrabalho(nullptr), it leaves the
// cycle's own formula, people count and responsible untouched and runs no checks.
void TFCad_CicloProdutivo::ResetarCentroDeTrabalho()
{
    TCentroDeTrabalho* centro = FCicloProdutivo->CentroDeTrabalho();
    centro->SetCodigo(0);
    centro->SetDescricao(QStringLiteral("INDEFINIDO"));
    centro->SetQuantidadeDePessoas(0);
    centro->PessoaResponsavel()->SetCodigo(0);
    centro->PessoaResponsavel()->SetNomeRazao(QStringLiteral("INDEFINIDA"));
    centro->FormulaDeRateio()->SetCodigo(0);
    centro->FormulaDeRateio()->SetDescricao(QStringLiteral("INDEFINIDA"));
}

void TFCad_CicloProdutivo::LblConfirConfigBotaoSimClick()
{
    Evento([this] {
        // The rows are laid out again and the panel closed whether or not saving succeeds.
        const auto fim = qScopeGuard([this] {
            LayoutCampos();
            LayConfiguracoes->SetVisible(false);
        });
        try {
            auto& cadastro = TConfiguracoes::CadastroDeCiclo();
            auto& centro = TConfiguracoes::ConsultaCentroDeTrabalho();
            cadastro.MostrarCampoPostoDeTrabalho = SwtConfigHabilitarPostoDeTrabalho->IsChecked();
            cadastro.TipoDeApontamentoComPosto = RbtConfigApontarPeloSetorDoPosto->IsChecked()
                                                     ? TConfiguracoes::tapApontarPeloSetorDoPosto
                                                     : TConfiguracoes::tapApontaPorProcessoDoSetorDoPosto;
            centro.PermitirSetorComoCentroDeTrabalho = ChkConfigApontarPorSetor->IsChecked();
            centro.PermitirProcessoComoCentroDeTrabalho = ChkConfigApontarPorProcesso->IsChecked();
            // The settings are saved before the cycle is reset; if saving throws, the reset is
            // skipped and a dialog is shown.
            TConfiguracoes::Gravar();

            // New settings can change which rows exist, so the dates, the station and the centre
            // all start over; the sequential is asked again once a sector is chosen, since
            // AtualizarSequencial drops its cache while the centre is 0.
            TCicloProdutivo* c = FCicloProdutivo.get();
            c->SetDataDeExecucao(Now());
            c->SetDataPrevista(Now());
            TPostoDeTrabalho* posto = c->PostoDeTrabalho();
            posto->SetCodigo(0);
            posto->SetDescricao(QStringLiteral("INDEFINIDO"));
            posto->PessoaResponsavel()->SetCodigo(0);
            posto->PessoaResponsavel()->SetNomeRazao(QStringLiteral("INDEFINIDA"));
            posto->Setor()->SetCodigo(0);
            posto->Setor()->SetDescricao(QStringLiteral("INDEFINIDO"));
            posto->Setor()->SetQuantidadeDePessoas(0);
            posto->Setor()->FormulaDeRateio()->SetCodigo(0);
            posto->Setor()->FormulaDeRateio()->SetDescricao(QStringLiteral("INDEFINIDA"));
            ResetarCentroDeTrabalho();
        } catch (const std::exception& e) {
            TCaixasDeDialogo::Erro(
                QStringLiteral("Erro na gravação das alterações nas configurações do cadastro de ciclo produtivo"),
                ExceptionMessage(e));
        }
    });
}
