#include "UFCicloProdutivo_Ajuste.h"

#include "ClassCaixasDeDialogos.h"
#include "ClassUtil_UI.h"
#include "ERP.PCP.AjusteDeMaquina.h"
#include "UDMMobileCadPCP_CicloProdutivo.h"
#include "UFHistorico.h"
#include "UPaiPrincipal.h"
#include "UtilsApontamento.h"

#include <UFCons_ItemApontamento.h>

using CicloTela::Passo;
using CicloTela::TAguarde;
using TDM = TDMMobileCadPCP_CicloProdutivo;

namespace {

const QString Aguarde = QStringLiteral("Aguarde");
const QString CorSim = QStringLiteral("#44bb65");
const QString CorNao = QStringLiteral("#ce4b46");
const QString Indefinido = QStringLiteral("[0] INDEFINIDO");
const QString ErroAbrirFormulario = QStringLiteral("Erro na tentativa de abrir o formulário de ajuste de máquina");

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
    setObjectName(QStringLiteral("LayItem") + Pagina);
    InputItem = new TRIVadizaCustomInput(this);
    InputItem->setObjectName(QStringLiteral("InputItem") + Pagina);
    InputItem->SetForcarMascara(true);
    LblVariacao = new TLabelModel(QStringLiteral("LblVariacao") + Pagina, this);
    LblCor = new TLabelModel(QStringLiteral("LblCor") + Pagina, this);
    LblAcabamento = new TLabelModel(QStringLiteral("LblAcabamento") + Pagina, this);
    LblSetorNormal = new TLabelModel(QStringLiteral("LblSetorNormal") + Pagina, this);
    connect(LblSetorNormal, &TControlModel::visibleChanged, this, &TCaixaItemAjuste::AlturaChanged);
    Preencher(TItemDoAjuste());
}

void TCaixaItemAjuste::Preencher(const TItemDoAjuste& Item)
{
    InputItem->InsertValues(Item.Codigo, Item.Descricao);
    LblVariacao->SetText(TFuncoesUI::Formatar(Item.CodigoVariacao, Item.DescricaoVariacao));
    LblCor->SetText(TFuncoesUI::Formatar(Item.CodigoCor, Item.DescricaoCor));
    LblAcabamento->SetText(TFuncoesUI::Formatar(Item.Codigoacabamento, Item.DescricaoAcabamento));
    LblSetorNormal->SetText(TFuncoesUI::Formatar(Item.CodigoSetorNormal, Item.DescricaoSetorNormal));
    LblSetorNormal->SetVisible(Item.CodigoSetorNormal != 0);
}

