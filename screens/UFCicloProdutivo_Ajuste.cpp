/*
 * The machine adjustment screen of a cycle: it hands the shared apontamento base its page and
 * control names and its messages, and supplies the parts only adjustments have. Those are the list
 * row layout, the details card, and the start, save, delete and conflict steps, each sent on to
 * the cycle data module FDMCadastro. Each of the two item boxes, one on the start page and one on
 * the edit page, holds an item and its variation, color, finish and normal-flow sector. The box's
 * current choice goes to the item picker through ParaOSeletor, and the picker's answer comes back
 * into the box through DoSeletor. When an adjustment is started or saved, Ler copies the chosen
 * reason and the box's item into a TAjusteDeMaquina for the data module.
 */
#include "UFCicloProdutivo_Ajuste.h"

#include "ClassUtil_UI.h"
#include "ERP.PCP.AjusteDeMaquina.h"
#include "UDMMobileCadPCP_CicloProdutivo.h"
#include "UPaiPrincipal.h"
#include "UtilsApontamento.h"

#include <UFCons_ItemApontamento.h>

using CicloTela::TAguarde;

namespace {

// Text for the normal-flow sector line of the card when the flow is normal; that line is hidden in
// that case, so it is never on view.
const QString Indefinido = QStringLiteral("[0] INDEFINIDO");

// Object names passed to the base constructor, so the base's pages, list and reason and time
// controls carry adjustment names that the screen's QML looks up.
TFCicloProdutivo_Apontamento::TNomes Nomes()
{
    return {
        .Paginas = {QStringLiteral("TbiListaAjuste"), QStringLiteral("TbiInformacoesAjuste"),
                    QStringLiteral("TbiIniciarAjuste"), QStringLiteral("TbiCadastroAjuste")},
        .Lista = QStringLiteral("LbxListaAjuste"),
        .EstiloLista = QStringLiteral("ListboxItemStyle_Ajuste"),
        .RotuloMotivoIniciar = QStringLiteral("LblMotivoIniciarAjuste"),
        .EditMotivoIniciar = QStringLiteral("EdtMotivoIniciarAjuste"),
        .BotaoMotivoIniciar = QStringLiteral("BtnEditMotivoIniciarAjuste"),
        .RotuloMotivoCadastro = QStringLiteral("LblMotivoCadastroAjuste"),
        .EditMotivoCadastro = QStringLiteral("EdtMotivoCadastroAjuste"),
        .BotaoMotivoCadastro = QStringLiteral("BtnEditMotivoCadastroAjuste"),
        .InicioCadastro = QStringLiteral("TmeInicioCadastroAjuste"),
        .FimCadastro = QStringLiteral("TmeFimCadastroAjuste"),
    };
}

// Messages passed to the base constructor for its confirmations and errors; several of them are
// prefixes that end in a space, such as NaoEncontrado and Titulo.
TFCicloProdutivo_Apontamento::TTextos Textos()
{
    return {
        .CopiaLista = QStringLiteral("CDSListaAjustes"),
        .NaoEncontrado = QStringLiteral("Não foi encontrado nenhum Ajuste de Máquina de código "),
        .Titulo = QStringLiteral("Ajuste de Máquina "),
        .ErroAbrirCadastro = QStringLiteral("Erro na tentativa de abrir o ajuste de máquina"),
        .ErroAbrirFormulario = QStringLiteral("Erro na tentativa de abrir o formulário de ajuste de máquina"),
        .FinalizarAjuste = QStringLiteral("Para iniciar um novo ajuste de máquina, o ajuste atual será finalizado. "
                                          "Deseja continuar?"),
        .FinalizarInterrupcao = QStringLiteral("Para iniciar um novo ajuste de máquina, a interrupção atual será "
                                               "finalizada. Deseja continuar?"),
        // Nothing is required: an adjustment may start before its reason or item is known.
        .MotivoObrigatorio = QString(),
        .ErroIniciar = QStringLiteral("Erro na tentativa de iniciar um ajuste de máquina"),
        .ForaDoCiclo = QStringLiteral("O tempo do ajuste de máquina está fora do limites de tempo do ciclo"),
        .Conflito = QStringLiteral("O periodo compreendido entre o início e fim desse ajuste de máquina, está em "
                                   "conflito com o periodo de outro ajuste de máquina ou interrupção"),
        .ConfirmaGravar = QStringLiteral("Deseja gravar ajuste de máquina?"),
        .ErroGravar = QStringLiteral("Erro na tentativa de gravar o ajuste de máquina"),
        .ConfirmaApagar = QStringLiteral("Tem certeza que deseja apagar o ajuste de máquina?"),
        .ErroApagar = QStringLiteral("Houve um problema na tentativa de deletar o ajuste de máquina"),
        .ErroLista = QStringLiteral("Erro na tentativa de mostrar a lista de ajustes de máquina"),
    };
}

// Field-by-field copy from the adjustment's item to the picker's item; it must be kept in step
// with DoSeletor when either type gains a field.
TItemApontamento ParaOSeletor(const TItemDoAjuste& Item)
{
    TItemApontamento i;
    i.Codigo = Item.Codigo;
    i.Descricao = Item.Descricao;
    i.CodigoVariacao = Item.CodigoVariacao;
    i.DescricaoVariacao = Item.DescricaoVariacao;
    i.CodigoCor = Item.CodigoCor;
    i.DescricaoCor = Item.DescricaoCor;
    i.Codigoacabamento = Item.Codigoacabamento;
    i.DescricaoAcabamento = Item.DescricaoAcabamento;
    i.CodigoSetorNormal = Item.CodigoSetorNormal;
    i.DescricaoSetorNormal = Item.DescricaoSetorNormal;
    return i;
}

// The reverse of ParaOSeletor, used when the picker answers.
TItemDoAjuste DoSeletor(const TItemApontamento& Item)
{
    TItemDoAjuste i;
    i.Codigo = Item.Codigo;
    i.Descricao = Item.Descricao;
    i.CodigoVariacao = Item.CodigoVariacao;
    i.DescricaoVariacao = Item.DescricaoVariacao;
    i.CodigoCor = Item.CodigoCor;
    i.DescricaoCor = Item.DescricaoCor;
    i.Codigoacabamento = Item.Codigoacabamento;
    i.DescricaoAcabamento = Item.DescricaoAcabamento;
    i.CodigoSetorNormal = Item.CodigoSetorNormal;
    i.DescricaoSetorNormal = Item.DescricaoSetorNormal;
    return i;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Item box

TCaixaItemAjuste::TCaixaItemAjuste(const QString& Pagina, QObject* parent) : QObject(parent)
{
    // Names follow the page, e.g. "LayItemIniciarAjuste" and "InputItemIniciarAjuste", so the two
    // boxes never share a name.
    setObjectName(QStringLiteral("LayItem") + Pagina);
    InputItem = new TRIVadizaCustomInput(this);
    InputItem->setObjectName(QStringLiteral("InputItem") + Pagina);
    InputItem->SetForcarMascara(true);
    LblVariacao = new TLabelModel(QStringLiteral("LblVariacao") + Pagina, this);
    LblCor = new TLabelModel(QStringLiteral("LblCor") + Pagina, this);
    LblAcabamento = new TLabelModel(QStringLiteral("LblAcabamento") + Pagina, this);
    LblSetorNormal = new TLabelModel(QStringLiteral("LblSetorNormal") + Pagina, this);
    // Showing or hiding the sector line changes the box's height, so that visibility change is
    // passed on as AlturaChanged.
    connect(LblSetorNormal, &TControlModel::visibleChanged, this, &TCaixaItemAjuste::AlturaChanged);
    // A new box starts with the default item: code 0 and an empty description, so the sector line
    // is hidden.
    Preencher(TItemDoAjuste());
}

void TCaixaItemAjuste::Preencher(const TItemDoAjuste& Item)
{
    InputItem->InsertValues(Item.Codigo, Item.Descricao);
    LblVariacao->SetText(TFuncoesUI::Formatar(Item.CodigoVariacao, Item.DescricaoVariacao));
    LblCor->SetText(TFuncoesUI::Formatar(Item.CodigoCor, Item.DescricaoCor));
    LblAcabamento->SetText(TFuncoesUI::Formatar(Item.Codigoacabamento, Item.DescricaoAcabamento));
    LblSetorNormal->SetText(TFuncoesUI::Formatar(Item.CodigoSetorNormal, Item.DescricaoSetorNormal));
    // The sector line shows only when a normal-flow sector code is set; an item with code 0 hides
    // it.
    LblSetorNormal->SetVisible(Item.CodigoSetorNormal != 0);
}

TItemDoAjuste TCaixaItemAjuste::Escolha() const
{
    TItemDoAjuste item;
    // An unset input gives CodVazio, and this turns it into 0, the same "no item" code that the
    // list shows as "ITEM INDEFINIDO".
    item.Codigo = InputItem->Cod() == TRIVadizaCustomInput::CodVazio ? 0 : InputItem->Cod();
    item.Descricao = InputItem->Desc();
    // The labels are where the box keeps variation, color, finish and sector, so their codes and
    // descriptions are parsed back from the text that TFuncoesUI::Formatar wrote in Preencher,
    // then narrowed to int32_t.
    item.CodigoVariacao = int32_t(TFuncoesUI::ExtrairCod(LblVariacao->Text()));
    item.DescricaoVariacao = TFuncoesUI::ExtrairDesc(LblVariacao->Text());
    item.CodigoCor = int32_t(TFuncoesUI::ExtrairCod(LblCor->Text()));
    item.DescricaoCor = TFuncoesUI::ExtrairDesc(LblCor->Text());
    item.Codigoacabamento = int32_t(TFuncoesUI::ExtrairCod(LblAcabamento->Text()));
    item.DescricaoAcabamento = TFuncoesUI::ExtrairDesc(LblAcabamento->Text());
    item.CodigoSetorNormal = int32_t(TFuncoesUI::ExtrairCod(LblSetorNormal->Text()));
    item.DescricaoSetorNormal = TFuncoesUI::ExtrairDesc(LblSetorNormal->Text());
    return item;
}

// ---------------------------------------------------------------------------------------------
// The screen

TFCicloProdutivo_Ajuste::TFCicloProdutivo_Ajuste(TServicos& Servicos)
    : TFCicloProdutivo_Apontamento(Servicos, Nomes(), Textos())
{
    // The base's list under this screen's name; both point to the same model.
    LbxListaAjuste = Lista;
    // Turns each adjustment row into the named elements a list item shows; it runs once for each
    // row the model creates.
    LbxListaAjuste->AoCriarItem = [](const TClientDataSet& linha, TDataSetListModel::TItem& item) {
        auto campo = [&linha](const char* nome) { return linha.FieldByName(QString::fromLatin1(nome)); };
        auto codDesc = [&campo](const char* cod, const char* desc) {
            return TFuncoesUI::Formatar(*campo(cod), *campo(desc));
        };
        // Any nonzero FLUXO_APONT counts as alternative flow, drawn in CorNao; zero is normal
        // flow, drawn in CorSim.
        const bool alternativo = campo("FLUXO_APONT")->AsInteger() != 0;
        const int codigoItem = campo("ITEM_APONT")->AsInteger();
        item.SetElemento(QStringLiteral("fluxo"),
                         alternativo ? QStringLiteral("Fluxo alternativo") : QStringLiteral("Fluxo normal"));
        item.SetElemento(QStringLiteral("fluxo.Color"), alternativo ? CorNao : CorSim);
        // An item code of 0 shows "ITEM INDEFINIDO" in place of the stored description.
        item.SetElemento(QStringLiteral("descricao_item"), codigoItem == 0 ? QStringLiteral("ITEM INDEFINIDO")
                                                                           : campo("DESCRICAO_ITEM")->AsString());
        item.SetElemento(QStringLiteral("codigo_item"), QStringLiteral("[%1]").arg(codigoItem));
        item.SetElemento(QStringLiteral("cor"), codDesc("COR_APONT", "DESCRICAO_COR"));
        item.SetElemento(QStringLiteral("variacao"), codDesc("VARIACAO_APONT", "DESCRICAO_VARIACAO"));
        item.SetElemento(QStringLiteral("acabamento"), codDesc("ACABAMENTO_APONT", "DESCRICAO_ACABAMENTO"));
        // Start, end and total all go through CicloTela::Hora, so a missing value shows the
        // placeholder, and so does a total of exactly zero, which reads as midnight.
        item.SetElemento(QStringLiteral("inicio"), CicloTela::Hora(campo("HORAINICIO_APONT")->AsDateTime()));
        item.SetElemento(QStringLiteral("fim"), CicloTela::Hora(campo("HORAFIM_APONT")->AsDateTime()));
        item.SetElemento(QStringLiteral("total"), CicloTela::Hora(campo("TEMPOTOTAL_APONT")->AsDateTime()));
    };
    // Card labels are children of the screen, so Qt deletes them with it.
    auto rotulo = [this](const char* nome) { return new TLabelModel(QString::fromLatin1(nome), this); };
    LblCardItem = rotulo("LblCardItem");
    LblCardVariacao = rotulo("LblCardVariacao");
    LblCardCor = rotulo("LblCardCor");
    LblCarAcabamento = rotulo("LblCarAcabamento");
    LblCardFluxoNormal = rotulo("LblCardFluxoNormal");
    LblCardSetorNormal = rotulo("LblCardSetorNormal");
    // These are the base's controls under adjustment names; no new controls are created here.
    LblMotivoIniciarAjuste = LblMotivoIniciar;
    EdtMotivoIniciarAjuste = EdtMotivoIniciar;
    LblMotivoCadastroAjuste = LblMotivoCadastro;
    EdtMotivoCadastroAjuste = EdtMotivoCadastro;
    TmeInicioCadastroAjuste = TmeInicio;
    TmeFimCadastroAjuste = TmeFim;
    ItemIniciarAjuste = new TCaixaItemAjuste(QStringLiteral("IniciarAjuste"), this);
    ItemCadastroAjuste = new TCaixaItemAjuste(QStringLiteral("CadastroAjuste"), this);
    // The edit button of each box's input opens the item picker for that same box.
    ItemIniciarAjuste->InputItem->OnEditClick = [this](QObject*) { InputItemIniciarAjusteEditClick(); };
    ItemCadastroAjuste->InputItem->OnEditClick = [this](QObject*) { InputItemCadastroAjusteEditClick(); };
}

TFCicloProdutivo_Ajuste::~TFCicloProdutivo_Ajuste() = default;

TClientDataSet& TFCicloProdutivo_Ajuste::Registros() const
{
    // The records the base lists, opens and deletes are the data module's machine adjustments.
    return FDMCadastro->CDSAjustesMaq;
}

// ---------------------------------------------------------------------------------------------
// List and details

bool TFCicloProdutivo_Ajuste::ItemExpandido(int Indice) const
{
    // An index outside the list counts as collapsed; "S" in the "expandido" element marks an open
    // item.
    return Indice >= 0 && Indice < LbxListaAjuste->Count() &&
           LbxListaAjuste->Item(Indice).Elemento(QStringLiteral("expandido")) == QLatin1String("S");
}

void TFCicloProdutivo_Ajuste::ButtonListBoxItemClick(int Indice)
{
    // Clicks on indexes outside the list are ignored.
    if (Indice < 0 || Indice >= LbxListaAjuste->Count())
        return;
    // Toggles: an open item closes and a closed one opens. Closing stores an empty string in place
    // of "S".
    const bool expandir = !ItemExpandido(Indice);
    LbxListaAjuste->AtualizarItem(Indice, [expandir](TDataSetListModel::TItem& item) {
        item.SetElemento(QStringLiteral("expandido"), expandir ? QStringLiteral("S") : QString());
    });
}

void TFCicloProdutivo_Ajuste::PreencherInformacoes(const TClientDataSet& Registro)
{
    auto campo = [&Registro](const char* nome) { return Registro.FieldByName(QString::fromLatin1(nome)); };
    auto codDesc = [&campo](const char* cod, const char* desc) { return TFuncoesUI::Formatar(*campo(cod), *campo(desc)); };
    LblCardItem->SetText(codDesc("ITEM_APONT", "DESCRICAO_ITEM"));
    LblCardVariacao->SetText(codDesc("VARIACAO_APONT", "DESCRICAO_VARIACAO"));
    LblCardCor->SetText(codDesc("COR_APONT", "DESCRICAO_COR"));
    LblCarAcabamento->SetText(codDesc("ACABAMENTO_APONT", "DESCRICAO_ACABAMENTO"));
    // As in the list, any nonzero FLUXO_APONT is alternative flow; the card answers "NÃO" to
    // normal flow in that case and shows the sector line.
    const bool alternativo = campo("FLUXO_APONT")->AsInteger() != 0;
    LblCardFluxoNormal->SetText(alternativo ? QStringLiteral("NÃO") : QStringLiteral("SIM"));
    LblCardFluxoNormal->SetColor(alternativo ? CorNao : CorSim);
    LblCardSetorNormal->SetVisible(alternativo);
    LblCardSetorNormal->SetText(alternativo ? codDesc("SETOR_NORMAL_APONT", "DESCRICAO_SETOR_NORMAL") : Indefinido);
}

// ---------------------------------------------------------------------------------------------
// Start and edit pages

void TFCicloProdutivo_Ajuste::Ler(TAjusteDeMaquina& Ajuste, const QString& Motivo, const TItemDoAjuste& Item)
{
    // The reason arrives as the formatted "code and description" text and is split back into both
    // parts here.
    Ajuste.Motivo()->SetCodigo(int32_t(TFuncoesUI::ExtrairCod(Motivo)));
    Ajuste.Motivo()->SetDescricao(TFuncoesUI::ExtrairDesc(Motivo));
    Ajuste.Item()->SetCodigo(Item.Codigo);
    Ajuste.Item()->SetDescricao(Item.Descricao);
    Ajuste.Item()->Variacao()->SetCodigo(Item.CodigoVariacao);
    Ajuste.Item()->Variacao()->SetDescricao(Item.DescricaoVariacao);
    Ajuste.Item()->Cor()->SetCodigo(Item.CodigoCor);
    Ajuste.Item()->Cor()->SetDescricao(Item.DescricaoCor);
    Ajuste.Item()->Acabamento()->SetCodigo(Item.Codigoacabamento);
    Ajuste.Item()->Acabamento()->SetDescricao(Item.DescricaoAcabamento);
    Ajuste.SetorDeFluxoNormal()->SetCodigo(Item.CodigoSetorNormal);
    Ajuste.SetorDeFluxoNormal()->SetDescricao(Item.DescricaoSetorNormal);
}

// Each visit to the start page begins with an empty item and does not keep the previous choice.
void TFCicloProdutivo_Ajuste::PrepararInicioProprio()
{
    ItemIniciarAjuste->Preencher(TItemDoAjuste());
}

void TFCicloProdutivo_Ajuste::Iniciar(const QString& Motivo)
{
    TAjusteDeMaquina ajuste;
    Ler(ajuste, Motivo, ItemIniciarAjuste->Escolha());
    // Only item, reason and normal-flow sector are passed; no start time is set on the object
    // here.
    FDMCadastro->IniciarAjusteDeMaquina(ajuste.Item(), ajuste.Motivo(), ajuste.SetorDeFluxoNormal());
}

void TFCicloProdutivo_Ajuste::PrepararCadastroProprio(const TClientDataSet* Registro)
{
    TItemDoAjuste item;
    // A null Registro means a new adjustment, so the edit box gets the empty item.
    if (Registro) {
        auto campo = [Registro](const char* nome) { return Registro->FieldByName(QString::fromLatin1(nome)); };
        item.Codigo = campo("ITEM_APONT")->AsInteger();
        item.Descricao = campo("DESCRICAO_ITEM")->AsString();
        item.CodigoVariacao = campo("VARIACAO_APONT")->AsInteger();
        item.DescricaoVariacao = campo("DESCRICAO_VARIACAO")->AsString();
        item.CodigoCor = campo("COR_APONT")->AsInteger();
        item.DescricaoCor = campo("DESCRICAO_COR")->AsString();
        item.Codigoacabamento = campo("ACABAMENTO_APONT")->AsInteger();
        item.DescricaoAcabamento = campo("DESCRICAO_ACABAMENTO")->AsString();
        // The sector is read only when FLUXO_APONT is exactly 1; for any other value it stays 0,
        // which hides the box's sector line.
        if (campo("FLUXO_APONT")->AsInteger() == 1) {
            item.CodigoSetorNormal = campo("SETOR_NORMAL_APONT")->AsInteger();
            item.DescricaoSetorNormal = campo("DESCRICAO_SETOR_NORMAL")->AsString();
        }
    }
    ItemCadastroAjuste->Preencher(item);
}

// The data module makes the check; Ignorar is the code of the adjustment that is left out of it.
bool TFCicloProdutivo_Ajuste::Conflito(int64_t Ignorar, TDateTime Inicio, TDateTime Fim) const
{
    return FDMCadastro->VerificarConflitoEmTempoDeAjusteDeMaquina(Ignorar, Inicio, Fim);
}

void TFCicloProdutivo_Ajuste::Gravar(int64_t Codigo, const QString& Motivo, TDateTime Inicio, TDateTime Fim)
{
    TAjusteDeMaquina ajuste;
    // The record code is narrowed to int32_t before it is stored in the adjustment.
    ajuste.SetCodigo(int32_t(Codigo));
    Ler(ajuste, Motivo, ItemCadastroAjuste->Escolha());
    ajuste.SetInicio(Inicio);
    ajuste.SetFim(Fim);
    FDMCadastro->GravarAjusteDeMaquina(&ajuste);
}

void TFCicloProdutivo_Ajuste::Excluir()
{
    // Deletes whichever adjustment is current in the data module; the base must have selected the
    // right row before it calls this.
    FDMCadastro->ExcluirAjusteDeMaquinaSelecionado();
}

// ---------------------------------------------------------------------------------------------
// The item

void TFCicloProdutivo_Ajuste::EscolherItem(TCaixaItemAjuste& Caixa)
{
    // The wait box stays up only while the picker loads its lists and closes when this scope ends,
    // on return or on throw.
    TAguarde aguarde(Principal(), QStringLiteral("Carregando Itens"), QStringLiteral("Aguarde"));
    auto* seletor = Principal().MostrarForm<TFCons_ItemApontamento>(FConsItemApontamento, this, false);
    seletor->SetTitulo(QStringLiteral("Consulta de Itens"));
    seletor->SetInstrucao(QStringLiteral("Informe um item para o ajuste de máquina"));
    // Guarded pointer: if the box is destroyed before the picker answers, the answer is dropped.
    QPointer<TCaixaItemAjuste> caixa(&Caixa);
    // Only the first item chosen is used; an empty answer leaves the box as it was.
    seletor->OnResultado = [caixa](const QList<TItemApontamento*>& Itens, TTipoDeConsulta) {
        if (caixa && !Itens.isEmpty())
            caixa->Preencher(DoSeletor(*Itens.first()));
    };
    const TClientDataSet& C = FDMCadastro->CDSCadastro;
    auto inteiro = [&C](const char* nome) { return C.FieldByName(QString::fromLatin1(nome))->AsInteger(); };
    // The box's current choice is given to the picker as its starting item. It lives on this stack
    // frame and is passed by address for the call to Carregar.
    const TItemApontamento atual = ParaOSeletor(Caixa.Escolha());
    try {
        // The cycle's sector, production order and lot, read from the cycle row, tell the picker
        // what to list, and the query allows one item only.
        seletor->Carregar(inteiro("SETOR_CICLOPCP"), inteiro("ORDEMPRODUCAO_CICLOPCP"),
                          inteiro("LOTEPRODUCAO_CICLOPCP"), &atual, TTipoDeConsulta::conUnicoItem);
    } catch (...) {
        // A picker that could not load its lists is no use to the operator: back to this page.
        Principal().FecharForm(seletor, false);
        // After the picker is closed, the error is thrown again so that Evento gets it.
        throw;
    }
}

void TFCicloProdutivo_Ajuste::InputItemIniciarAjusteEditClick()
{
    // Runs the picking through Evento, which also receives any error EscolherItem throws again.
    Evento([this] { EscolherItem(*ItemIniciarAjuste); });
}

void TFCicloProdutivo_Ajuste::InputItemCadastroAjusteEditClick()
{
    Evento([this] { EscolherItem(*ItemCadastroAjuste); });
}
