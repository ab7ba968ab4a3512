/*
 * Holds the filter screen for the production-cycle query. Four check boxes each show or hide one
 * criterion (work post, sector, execution date, sequence), and a "no filter" hint shows when none
 * is checked. The post and sector boxes are wrapped in TCampoCodigo fields. Their fetch goes
 * through Carregar, which checks the code against the single-sector or single-post configuration
 * and writes the code with its description into the box. On show, the server connection is checked
 * and Mostrar restores check states and codes from the INI section; the search button checks the
 * sequence, builds TFiltrosConsultaCiclos from the checked criteria, saves the settings and opens
 * the cycle query screen with them.
 */
#include "UFFiltrosCicloProdutivo.h"

#include "ClassArquivoINI.h"
#include "ClassCaixasDeDialogos.h"
#include "ClassConsultaPCP_PostoDeTrabalho.h"
#include "ClassConsulta_Setor.h"
#include "ClassSecaoAtual.h"
#include "ClassUtil_UI.h"
#include "ClientDataSet.h"
#include "DateTime.h"
#include "Exceptions.h"
#include "Field.h"
#include "UDMConexao.h"
#include "UFConsultaCiclosProdutivos.h"
#include "UPaiPrincipal.h"

#include <QColor>

#include <limits>

namespace {

// Text of a box holding no code, also set as its prompt, so restoring a box to its prompt brings
// it back to this.
const QString Indefinido = QStringLiteral("[0] INDEFINIDO");

// Gives the "#AARRGGBB" form the label models take, e.g. 0xFFFF0000 gives "#ffff0000".
QString Cor(QRgb c)
{
    return QColor::fromRgba(c).name(QColor::HexArgb);
}

TConfigApontamento& Config()
{
    // With no current section a default-constructed config is returned; it is static so the
    // reference handed out stays valid.
    static TConfigApontamento vazia;
    TSecaoAtual* secao = SecaoAtual();
    return secao ? *secao->ConfigSistema()->ConfigApontamento() : vazia;
}

// A whole number, blanks around it allowed (the sequence box).
bool Inteiro(const QString& texto, int* valor = nullptr)
{
    bool ok = false;
    // Surrounding blanks are trimmed, so " 12 " gives 12, while "" or "1a" fail.
    const int v = texto.trimmed().toInt(&ok);
    if (ok && valor)
        *valor = v;
    return ok;
}

// The code a box shows, 0 when it shows none.
int CodigoDe(const TEditModel* Edit)
{
    try {
        // Text from which no code can be extracted counts as 0, so saving the settings does not
        // fail on it.
        return static_cast<int>(TUtilUI::ExtrairCod(Edit->Text()));
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace

TFFiltrosCicloProdutivo::TFFiltrosCicloProdutivo(TServicos& Servicos)
    : TFPai(Servicos),
      ChkPostoDeTrabalho(new TCheckBoxModel(QStringLiteral("ChkPostoDeTrabalho"), this)),
      ChkSetor(new TCheckBoxModel(QStringLiteral("ChkSetor"), this)),
      ChkData(new TCheckBoxModel(QStringLiteral("ChkData"), this)),
      ChkSequencial(new TCheckBoxModel(QStringLiteral("ChkSequencial"), this)),
      LayPostoDeTrabalho(new TControlModel(QStringLiteral("LayPostoDeTrabalho"), this)),
      LaySetor(new TControlModel(QStringLiteral("LaySetor"), this)),
      LayData(new TControlModel(QStringLiteral("LayData"), this)),
      LaySequencial(new TControlModel(QStringLiteral("LaySequencial"), this)),
      LaySemFiltro(new TControlModel(QStringLiteral("LaySemFiltro"), this)),
      LblPostoDeTrabalho(new TLabelModel(QStringLiteral("LblPostoDeTrabalho"), this)),
      LblSetor(new TLabelModel(QStringLiteral("LblSetor"), this)),
      EdtPostoDeTrabalho(new TEditModel(QStringLiteral("EdtPostoDeTrabalho"), this)),
      EdtSetor(new TEditModel(QStringLiteral("EdtSetor"), this)),
      BtnEditPostoDeTrabalho(new TButtonModel(QStringLiteral("BtnEditPostoDeTrabalho"), this)),
      BtnEditSetor(new TButtonModel(QStringLiteral("BtnEditSetor"), this)),
      DteData(new TDateEditModel(QStringLiteral("DteData"), this)),
      EdtSequencial(new TEditModel(QStringLiteral("EdtSequencial"), this)),
      LblMsgErroSequencial(new TLabelModel(QStringLiteral("LblMsgErroSequencial"), this)),
      ConsultaSetor(std::make_shared<TClassConsulta_Setor>()),
      ConsultaPostoDeTrabalho(std::make_shared<TClassConsultaPCP_PostoDeTrabalho>())
{
    ChkPostoDeTrabalho->SetText(QStringLiteral("Posto de trabalho"));
    ChkSetor->SetText(QStringLiteral("Setor"));
    ChkData->SetText(QStringLiteral("Data de execução"));
    ChkSequencial->SetText(QStringLiteral("Sequencial"));
    LblPostoDeTrabalho->SetText(QStringLiteral("Posto de trabalho"));
    LblSetor->SetText(QStringLiteral("Setor"));
    for (TLabelModel* l : {LblPostoDeTrabalho, LblSetor})
        l->SetColor(Cor(CorLabelInativo));
    for (TEditModel* e : {EdtPostoDeTrabalho, EdtSetor}) {
        // Text and prompt start equal, so restoring a refused entry shows the undefined text.
        e->SetText(Indefinido);
        e->SetPrompt(Indefinido);
        e->SetNumeric(true);
    }
    EdtSequencial->SetNumeric(true);
    // Starts at 1 so Filtros finds a valid integer even when the sequence criterion is unchecked.
    EdtSequencial->SetText(QStringLiteral("1"));
    LblMsgErroSequencial->SetText(QStringLiteral("*Valor inválido"));
    LblMsgErroSequencial->SetColor(Cor(0xFFFF0000));
    LblMsgErroSequencial->SetVisible(false);
    // The sector search uses the alternative query built for appointment sectors.
    ConsultaSetor->UtilizarMetodoMontarConsultaAlternativo(&TClassConsulta_Setor::ConsultaAlt_SetoresParaApontamento);
    // Builds the TCampoCodigo that ties a label, box and search button to one criterion and routes
    // its enter, exit, confirm and search events back to this screen.
    auto campo = [this](TLabelModel* rotulo, TEditModel* edit, TButtonModel* botao, TCampo qual,
                        void (TFFiltrosCicloProdutivo::*pesquisar)()) {
        auto* c = new TCampoCodigo(rotulo, edit, botao, this);
        c->MensagemApenasNumeros = QStringLiteral("O código deve possuir apenas números");
        // Refusals and the fetch's own errors are shown alike by EdtExit.
        c->Recusar = [](const QString& mensagem) { throw EDozEvuridException(mensagem); };
        c->Buscar = [this, c, qual](int64_t codigo) {
            // Carregar takes an int, so a larger code such as 3000000000 is refused with the
            // numbers-only message.
            if (codigo > std::numeric_limits<int>::max())
                throw EDozEvuridException(c->MensagemApenasNumeros);
            Carregar(qual, static_cast<int>(codigo));
        };
        c->AoEntrar = [this, edit] { EdtEnter(edit); };
        c->AoSair = [this, edit] { EdtExit(edit); };
        // Return in the box moves the focus on through EdtKeyDown.
        c->AoConfirmar = [this, edit] { return EdtKeyDown(edit, Qt::Key_Return); };
        c->AoPesquisar = [this, pesquisar] { (this->*pesquisar)(); };
        return c;
    };
    CampoPostoDeTrabalho = campo(LblPostoDeTrabalho, EdtPostoDeTrabalho, BtnEditPostoDeTrabalho, cpPostoDeTrabalho,
                                 &TFFiltrosCicloProdutivo::BtnEditPostoDeTrabalhoClick);
    // Each field gets its query object and the start of a condition on its code column.
    CampoPostoDeTrabalho->DefinirConsulta(Servicos, ConsultaPostoDeTrabalho, {}, QStringLiteral("CODIGO_POSTOTRAB = "));
    CampoSetor = campo(LblSetor, EdtSetor, BtnEditSetor, cpSetor, &TFFiltrosCicloProdutivo::BtnEditSetorClick);
    CampoSetor->DefinirConsulta(Servicos, ConsultaSetor, {}, QStringLiteral("CODIGO_SETOR ="));

    for (TCheckBoxModel* c : {ChkPostoDeTrabalho, ChkSetor, ChkData, ChkSequencial})
        connect(c, &TCheckBoxModel::checkedChanged, this, [this] { AtualizarLayouts(); });
    connect(EdtSequencial, &TControlModel::textChanged, this, [this] { AtualizarMsgSequencial(); });
    // All checks start unchecked here, so only the no-filter hint is shown until Mostrar reads the
    // saved states.
    AtualizarLayouts();
}

TFFiltrosCicloProdutivo::~TFFiltrosCicloProdutivo() = default;

void TFFiltrosCicloProdutivo::AtualizarLayouts()
{
    LayPostoDeTrabalho->SetVisible(ChkPostoDeTrabalho->IsChecked());
    LaySetor->SetVisible(ChkSetor->IsChecked());
    LayData->SetVisible(ChkData->IsChecked());
    LaySequencial->SetVisible(ChkSequencial->IsChecked());
    // The hint shows only when all four criteria are unchecked.
    LaySemFiltro->SetVisible(!ChkPostoDeTrabalho->IsChecked() && !ChkSetor->IsChecked() && !ChkData->IsChecked() &&
                             !ChkSequencial->IsChecked());
}

void TFFiltrosCicloProdutivo::AtualizarMsgSequencial()
{
    const QString& texto = EdtSequencial->Text();
    // An empty box hides the error; it is refused only when searching. "abc" shows it.
    LblMsgErroSequencial->SetVisible(!texto.isEmpty() && !Inteiro(texto));
}

void TFFiltrosCicloProdutivo::FormShow()
{
    TFPai::FormShow();
    // Runs the check through Evento: EAbort passes up untouched, and any other failure closes the
    // screen and shows the error text.
    Evento([this] {
        try {
            Servicos().DMConexao().VericiarConexaoEReconectar();
        } catch (const EAbort&) {
            throw;
        } catch (const std::exception& e) {
            Principal().FecharForm(this, false);
            TCaixasDeDialogo::Erro(QStringLiteral("O aplicativo não está conseguindo se comunicar com o servidor"),
                                   ExceptionMessage(e));
        }
        Mostrar();
    });
}

void TFFiltrosCicloProdutivo::Mostrar()
{
    // Both fields forget any edit in progress before their boxes are rewritten below.
    CampoPostoDeTrabalho->Esquecer();
    CampoSetor->Esquecer();
    for (TLabelModel* l : {LblPostoDeTrabalho, LblSetor})
        l->SetColor(Cor(CorLabelInativo));

    // One criterion with a code box: its configured single code and the INI keys of its check and
    // code.
    struct TCriterio
    {
        TCampo Campo;
        TCheckBoxModel* Chk;
        TButtonModel* Botao;
        bool Unico;
        int CodigoUnico;
        QString ChaveChk;
        QString ChaveCodigo;
    };
    const TConfigApontamento& config = Config();
    const TCriterio criterios[] = {
        {cpSetor, ChkSetor, BtnEditSetor, config.UtilizaSetorUnico(), config.CodigoSetorUnico(),
         QStringLiteral("ChkSetor.isChecked"), QStringLiteral("Setor")},
        {cpPostoDeTrabalho, ChkPostoDeTrabalho, BtnEditPostoDeTrabalho, config.UtilizaPostoUnico(),
         config.CodigoPostoUnico(), QStringLiteral("ChkPostoDeTrabalho.isChecked"), QStringLiteral("PostoDetrabalho")},
    };
    for (const TCriterio& c : criterios) {
        TEditModel* edit = Edit(c.Campo);
        // With a single sector or post configured, check, box and button are locked and the
        // criterion is forced on with the configured code.
        c.Chk->SetEnabled(!c.Unico);
        edit->SetEnabled(!c.Unico);
        c.Botao->SetEnabled(!c.Unico);
        edit->SetPrompt(Indefinido);
        if (c.Unico) {
            c.Chk->SetIsChecked(true);
            Carregar(c.Campo, c.CodigoUnico);
        } else {
            c.Chk->SetIsChecked(TArquivoINI::Ler_Boolean(Secao, c.ChaveChk, false));
            // The box is first set to undefined, so an unchecked criterion or a saved code of 0
            // shows no code; a saved code not found warns and falls back to the prompt.
            Carregar(c.Campo, 0);
            if (c.Chk->IsChecked())
                Carregar(c.Campo, TArquivoINI::Ler_Integer(Secao, c.ChaveCodigo, 0));
        }
    }
    ChkData->SetIsChecked(TArquivoINI::Ler_Boolean(Secao, QStringLiteral("ChkData.isChecked"), false));
    // Date and sequence are not saved: each show starts at today and at 1.
    DteData->SetDate(Date());
    ChkSequencial->SetIsChecked(TArquivoINI::Ler_Boolean(Secao, QStringLiteral("ChkSequencial.isChecked"), false));
    EdtSequencial->SetText(QStringLiteral("1"));
    AtualizarLayouts();
}

TEditModel* TFFiltrosCicloProdutivo::Edit(TCampo Campo) const
{
    // Any value other than cpSetor selects the post box.
    return Campo == cpSetor ? EdtSetor : EdtPostoDeTrabalho;
}

TCampoCodigo* TFFiltrosCicloProdutivo::CampoDe(TEditModel* Edit) const
{
    // Null for boxes that are not code fields; callers then do nothing.
    return Edit == EdtSetor ? CampoSetor : Edit == EdtPostoDeTrabalho ? CampoPostoDeTrabalho : nullptr;
}

void TFFiltrosCicloProdutivo::Restaurar(TEditModel* Edit)
{
    // Puts the prompt back and refocuses the box for a new entry.
    Edit->SetText(Edit->Prompt());
    Edit->SetFocus();
}

void TFFiltrosCicloProdutivo::Carregar(TCampo Campo, int Codigo)
{
    TEditModel* edit = Edit(Campo);
    // 0 means no code: the box shows the undefined text without a query.
    if (Codigo == 0) {
        edit->SetText(Indefinido);
        return;
    }
    const TConfigApontamento& config = Config();
    const bool setor = Campo == cpSetor;
    // With single sector 5 configured, asking for 7 throws a message naming 5; the post check
    // works the same way.
    if (setor && config.UtilizaSetorUnico() && Codigo != config.CodigoSetorUnico())
        throw EDozEvuridException(QStringLiteral("O sistema está configurado para permitir apenas o setor de código ") +
                                  QString::number(config.CodigoSetorUnico()));
    if (!setor && config.UtilizaPostoUnico() && Codigo != config.CodigoPostoUnico())
        throw EDozEvuridException(
            QStringLiteral("O sistema está configurado para permitir apenas o posto de trabalho de código ") +
            QString::number(config.CodigoPostoUnico()));

    bool achou = false;
    (setor ? CampoSetor : CampoPostoDeTrabalho)->Consultar(Codigo, [&](TClientDataSet& ds) {
        if (ds.IsEmpty())
            return;
        achou = true;
        const QString descricao =
            ds.FieldByName(setor ? QStringLiteral("DESCRICAO_SETOR") : QStringLiteral("DESCRICAO_POSTOTRAB"))->AsString();
        edit->SetText(TUtilUI::FormatarCodDesc(Codigo, descricao));
    });
    if (achou)
        return;
    const QString aviso = setor ? QStringLiteral("Não foi encontrado um setor ou processo com o código ")
                                : QStringLiteral("Não foi encontrado um posto de trabalho com o código ");
    // Answering the warning restores the box to its prompt.
    TCaixasDeDialogo::Aviso(aviso + QString::number(Codigo), [this, edit](int) { Restaurar(edit); });
}

void TFFiltrosCicloProdutivo::EdtEnter(TEditModel* Sender)
{
    TCampoCodigo* campo = CampoDe(Sender);
    if (!campo)
        return;
    // One box is typed in at a time.
    CampoPostoDeTrabalho->Esquecer();
    CampoSetor->Esquecer();
    campo->Entrar();
}

void TFFiltrosCicloProdutivo::EdtExit(TEditModel* Sender)
{
    TCampoCodigo* campo = CampoDe(Sender);
    // Only a box that is in edit state is validated when it loses focus.
    if (!campo || !campo->EmEdicao())
        return;
    // A failed exit shows the error and sets the box text back to its prompt.
    const bool aceito = Evento([campo] {
        try {
            campo->Sair();
        } catch (const EAbort&) {
            throw;
        } catch (const std::exception& e) {
            campo->Edit->SetText(campo->Edit->Prompt());
            TCaixasDeDialogo::Erro(ExceptionMessage(e));
        }
    });
    // The focus goes back once the error box is answered, or the box's button would keep it.
    if (!aceito)
        campo->Restaurar();
}

bool TFFiltrosCicloProdutivo::EdtKeyDown(TEditModel* Sender, int Key)
{
    // 13 is the raw Return code, taken alongside Qt's Return and Enter; any other key is left to
    // the box.
    if (Key != 13 && Key != Qt::Key_Return && Key != Qt::Key_Enter)
        return false;
    // Focus goes to the next checked and enabled criterion: from post, sector then date then
    // sequence; from sector, date then sequence. From post with sector unchecked and date checked,
    // the date box gets it; false when none qualifies.
    QList<std::pair<TCheckBoxModel*, TControlModel*>> seguintes;
    if (Sender == EdtPostoDeTrabalho)
        seguintes << std::pair<TCheckBoxModel*, TControlModel*>{ChkSetor, EdtSetor};
    else if (Sender != EdtSetor)
        return false;
    seguintes << std::pair<TCheckBoxModel*, TControlModel*>{ChkData, DteData}
              << std::pair<TCheckBoxModel*, TControlModel*>{ChkSequencial, EdtSequencial};
    for (const auto& [chk, controle] : seguintes) {
        if (chk->IsChecked() && controle->Enabled()) {
            controle->SetFocus();
            return true;
        }
    }
    return false;
}

void TFFiltrosCicloProdutivo::BtnEditPostoDeTrabalhoClick()
{
    Evento([this] {
        Servicos().Consultas().Abrir(*ConsultaPostoDeTrabalho, {}, QString(), [this](TClientDataSet& ds) {
            // The chosen row's code and description are written straight into the box text.
            EdtPostoDeTrabalho->SetText(TUtilUI::FormatarCodDesc(ds.FieldByName(QStringLiteral("CODIGO_POSTOTRAB"))->AsInteger(),
                                                                 ds.FieldByName(QStringLiteral("DESCRICAO_POSTOTRAB"))->AsString()));
        });
    });
}

void TFFiltrosCicloProdutivo::BtnEditSetorClick()
{
    Evento([this] {
        Servicos().Consultas().Abrir(*ConsultaSetor, {}, QString(), [this](TClientDataSet& ds) {
            EdtSetor->SetText(TUtilUI::FormatarCodDesc(ds.FieldByName(QStringLiteral("CODIGO_SETOR"))->AsInteger(),
                                                       ds.FieldByName(QStringLiteral("DESCRICAO_SETOR"))->AsString()));
        });
    });
}

TFiltrosConsultaCiclos TFFiltrosCicloProdutivo::Filtros() const
{
    TFiltrosConsultaCiclos f;
    int sequencia = 0;
    // The sequence is parsed even when unchecked, so bad text fails the whole build.
    if (!Inteiro(EdtSequencial->Text(), &sequencia))
        throw EDozEvuridException(QStringLiteral("Preencha o campo \"Sequencial\" corretamente"));
    if (ChkSetor->IsChecked()) {
        // Code and description are split back out of the box text.
        f.CodigoSetor = static_cast<int32_t>(TUtilUI::ExtrairCod(EdtSetor->Text()));
        f.DescricaoSetor = TUtilUI::ExtrairDesc(EdtSetor->Text());
    }
    if (ChkPostoDeTrabalho->IsChecked()) {
        f.CodigoPostoDeTrabalho = static_cast<int32_t>(TUtilUI::ExtrairCod(EdtPostoDeTrabalho->Text()));
        f.DescricaoPostoDeTrabalho = TUtilUI::ExtrairDesc(EdtPostoDeTrabalho->Text());
    }
    if (ChkData->IsChecked())
        f.DataExecucao = DateOf(DteData->Date());
    if (ChkSequencial->IsChecked())
        f.Sequencia = sequencia;
    return f;
}

void TFFiltrosCicloProdutivo::GravarConfiguracoes() const
{
    // One write of the file for the six keys: each write waits for the disk.
    const QStringList chaves{QStringLiteral("ChkSetor.isChecked"), QStringLiteral("ChkPostoDeTrabalho.isChecked"),
                             QStringLiteral("ChkData.isChecked"),  QStringLiteral("ChkSequencial.isChecked"),
                             QStringLiteral("Setor"),              QStringLiteral("PostoDetrabalho")};
    // One section per key; keys and values are matched by position, codes saved whatever the
    // checks.
    TArquivoINI::Gravar(QStringList(chaves.size(), Secao), chaves,
                        {Variant(ChkSetor->IsChecked()), Variant(ChkPostoDeTrabalho->IsChecked()),
                         Variant(ChkData->IsChecked()), Variant(ChkSequencial->IsChecked()),
                         Variant(CodigoDe(EdtSetor)), Variant(CodigoDe(EdtPostoDeTrabalho))});
}

void TFFiltrosCicloProdutivo::sbtnBuscarClick()
{
    Evento([this] {
        // An invalid sequence shows the error label and a warning and stops before anything is
        // saved or opened.
        if (!Inteiro(EdtSequencial->Text())) {
            LblMsgErroSequencial->SetVisible(true);
            TCaixasDeDialogo::Aviso(QStringLiteral("Preencha o campo \"Sequencial\" corretamente"));
            return;
        }
        const TFiltrosConsultaCiclos filtros = Filtros();
        // Settings are saved only once the filters were built without error.
        GravarConfiguracoes();
        // Opens the cycle query screen with the filters turned into its parameters.
        Principal().MostrarForm<TFConsultaCiclosProdutivos>(Principal().Referencia<TFConsultaCiclosProdutivos>(), this,
                                                            filtros.ComoParametros());
    });
}

void TFFiltrosCicloProdutivo::sbtnVoltarClick()
{
    // Runs the close through Evento like the other actions.
    Evento([this] { Principal().FecharForm(this, false); });
}

void TFFiltrosCicloProdutivo::HardwareBackButtonTap()
{
    // The criteria being typed stay: the screen is left by its own back button only.
}