TItemDoAjuste TCaixaItemAjuste::Escolha() const
{
    TItemDoAjuste item;
    item.Codigo = InputItem->Cod() == TRIVadizaCustomInput::CodVazio ? 0 : InputItem->Cod();
    item.Descricao = InputItem->Desc();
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

TFCicloProdutivo_Ajuste::TFCicloProdutivo_Ajuste(TServicos& Servicos) : TFPai(Servicos)
{
    TabControl = new TTabControlModel(QStringLiteral("TabControl"),
                                      {QStringLiteral("TbiListaAjuste"), QStringLiteral("TbiInformacoesAjuste"),
                                       QStringLiteral("TbiIniciarAjuste"), QStringLiteral("TbiCadastroAjuste")},
                                      this);
    LbxListaAjuste = new TDataSetListModel(QStringLiteral("LbxListaAjuste"), this);
    LbxListaAjuste->SetEstiloPadrao(QStringLiteral("ListboxItemStyle_Ajuste"));
    LbxListaAjuste->SetTamanhoPagina(0);
    LbxListaAjuste->SetCampoTag(QStringLiteral("AUTOINC_APONT"));
    LbxListaAjuste->SetMapeamentos({{QStringLiteral("DESCRICAO_MOTIVO"), QStringLiteral("motivo")}});
    LbxListaAjuste->AoCriarItem = [](const TClientDataSet& linha, TDataSetListModel::TItem& item) {
        auto campo = [&linha](const char* nome) { return linha.FieldByName(QString::fromLatin1(nome)); };
        auto codDesc = [&campo](const char* cod, const char* desc) {
            return TFuncoesUI::Formatar(*campo(cod), *campo(desc));
        };
        const bool alternativo = campo("FLUXO_APONT")->AsInteger() != 0;
        const int codigoItem = campo("ITEM_APONT")->AsInteger();
        item.SetElemento(QStringLiteral("fluxo"),
                         alternativo ? QStringLiteral("Fluxo alternativo") : QStringLiteral("Fluxo normal"));
        item.SetElemento(QStringLiteral("fluxo.Color"), alternativo ? CorNao : CorSim);
        item.SetElemento(QStringLiteral("descricao_item"), codigoItem == 0 ? QStringLiteral("ITEM INDEFINIDO")
                                                                           : campo("DESCRICAO_ITEM")->AsString());
        item.SetElemento(QStringLiteral("codigo_item"), QStringLiteral("[%1]").arg(codigoItem));
        item.SetElemento(QStringLiteral("cor"), codDesc("COR_APONT", "DESCRICAO_COR"));
        item.SetElemento(QStringLiteral("variacao"), codDesc("VARIACAO_APONT", "DESCRICAO_VARIACAO"));
        item.SetElemento(QStringLiteral("acabamento"), codDesc("ACABAMENTO_APONT", "DESCRICAO_ACABAMENTO"));
        item.SetElemento(QStringLiteral("inicio"), CicloTela::Hora(campo("HORAINICIO_APONT")->AsDateTime()));
        item.SetElemento(QStringLiteral("fim"), CicloTela::Hora(campo("HORAFIM_APONT")->AsDateTime()));
        item.SetElemento(QStringLiteral("total"), CicloTela::Hora(campo("TEMPOTOTAL_APONT")->AsDateTime()));
    };
    auto rotulo = [this](const char* nome) { return new TLabelModel(QString::fromLatin1(nome), this); };
    LblTituloInformacoes = rotulo("LblTituloInformacoes");
    CardCiclo = new CicloTela::TCartaoCiclo(this);
    LblCardTitulo = rotulo("LblCardTitulo");
    LblCardMotivo = rotulo("LblCardMotivo");
    LblCardInicio = rotulo("LblCardInicio");
    LblCardFim = rotulo("LblCardFim");
    LblCardTotal = rotulo("LblCardTotal");
    LblCardItem = rotulo("LblCardItem");
    LblCardVariacao = rotulo("LblCardVariacao");
    LblCardCor = rotulo("LblCardCor");
    LblCarAcabamento = rotulo("LblCarAcabamento");
    LblCardFluxoNormal = rotulo("LblCardFluxoNormal");
    LblCardSetorNormal = rotulo("LblCardSetorNormal");
    LblMotivoIniciarAjuste = rotulo("LblMotivoIniciarAjuste");
    LblMotivoCadastroAjuste = rotulo("LblMotivoCadastroAjuste");
    EdtMotivoIniciarAjuste = new TEditModel(QStringLiteral("EdtMotivoIniciarAjuste"), this);
    EdtMotivoCadastroAjuste = new TEditModel(QStringLiteral("EdtMotivoCadastroAjuste"), this);
    for (TEditModel* e : {EdtMotivoIniciarAjuste, EdtMotivoCadastroAjuste}) {
        e->SetNumeric(true);
        connect(e, &TEditModel::exited, this, [this, e] { EventoGenericoEditExit(e); });
        e->SetText(Indefinido);
    }
    ItemIniciarAjuste = new TCaixaItemAjuste(QStringLiteral("IniciarAjuste"), this);
    ItemCadastroAjuste = new TCaixaItemAjuste(QStringLiteral("CadastroAjuste"), this);
    TmeInicioCadastroAjuste = new TTimeEditModel(QStringLiteral("TmeInicioCadastroAjuste"), this);
    TmeFimCadastroAjuste = new TTimeEditModel(QStringLiteral("TmeFimCadastroAjuste"), this);
    TmeInicioCadastroAjuste->SetDate(0);
    TmeFimCadastroAjuste->SetDate(0);

    ItemIniciarAjuste->InputItem->OnEditClick = [this](QObject*) { InputItemIniciarAjusteEditClick(); };
    ItemCadastroAjuste->InputItem->OnEditClick = [this](QObject*) { InputItemCadastroAjusteEditClick(); };
    using TPesquisa = void (TFCicloProdutivo_Ajuste::*)();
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
    CampoMotivoIniciar = campoMotivo(LblMotivoIniciarAjuste, EdtMotivoIniciarAjuste,
                                     "BtnEditMotivoIniciarAjuste",
                                     &TFCicloProdutivo_Ajuste::BtnEditMotivoIniciarAjusteClick);
    CampoMotivoCadastro = campoMotivo(LblMotivoCadastroAjuste, EdtMotivoCadastroAjuste,
                                      "BtnEditMotivoCadastroAjuste",
                                      &TFCicloProdutivo_Ajuste::BtnEditMotivoIniciarAjusteClick);
}

TFCicloProdutivo_Ajuste::~TFCicloProdutivo_Ajuste() = default;

void TFCicloProdutivo_Ajuste::FormCreate()
{
    TFPai::FormCreate();
    ConsultaMotivo = std::make_unique<CicloTela::TConsultaMotivo>(*this);
}

void TFCicloProdutivo_Ajuste::FormActivate()
{
    TFPai::FormActivate();
    CardCiclo->Recolher();
}

void TFCicloProdutivo_Ajuste::FormClose()
{
    ConsultaMotivo.reset();
    TFPai::FormClose();
}

void TFCicloProdutivo_Ajuste::MostrarPagina(TPagina Pagina, bool Animado)
{
    TabControl->SetActiveTab(Pagina, Animado);
}

void TFCicloProdutivo_Ajuste::Carregar(TDM* ADMCadastro, TTipoCarregamento TipoDeCarregamento,
                                       int64_t CodigoApontamento)
{
    FDMCadastro = ADMCadastro;
    switch (TipoDeCarregamento) {
    case tcLista:
        CarregarLista();
        MostrarPagina(TbiListaAjuste);
        break;
    case tcInformacoes:
        CarregarInformacoes(CodigoApontamento);
        MostrarPagina(TbiInformacoesAjuste);
        break;
    case tcIniciarAjuste:
        PrepararInicio();
        MostrarPagina(TbiIniciarAjuste);
        break;
    case tcCadastro:
        PrepararCadastro(CodigoApontamento);
        MostrarPagina(TbiCadastroAjuste);
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// List and details

void TFCicloProdutivo_Ajuste::CarregarLista()
{
    LbxListaAjuste->Limpar();
    LbxListaAjuste->SetDataSet(nullptr);
    auto copia = std::make_unique<TClientDataSet>(QStringLiteral("CDSListaAjustes"));
    copia->SetData(FDMCadastro->CDSAjustesMaq.Data());
    copia->SetIndexFieldNames(QStringLiteral("HORAINICIO_APONT DESC"));
    FCDSLista = std::move(copia);
    LbxListaAjuste->SetDataSet(FCDSLista.get());
    LbxListaAjuste->PreencherLista();
}

bool TFCicloProdutivo_Ajuste::ItemExpandido(int Indice) const
{
    return Indice >= 0 && Indice < LbxListaAjuste->Count() &&
           LbxListaAjuste->Item(Indice).Elemento(QStringLiteral("expandido")) == QLatin1String("S");
}

void TFCicloProdutivo_Ajuste::ButtonListBoxItemClick(int Indice)
{
    if (Indice < 0 || Indice >= LbxListaAjuste->Count())
        return;
    const bool expandir = !ItemExpandido(Indice);
    LbxListaAjuste->AtualizarItem(Indice, [expandir](TDataSetListModel::TItem& item) {
        item.SetElemento(QStringLiteral("expandido"), expandir ? QStringLiteral("S") : QString());
    });
}

void TFCicloProdutivo_Ajuste::LocalizarAjuste(int64_t Codigo)
{
    if (!FDMCadastro->CDSAjustesMaq.Locate(QStringLiteral("AUTOINC_APONT"), Variant(qint64(Codigo))))
        TCaixasDeDialogo::Erro(QStringLiteral("Não foi encontrado nenhum Ajuste de Máquina de código ") +
                               QString::number(Codigo));
}

void TFCicloProdutivo_Ajuste::CarregarInformacoes(int64_t Codigo)
{
    LocalizarAjuste(Codigo);
    FCodigoExibido = Codigo;
    CardCiclo->Preencher(FDMCadastro->CDSCadastro);

    TClientDataSet& A = FDMCadastro->CDSAjustesMaq;
    auto campo = [&A](const char* nome) { return A.FieldByName(QString::fromLatin1(nome)); };
    auto codDesc = [&campo](const char* cod, const char* desc) { return TFuncoesUI::Formatar(*campo(cod), *campo(desc)); };
    const QString titulo = QStringLiteral("Ajuste de Máquina ") + QString::number(Codigo);
    LblTituloInformacoes->SetText(titulo);
    LblCardTitulo->SetText(titulo);
    LblCardMotivo->SetText(campo("DESCRICAO_MOTIVO")->AsString());
    LblCardInicio->SetText(CicloTela::Hora(campo("HORAINICIO_APONT")->AsDateTime()));
    LblCardFim->SetText(CicloTela::Hora(campo("HORAFIM_APONT")->AsDateTime()));
    LblCardTotal->SetText(CicloTela::Hora(campo("TEMPOTOTAL_APONT")->AsDateTime()));
    LblCardItem->SetText(codDesc("ITEM_APONT", "DESCRICAO_ITEM"));
    LblCardVariacao->SetText(codDesc("VARIACAO_APONT", "DESCRICAO_VARIACAO"));
    LblCardCor->SetText(codDesc("COR_APONT", "DESCRICAO_COR"));
    LblCarAcabamento->SetText(codDesc("ACABAMENTO_APONT", "DESCRICAO_ACABAMENTO"));
    const bool alternativo = campo("FLUXO_APONT")->AsInteger() != 0;
    LblCardFluxoNormal->SetText(alternativo ? QStringLiteral("NÃO") : QStringLiteral("SIM"));
    LblCardFluxoNormal->SetColor(alternativo ? CorNao : CorSim);
    LblCardSetorNormal->SetVisible(alternativo);
    LblCardSetorNormal->SetText(alternativo ? codDesc("SETOR_NORMAL_APONT", "DESCRICAO_SETOR_NORMAL") : Indefinido);
}

void TFCicloProdutivo_Ajuste::LbxListaAjusteItemClick(int Indice)
{
    Evento([&] {
        if (Indice < 0 || Indice >= LbxListaAjuste->Count())
            return;
        TAguarde aguarde(Principal(), QStringLiteral("Carregando apontamento"), Aguarde);
        CarregarInformacoes(LbxListaAjuste->Item(Indice).Tag);
        MostrarPagina(TbiInformacoesAjuste, true);
    });
}

void TFCicloProdutivo_Ajuste::LblBtnMaisDetalhesCicloClick()
{
    CardCiclo->AlternarDetalhes();
}

// ---------------------------------------------------------------------------------------------
// Adding: by the cycle's state

void TFCicloProdutivo_Ajuste::ImgBtnAddItemListaAjusteClick()
{
    Evento([this] {
        TAguarde aguarde(Principal(), QString(), Aguarde);
        switch (FDMCadastro->EstadoDoCiclo()) {
        case TDM::ecFinalizado:
            aguarde.Atualizar(QStringLiteral("Carregando cadastro"), Aguarde);
            Passo(QStringLiteral("Erro na tentativa de abrir o ajuste de máquina"), [this] {
                PrepararCadastro(0);
                MostrarPagina(TbiCadastroAjuste, true);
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
                MostrarPagina(TbiIniciarAjuste, true);
            });
            break;
        }
    });
}

void TFCicloProdutivo_Ajuste::FinalizarAbertoECarregarInicio(bool Ajuste, TAguarde& Aguarde_)
{
    const QString confirmacao =
        Ajuste ? QStringLiteral("Para iniciar um novo ajuste de máquina, o ajuste atual será finalizado. "
                                "Deseja continuar?")
               : QStringLiteral("Para iniciar um novo ajuste de máquina, a interrupção atual será finalizada. "
                                "Deseja continuar?");
    TCaixasDeDialogo::Confirma(confirmacao, [&](int resposta) {
        if (resposta != mrYes)
            return;
        if (Ajuste) {
            Aguarde_.Atualizar(QStringLiteral("Finalizando ajuste"), Aguarde);
            Passo(QStringLiteral("Erro na tentativa de finalizar o ajuste de máquina atual"),
                  [this] { FDMCadastro->FinalizarAjusteDeMaquina(); });
        } else {
            Aguarde_.Atualizar(QStringLiteral("Finalizando interrupção"), Aguarde);
            Passo(QStringLiteral("Erro na tentativa de finalizar a interrupção atual"),
                  [this] { FDMCadastro->FinalizarInterrupcao(); });
        }
        Aguarde_.Atualizar(QStringLiteral("Carregando formulário"), Aguarde);
        Passo(ErroAbrirFormulario, [this] {
            PrepararInicio();
            MostrarPagina(TbiIniciarAjuste, true);
        });
    });
}

// ---------------------------------------------------------------------------------------------
// Start page

void TFCicloProdutivo_Ajuste::PrepararInicio()
{
    EsquecerMotivo();
    EdtMotivoIniciarAjuste->SetText(Indefinido);
    EdtMotivoIniciarAjuste->SetPrompt(QString());
    ItemIniciarAjuste->Preencher(TItemDoAjuste());
}

void TFCicloProdutivo_Ajuste::BarraNavIniciarAjustesbtnAvancarClick()
{
    Evento([this] {
        if (CodigoPendente())
            return;
        {
            TAguarde aguarde(Principal());
            // Nothing is required: an adjustment may start before its reason or item is known.
            TAjusteDeMaquina ajuste;
            const QString motivo = TCampoCodigo::Texto(EdtMotivoIniciarAjuste);
            ajuste.Motivo()->SetCodigo(int32_t(TFuncoesUI::ExtrairCod(motivo)));
            ajuste.Motivo()->SetDescricao(TFuncoesUI::ExtrairDesc(motivo));
            const TItemDoAjuste item = ItemIniciarAjuste->Escolha();
            ajuste.Item()->SetCodigo(item.Codigo);
            ajuste.Item()->SetDescricao(item.Descricao);
            ajuste.Item()->Variacao()->SetCodigo(item.CodigoVariacao);
            ajuste.Item()->Variacao()->SetDescricao(item.DescricaoVariacao);
            ajuste.Item()->Cor()->SetCodigo(item.CodigoCor);
            ajuste.Item()->Cor()->SetDescricao(item.DescricaoCor);
            ajuste.Item()->Acabamento()->SetCodigo(item.Codigoacabamento);
            ajuste.Item()->Acabamento()->SetDescricao(item.DescricaoAcabamento);
            ajuste.SetorDeFluxoNormal()->SetCodigo(item.CodigoSetorNormal);
            ajuste.SetorDeFluxoNormal()->SetDescricao(item.DescricaoSetorNormal);
            Passo(QStringLiteral("Erro na tentativa de iniciar um ajuste de máquina"), [&] {
                FDMCadastro->IniciarAjusteDeMaquina(ajuste.Item(), ajuste.Motivo(), ajuste.SetorDeFluxoNormal());
            });
        }
        Principal().FecharForm(this, true);
    });
}

void TFCicloProdutivo_Ajuste::BarraNavIniciarAjustesbtnVoltarClick()
{
    Evento([this] { Principal().FecharForm(this, true); });
}

// ---------------------------------------------------------------------------------------------
// The item

void TFCicloProdutivo_Ajuste::PreencherItem(TCaixaItemAjuste& Caixa, const TItemDoAjuste& Item)
{
    Caixa.Preencher(Item);
}

void TFCicloProdutivo_Ajuste::EscolherItem(TCaixaItemAjuste& Caixa)
{
    TAguarde aguarde(Principal(), QStringLiteral("Carregando Itens"), Aguarde);
    auto* seletor = Principal().MostrarForm<TFCons_ItemApontamento>(FConsItemApontamento, this, false);
    seletor->SetTitulo(QStringLiteral("Consulta de Itens"));
    seletor->SetInstrucao(QStringLiteral("Informe um item para o ajuste de máquina"));
    QPointer<TCaixaItemAjuste> caixa(&Caixa);
    seletor->OnResultado = [this, caixa](const QList<TItemApontamento*>& Itens, TTipoDeConsulta) {
        if (caixa && !Itens.isEmpty())
            PreencherItem(*caixa, DoSeletor(*Itens.first()));
    };
    const TClientDataSet& C = FDMCadastro->CDSCadastro;
    auto inteiro = [&C](const char* nome) { return C.FieldByName(QString::fromLatin1(nome))->AsInteger(); };
    const TItemApontamento atual = ParaOSeletor(Caixa.Escolha());
    try {
        seletor->Carregar(inteiro("SETOR_CICLOPCP"), inteiro("ORDEMPRODUCAO_CICLOPCP"),
                          inteiro("LOTEPRODUCAO_CICLOPCP"), &atual, TTipoDeConsulta::conUnicoItem);
    } catch (...) {
        // A picker that could not load its lists is no use to the operator: back to this page.
        Principal().FecharForm(seletor, false);
        throw;
    }
}

void TFCicloProdutivo_Ajuste::InputItemIniciarAjusteEditClick()
{
    Evento([this] { EscolherItem(*ItemIniciarAjuste); });
}

void TFCicloProdutivo_Ajuste::InputItemCadastroAjusteEditClick()
{
    Evento([this] { EscolherItem(*ItemCadastroAjuste); });
}

// ---------------------------------------------------------------------------------------------
// Edit page

void TFCicloProdutivo_Ajuste::PrepararCadastro(int64_t Codigo)
{
    EsquecerMotivo();
    EdtMotivoCadastroAjuste->SetPrompt(QString());
    if (Codigo != 0) {
        FEstadoCadastro = eciEdicaoCadastro;
        LocalizarAjuste(Codigo);
        FCodigoEmEdicao = Codigo;
        TClientDataSet& A = FDMCadastro->CDSAjustesMaq;
        auto campo = [&A](const char* nome) { return A.FieldByName(QString::fromLatin1(nome)); };
        EdtMotivoCadastroAjuste->SetText(
            TUtilUI::FormatarCodDesc(campo("MOTIVO_FALHA_APTDET")->AsLargeInt(), campo("DESCRICAO_MOTIVO")->AsString()));
        TItemDoAjuste item;
        item.Codigo = campo("ITEM_APONT")->AsInteger();
        item.Descricao = campo("DESCRICAO_ITEM")->AsString();
        item.CodigoVariacao = campo("VARIACAO_APONT")->AsInteger();
        item.DescricaoVariacao = campo("DESCRICAO_VARIACAO")->AsString();
        item.CodigoCor = campo("COR_APONT")->AsInteger();
        item.DescricaoCor = campo("DESCRICAO_COR")->AsString();
        item.Codigoacabamento = campo("ACABAMENTO_APONT")->AsInteger();
        item.DescricaoAcabamento = campo("DESCRICAO_ACABAMENTO")->AsString();
        if (campo("FLUXO_APONT")->AsInteger() == 1) {
            item.CodigoSetorNormal = campo("SETOR_NORMAL_APONT")->AsInteger();
            item.DescricaoSetorNormal = campo("DESCRICAO_SETOR_NORMAL")->AsString();
        }
        ItemCadastroAjuste->Preencher(item);
        TmeInicioCadastroAjuste->SetDate(TimeOf(campo("HORAINICIO_APONT")->AsDateTime()));
        if (campo("HORAFIM_APONT")->IsNull()) {
            TmeFimCadastroAjuste->SetEnabled(false);
            TmeFimCadastroAjuste->SetDate(0);
        } else {
            TmeFimCadastroAjuste->SetEnabled(true);
            TmeFimCadastroAjuste->SetDate(TimeOf(campo("HORAFIM_APONT")->AsDateTime()));
        }
    } else {
        FEstadoCadastro = eciNovoCadastro;
        FCodigoEmEdicao = 0;
        EdtMotivoCadastroAjuste->SetText(Indefinido);
        ItemCadastroAjuste->Preencher(TItemDoAjuste());
        TmeInicioCadastroAjuste->SetDate(0);
        TmeFimCadastroAjuste->SetDate(0);
    }
}

QString TFCicloProdutivo_Ajuste::ValidarCadastro()
{
    const TDateTime inicio = TmeInicioCadastroAjuste->Date();
    const TDateTime fim = TmeFimCadastroAjuste->Date();
    if (FDMCadastro->VerificarTempoForaDoCiclo(inicio, fim))
        return QStringLiteral("O tempo do ajuste de máquina está fora do limites de tempo do ciclo");
    const int64_t ignorar = FEstadoCadastro == eciEdicaoCadastro ? FCodigoEmEdicao : 0;
    if (FDMCadastro->VerificarConflitoEmTempoDeAjusteDeMaquina(ignorar, inicio, fim))
        return QStringLiteral("O periodo compreendido entre o início e fim desse ajuste de máquina, está em conflito "
                              "com o periodo de outro ajuste de máquina ou interrupção");
    return QString();
}

void TFCicloProdutivo_Ajuste::LerCadastro(TAjusteDeMaquina& Ajuste)
{
    Ajuste.SetCodigo(FEstadoCadastro == eciEdicaoCadastro ? int32_t(FCodigoEmEdicao) : 0);
    const QString motivo = TCampoCodigo::Texto(EdtMotivoCadastroAjuste);
    Ajuste.Motivo()->SetCodigo(int32_t(TFuncoesUI::ExtrairCod(motivo)));
    Ajuste.Motivo()->SetDescricao(TFuncoesUI::ExtrairDesc(motivo));
    const TItemDoAjuste item = ItemCadastroAjuste->Escolha();
    Ajuste.Item()->SetCodigo(item.Codigo);
    Ajuste.Item()->SetDescricao(item.Descricao);
    Ajuste.Item()->Variacao()->SetCodigo(item.CodigoVariacao);
    Ajuste.Item()->Variacao()->SetDescricao(item.DescricaoVariacao);
    Ajuste.Item()->Cor()->SetCodigo(item.CodigoCor);
    Ajuste.Item()->Cor()->SetDescricao(item.DescricaoCor);
    Ajuste.Item()->Acabamento()->SetCodigo(item.Codigoacabamento);
    Ajuste.Item()->Acabamento()->SetDescricao(item.DescricaoAcabamento);
    Ajuste.SetorDeFluxoNormal()->SetCodigo(item.CodigoSetorNormal);
    Ajuste.SetorDeFluxoNormal()->SetDescricao(item.DescricaoSetorNormal);
    Ajuste.SetInicio(TmeInicioCadastroAjuste->Date());
    // An open adjustment keeps no end time.
    Ajuste.SetFim(TmeFimCadastroAjuste->Enabled() ? TDateTime(TmeFimCadastroAjuste->Date()) : TDateTime(-1));
}

void TFCicloProdutivo_Ajuste::BarraNavCadastroAjustesbtnAvancarClick()
{
    Evento([this] {
        const QString recusa = ValidarCadastro();
        if (!recusa.isEmpty()) {
            TCaixasDeDialogo::Aviso(recusa);
            return;
        }
        bool gravou = false;
        TCaixasDeDialogo::Confirma(QStringLiteral("Deseja gravar ajuste de máquina?"), [&](int resposta) {
            if (resposta != mrYes)
                return;
            TAguarde aguarde(Principal());
            TAjusteDeMaquina ajuste;
            LerCadastro(ajuste);
            Passo(QStringLiteral("Erro na tentativa de gravar o ajuste de máquina"), [&] {
                if (ajuste.Codigo() != 0)
                    LocalizarAjuste(FCodigoEmEdicao);
                FDMCadastro->GravarAjusteDeMaquina(&ajuste);
            });
            gravou = true;
        });
        if (gravou)
            Principal().FecharForm(this, true);
    });
}

void TFCicloProdutivo_Ajuste::BarraNavegacaoCadastrosbtnVoltarClick()
{
    Evento([this] {
        MostrarPagina(FEstadoCadastro == eciEdicaoCadastro ? TbiInformacoesAjuste : TbiListaAjuste, true);
    });
}

// ---------------------------------------------------------------------------------------------
// Details: edit and delete

void TFCicloProdutivo_Ajuste::ImgBtnEditarClick()
{
    Evento([this] {
        TAguarde aguarde(Principal(), QStringLiteral("Preparando edição"), Aguarde);
        PrepararCadastro(FCodigoExibido);
        MostrarPagina(TbiCadastroAjuste, true);
    });
}

void TFCicloProdutivo_Ajuste::ImgBtnApagarClick()
{
    Evento([this] {
        TCaixasDeDialogo::Confirma(QStringLiteral("Tem certeza que deseja apagar o ajuste de máquina?"),
                                   [this](int resposta) {
                                       if (resposta != mrYes)
                                           return;
                                       TAguarde aguarde(Principal());
                                       Passo(QStringLiteral("Houve um problema na tentativa de deletar o ajuste de máquina"),
                                             [this] {
                                                 LocalizarAjuste(FCodigoExibido);
                                                 FDMCadastro->ExcluirAjusteDeMaquinaSelecionado();
                                             });
                                       aguarde.Atualizar(QStringLiteral("Carregando lista"), Aguarde);
                                       try {
                                           CarregarLista();
                                           MostrarPagina(TbiListaAjuste, true);
                                       } catch (const std::exception& e) {
                                           Principal().FecharForm(this, true);
                                           TCaixasDeDialogo::Erro(
                                               QStringLiteral("Erro na tentativa de mostrar a lista de ajustes de máquina"),
                                               ExceptionMessage(e));
                                       }
                                   });
    });
}

// ---------------------------------------------------------------------------------------------
// Navigation

void TFCicloProdutivo_Ajuste::BarraNavListaAjustessbtnVoltarClick()
{
    Evento([this] { Principal().FecharForm(this, true); });
}

void TFCicloProdutivo_Ajuste::BarraNavInformacoessbtnVoltarClick()
{
    Evento([this] { MostrarPagina(TbiListaAjuste, true); });
}

void TFCicloProdutivo_Ajuste::HardwareBackButtonTap()
{
    switch (TabControl->TabIndex()) {
    case TbiListaAjuste:
        BarraNavListaAjustessbtnVoltarClick();
        break;
    case TbiInformacoesAjuste:
        BarraNavInformacoessbtnVoltarClick();
        break;
    case TbiIniciarAjuste:
        BarraNavIniciarAjustesbtnVoltarClick();
        break;
    default:
        BarraNavegacaoCadastrosbtnVoltarClick();
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// The reason fields

TCampoCodigo* TFCicloProdutivo_Ajuste::CampoDe(TEditModel* Edit) const
{
    if (Edit == EdtMotivoIniciarAjuste)
        return CampoMotivoIniciar;
    if (Edit == EdtMotivoCadastroAjuste)
        return CampoMotivoCadastro;
    return nullptr;
}

bool TFCicloProdutivo_Ajuste::CodigoPendente() const
{
    return CampoMotivoIniciar->CodigoPendente() || CampoMotivoCadastro->CodigoPendente();
}

void TFCicloProdutivo_Ajuste::EsquecerMotivo()
{
    CampoMotivoIniciar->Esquecer();
    CampoMotivoCadastro->Esquecer();
}

TEditModel* TFCicloProdutivo_Ajuste::CampoMotivoVisivel() const
{
    return TabControl->TabIndex() == TbiIniciarAjuste ? EdtMotivoIniciarAjuste : EdtMotivoCadastroAjuste;
}

void TFCicloProdutivo_Ajuste::EventoGenericoEditEnter(TEditModel* Sender)
{
    Evento([&] {
        if (TCampoCodigo* campo = CampoDe(Sender)) {
            EsquecerMotivo(); // one field is typed in at a time
            campo->Entrar();
        }
    });
}

bool TFCicloProdutivo_Ajuste::EventoGenericoEditExit(TEditModel* Sender)
{
    bool aceito = true;
    Evento([&] {
        if (TCampoCodigo* campo = CampoDe(Sender))
            aceito = campo->Sair();
    });
    return aceito;
}

void TFCicloProdutivo_Ajuste::BuscarMotivo(int64_t Codigo)
{
    if (Codigo == 0) {
        PreencherMotivo(0, QStringLiteral("INDEFINIDO"));
        return;
    }
    ConsultaMotivo->Executar(Codigo, [this, Codigo](const CicloTela::TMotivoEncontrado* motivo) {
        if (motivo)
            PreencherMotivo(motivo->Codigo, motivo->Descricao);
        else
            CallbackConsultaMotivoErro(Codigo);
    });
}

void TFCicloProdutivo_Ajuste::CallbackConsultaMotivoErro(int64_t Codigo)
{
    TEditModel* campo = CampoMotivoVisivel();
    campo->SetText(campo->Prompt());
    EsquecerMotivo();
    TCaixasDeDialogo::Aviso(QStringLiteral("Não foi encontrado um motivo com o código ") + QString::number(Codigo),
                            [campo](int) { campo->SetFocus(); });
}

void TFCicloProdutivo_Ajuste::PreencherMotivo(int64_t Codigo, const QString& Descricao)
{
    CampoMotivoVisivel()->SetText(TUtilUI::FormatarCodDesc(Codigo, Descricao));
    EsquecerMotivo();
}

void TFCicloProdutivo_Ajuste::AbrirConsultaMotivo()
{
    ConsultaMotivo->Abrir(
        [this](const CicloTela::TMotivoEncontrado& motivo) { PreencherMotivo(motivo.Codigo, motivo.Descricao); });
}

void TFCicloProdutivo_Ajuste::BtnEditMotivoIniciarAjusteClick()
{
    Evento([this] {
        if (!CodigoPendente())
            AbrirConsultaMotivo();
    });
}

void TFCicloProdutivo_Ajuste::BtnHistoricoClick()
{
    Evento([this] {
        TFHistorico::Abrir(*this, FDMCadastro->CDSCadastro.FieldByName(QStringLiteral("CODIGO_CICLOPCP"))->Value().ToInt(),
                           static_cast<int32_t>(FCodigoExibido));
    });
}
