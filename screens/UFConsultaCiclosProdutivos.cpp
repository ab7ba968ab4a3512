/*
 * Lists the production cycles of the session's company that match a TFiltrosConsultaCiclos, newest
 * first and a page at a time, and shows one cycle's summary on a second tab. FormShow runs Buscar,
 * which passes the filter's conditions and a row limit through BuscarCiclos and fills
 * FCDSConsulta, the dataset behind LbxCiclos. The "load more" entry asks the server only for rows
 * older than the oldest one held, and those rows are appended. A tap on a cycle locates its row,
 * and PreencherResumo copies its fields to the labels and keeps its cycle and sector codes, which
 * "Abrir" and "Desempenho" then act on. The criteria travel between screens as a six-element
 * parameter array that is built and read in one fixed field order.
 */
#include "UFConsultaCiclosProdutivos.h"

#include "ClassCaixasDeDialogos.h"
#include "ClassConsultaPCP_CicloProdutivo.h"
#include "ClassSecaoAtual.h"
#include "ClassUtil_SQL.h"
#include "ClientDataSet.h"
#include "DateTime.h"
#include "Exceptions.h"
#include "Field.h"
#include "UDMPrincipal.h"
#include "UFCicloProdutivo.h"
#include "UFDesempenho.h"
#include "UHome.h"
#include "UPaiPrincipal.h"

#include <QDate>

namespace {

// Placeholder that Mostrar shows for an empty value in the summary.
const QString NaoInformado = QStringLiteral("[NÃO INFORMADO]");

QString N(int64_t v)
{
    return QString::number(v);
}

// A null field reads as an empty text here, as 0 in Inteiro and as date 0 in DataDe, so callers
// treat a missing value and an empty or zero one alike.
QString Texto(const TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FieldByName(QString::fromLatin1(campo));
    return f->IsNull() ? QString() : f->AsString();
}

int64_t Inteiro(const TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FieldByName(QString::fromLatin1(campo));
    return f->IsNull() ? 0 : f->AsLargeInt();
}

TDateTime DataDe(const TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FieldByName(QString::fromLatin1(campo));
    return f->IsNull() ? TDateTime(0) : f->AsDateTime();
}

// Date 0 is DataDe's "no date" value, so it prints as an empty text.
QString DataCurta(TDateTime d)
{
    return d == 0 ? QString() : DateToStr(d);
}

// An empty value shows the label's placeholder; any other value goes through Resumido, so a long
// description is cut to 30 characters.
void Mostrar(TLabelModel* Rotulo, const QString& Valor, const QString& Marcador)
{
    Rotulo->SetText(Valor.isEmpty() ? Marcador : TFConsultaCiclosProdutivos::Resumido(Valor));
}

} // namespace

// The order matters: DeParametros reads these same six positions, 0 to 5, back in this order.
TVariantArray TFiltrosConsultaCiclos::ComoParametros() const
{
    return {Variant(CodigoSetor), Variant(DescricaoSetor), Variant(CodigoPostoDeTrabalho),
            Variant(DescricaoPostoDeTrabalho), Variant(DataExecucao), Variant(Sequencia)};
}

TFiltrosConsultaCiclos TFiltrosConsultaCiclos::DeParametros(const TVariantArray& p)
{
    TFiltrosConsultaCiclos f;
    // A shorter array leaves every criterion at its "not used" default, so the list is unfiltered.
    if (p.size() < 6)
        return f;
    f.CodigoSetor = static_cast<int32_t>(p[0].ToInt64());
    f.DescricaoSetor = p[1].ToString();
    f.CodigoPostoDeTrabalho = static_cast<int32_t>(p[2].ToInt64());
    f.DescricaoPostoDeTrabalho = p[3].ToString();
    // A null or empty date becomes 0, the value Condicoes skips.
    f.DataExecucao = p[4].IsNullOrEmpty() ? TDateTime(0) : p[4].ToDateTime();
    f.Sequencia = static_cast<int32_t>(p[5].ToInt64());
    return f;
}

QString TFiltrosConsultaCiclos::Condicoes() const
{
    QString c;
    // Each criterion in use appends " and <column> = <value>"; -1 for the codes and 0 for the date
    // and sequence are the "not used" values the class starts with.
    if (CodigoSetor != -1)
        c += QStringLiteral(" and SETOR.CODIGO_SETOR = ") + N(CodigoSetor);
    if (CodigoPostoDeTrabalho != -1)
        c += QStringLiteral(" and PCP_POSTO_DE_TRABALHO.CODIGO_POSTOTRAB = ") + N(CodigoPostoDeTrabalho);
    if (DataExecucao != 0)
        c += QStringLiteral(" and PCP_CICLO_PRODUTIVO.DTEXECUCAO_CICLOPCP = ") + TUtilSQL::DataSQL(DataExecucao, 0, true);
    if (Sequencia != 0)
        c += QStringLiteral(" and PCP_CICLO_PRODUTIVO.SEQUENCIAL_CICLOPCP = ") + N(Sequencia);
    // mid(4) drops the leading " and" and the whole is parenthesised. For example, sector 5 and
    // sequence 3 give "( SETOR.CODIGO_SETOR = 5 and PCP_CICLO_PRODUTIVO.SEQUENCIAL_CICLOPCP = 3)".
    // With no criteria the result stays empty.
    if (!c.isEmpty())
        c = QLatin1Char('(') + c.mid(4) + QLatin1Char(')');
    return c;
}

TFConsultaCiclosProdutivos::TFConsultaCiclosProdutivos(TServicos& Servicos)
    : TFPai(Servicos),
      TabControl(new TTabControlModel(QStringLiteral("TabControl"),
                                      {QStringLiteral("TbiLista"), QStringLiteral("TbiItem")}, this)),
      LbxCiclos(new TDataSetListModel(QStringLiteral("LbxCiclos"), this)),
      LblTitulo(new TLabelModel(QStringLiteral("LblTitulo"), this)),
      LblCarregando(new TLabelModel(QStringLiteral("LblCarregando"), this)),
      LblMensagem(new TLabelModel(QStringLiteral("LblMensagem"), this)),
      lblInfoDataExecucao(new TLabelModel(QStringLiteral("lblInfoDataExecucao"), this)),
      lblInfoDataPrevista(new TLabelModel(QStringLiteral("lblInfoDataPrevista"), this)),
      lblInfoSequencia(new TLabelModel(QStringLiteral("lblInfoSequencia"), this)),
      lblInfoEquipe(new TLabelModel(QStringLiteral("lblInfoEquipe"), this)),
      lblInfoCodSetor(new TLabelModel(QStringLiteral("lblInfoCodSetor"), this)),
      lblInfoDescsetor(new TLabelModel(QStringLiteral("lblInfoDescsetor"), this)),
      lblInfoCodOP(new TLabelModel(QStringLiteral("lblInfoCodOP"), this)),
      lblInfoDescOP(new TLabelModel(QStringLiteral("lblInfoDescOP"), this)),
      lblInfoLote(new TLabelModel(QStringLiteral("lblInfoLote"), this)),
      lblInfoReferencia(new TLabelModel(QStringLiteral("lblInfoReferencia"), this)),
      lblInfoCodFormula(new TLabelModel(QStringLiteral("lblInfoCodFormula"), this)),
      lblInfoDescFormula(new TLabelModel(QStringLiteral("lblInfoDescFormula"), this)),
      ConsultaCiclos(std::make_unique<TClassConsultaPCP_CicloProdutivo>()),
      FCDSConsulta(std::make_unique<TClientDataSet>())
{
    // The loading and message labels start hidden; Buscar and MostrarMensagem switch them.
    LblTitulo->SetText(Titulo);
    LblCarregando->SetText(QStringLiteral("Carregando lista de ciclos..."));
    LblCarregando->SetVisible(false);
    LblMensagem->SetVisible(false);
    LbxCiclos->SetDataSet(FCDSConsulta.get());
    LbxCiclos->SetEstiloPadrao(QStringLiteral("ListboxItemStyle_Ciclo"));
    // The list's tag is the cycle code, which LbxCiclosItemClick receives and locates in
    // FCDSConsulta.
    LbxCiclos->SetCampoTag(QStringLiteral("CODIGO_CICLOPCP"));
    LbxCiclos->SetTextoVazio(QStringLiteral("Nenhum ciclo produtivo encontrado com os filtros  informados"));
    LbxCiclos->AoCriarItem = [](const TClientDataSet& r, TDataSetListModel::TItem& item) {
        item.SetElemento(QStringLiteral("ciclo"), N(Inteiro(r, "CODIGO_CICLOPCP")));
        item.Texto = QStringLiteral("Ciclo ") + N(Inteiro(r, "CODIGO_CICLOPCP"));
        // A cycle without an end time is still running: it shows INICIADO in red, otherwise
        // FINALIZADO in green.
        const bool iniciado = r.FieldByName(QStringLiteral("HORARIO_TERMINO_CICLOPCP"))->IsNull();
        item.SetElemento(QStringLiteral("status"), iniciado ? QStringLiteral("INICIADO") : QStringLiteral("FINALIZADO"));
        item.SetElemento(QStringLiteral("status.Color"), iniciado ? QStringLiteral("#FFFF0000") : QStringLiteral("#FF008000"));
        item.SetElemento(QStringLiteral("setor"), N(Inteiro(r, "CODIGO_SETOR")) + QStringLiteral(" - ") + Texto(r, "DESCRICAO_SETOR"));
        if (Inteiro(r, "TIPO_SETOR") == 1)
            item.SetElemento(QStringLiteral("txtSetor"), QStringLiteral("Processo"));
        const int64_t posto = Inteiro(r, "CODIGO_POSTOTRAB");
        // Workstation 0 means none, so its detail line is hidden instead of showing a 0 code with
        // an empty name.
        if (posto == 0)
            item.SetElemento(QStringLiteral("detail_postodetrabalho.visible"), QStringLiteral("false"));
        else
            item.SetElemento(QStringLiteral("postodetrabalho"), N(posto) + QStringLiteral(" - ") + Texto(r, "DESCRICAO_POSTOTRAB"));
        const int64_t pessoa = Inteiro(r, "CODIGO_PESSOA");
        // Person 0 shows as undefined rather than as a code followed by an empty name.
        item.SetElemento(QStringLiteral("responsavel"), pessoa == 0 ? QStringLiteral("0 - INDEFINIDO")
                                                                    : N(pessoa) + QStringLiteral(" - ") + Texto(r, "RAZAOSOCIAL_PESSOA"));
        item.SetElemento(QStringLiteral("op"), Texto(r, "AUTOINC_OP"));
        item.SetElemento(QStringLiteral("turno"), Texto(r, "TURNO_OP"));
        item.SetElemento(QStringLiteral("lote"), Texto(r, "CODIGO_LOTE"));
        item.SetElemento(QStringLiteral("referencia"), Texto(r, "REFERENCIA_LOTE"));
        item.SetElemento(QStringLiteral("sequencial"), Texto(r, "SEQUENCIAL_CICLOPCP"));
        const TDateTime execucao = DataDe(r, "DTEXECUCAO_CICLOPCP");
        item.SetElemento(QStringLiteral("data"), DataCurta(execucao));
        // A row without an execution date shows no weekday.
        item.SetElemento(QStringLiteral("dia"), execucao == 0 ? QString() : DiaDaSemana(execucao));
    };
}

TFConsultaCiclosProdutivos::~TFConsultaCiclosProdutivos()
{
    // The list refers to the dataset: let it go first.
    LbxCiclos->SetDataSet(nullptr);
}

QString TFConsultaCiclosProdutivos::DiaDaSemana(TDateTime Data)
{
    static const QStringList dias = {QStringLiteral("SEGUNDA-FEIRA"), QStringLiteral("TERÇA-FEIRA"),
                                     QStringLiteral("QUARTA-FEIRA"),  QStringLiteral("QUINTA-FEIRA"),
                                     QStringLiteral("SEXTA-FEIRA"),   QStringLiteral("SÁBADO"),
                                     QStringLiteral("DOMINGO")};
    // QDate::dayOfWeek gives 1 for Monday through 7 for Sunday, hence the - 1. An invalid date
    // gives 0, so the index is -1 and value() returns an empty text.
    return dias.value(ToQDate(Data).dayOfWeek() - 1);
}

QString TFConsultaCiclosProdutivos::Resumido(const QString& Texto)
{
    // For example, a 31-character text becomes its first 27 characters plus "...", 30 in all;
    // texts of 30 characters or fewer stay whole.
    return Texto.size() > 30 ? Texto.left(27) + QStringLiteral("...") : Texto;
}

int32_t TFConsultaCiclosProdutivos::Empresa() const
{
    // Returns 0 when there is no current session.
    return SecaoAtual() ? SecaoAtual()->Empresa()->Codigo() : 0;
}

void TFConsultaCiclosProdutivos::ProcessarParametros(const TVariantArray& Parametros)
{
    // Only stores the criteria; the query itself runs in Buscar.
    FFiltros = TFiltrosConsultaCiclos::DeParametros(Parametros);
}

void TFConsultaCiclosProdutivos::FormShow()
{
    TFPai::FormShow();
    Evento([this] { Buscar(); });
}

void TFConsultaCiclosProdutivos::MostrarMensagem(const QString& Texto)
{
    // Hides the loading text so that only the message shows.
    LblCarregando->SetVisible(false);
    LblMensagem->SetText(Texto);
    LblMensagem->SetVisible(true);
}

namespace {

// A page of cycles added to the ones already listed; the list only reads these rows, so no field
// is required of them.
void AcrescentarLinhas(TClientDataSet& Destino, TClientDataSet& Origem)
{
    // Each field of the list paired once with the page's field of the same name.
    std::vector<std::pair<TField*, TField*>> campos;
    // Fields are paired by name once, before the loop, so each copied row needs no further
    // lookups.
    for (TField* f : Destino.FieldList()) {
        f->SetRequired(false);
        campos.emplace_back(f, Origem.FieldByName(f->FieldName()));
    }
    // Controls are disabled so the list does not refresh for every appended row; Reabilitar's
    // destructor turns them back on even if Append or Post throws.
    Destino.DisableControls();
    struct Reabilitar
    {
        TClientDataSet& ds;
        ~Reabilitar() { ds.EnableControls(); }
    } reabilitar{Destino};
    for (Origem.First(); !Origem.Eof(); Origem.Next()) {
        Destino.Append();
        for (const auto& [destino, origem] : campos)
            destino->SetValue(origem->Value());
        Destino.Post();
    }
    // Merging the change log keeps the appended rows as plain data rather than as pending inserts.
    Destino.MergeChangeLog();
}

} // namespace

void TFConsultaCiclosProdutivos::BuscarCiclos(int Linhas, int64_t AntesDe)
{
    // The limit and the "older than" cycle are set on the query object before it runs; the
    // server's rows arrive in the callback.
    ConsultaCiclos->SetLimite(Linhas, AntesDe);
    Servicos().Consultas().Executar(*ConsultaCiclos, {Variant(Empresa())}, FFiltros.Condicoes(),
                                    [&](TClientDataSet& Resultado) {
                                        // A full answer, with as many rows as were asked for,
                                        // means older cycles may remain; fewer rows mean the list
                                        // has reached its end.
                                        FMaisNoServidor = Resultado.RecordCount() >= Linhas;
                                        // AntesDe 0 replaces the dataset's contents; any other
                                        // value appends, which keeps the rows already shown.
                                        if (AntesDe == 0)
                                            FCDSConsulta->SetData(Resultado.Data(false));
                                        else
                                            AcrescentarLinhas(*FCDSConsulta, Resultado);
                                    });
}

void TFConsultaCiclosProdutivos::Buscar()
{
    // Resets the screen to an empty list with the loading text before the server is asked.
    TabControl->SetActiveTab(TbiLista, false);
    LblTitulo->SetText(Titulo);
    LblMensagem->SetVisible(false);
    LblCarregando->SetVisible(true);
    LbxCiclos->Limpar();
    FMaisNoServidor = false;
    try {
        // The first page and the first cycle after it, which tells whether the list goes on; older
        // cycles are asked for when the operator wants them.
        BuscarCiclos(LbxCiclos->TamanhoPagina() + 1, 0);
        // Sorting by code descending keeps the newest cycles first and makes the last row the
        // oldest one, which "load more" relies on.
        FCDSConsulta->SetIndexFieldNames(QStringLiteral("CODIGO_CICLOPCP DESC"));
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        MostrarMensagem(QStringLiteral("Houve um problema na tentativa de buscar os ciclos produtivos"));
        TCaixasDeDialogo::Erro(QStringLiteral("Erro na tentativa de buscar os ciclos!"), ExceptionMessage(e));
    }
    // This runs even after a failed query and lists whatever the dataset holds.
    try {
        LbxCiclos->PreencherLista();
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        MostrarMensagem(QStringLiteral("Houve um problema na tentativa de mostrar a lista de ciclos produtivos"));
        TCaixasDeDialogo::Erro(QStringLiteral("Erro na tentativa de mostrar a lista de ciclos produtivos!"),
                               ExceptionMessage(e));
    }
    LblCarregando->SetVisible(false);
    // An empty list shows the list's empty text, which replaces any message set above.
    if (LbxCiclos->Count() == 0)
        MostrarMensagem(LbxCiclos->TextoVazio());
}

void TFConsultaCiclosProdutivos::LbxCiclosItemClick(int Tag)
{
    // The "load more" entry carries a reserved tag instead of a cycle code.
    if (Tag == TDataSetListModel::TagCarregarMais) {
        Evento([this] {
            try {
                // The next page and the first cycle after it, from the server when they are not here.
                const int precisa = LbxCiclos->ItensDeDados() + LbxCiclos->TamanhoPagina() + 1;
                // Example: with 20 items shown and a page size of 20, 41 rows are needed. If 21
                // are held and more remain on the server, the 20 cycles older than the last row
                // are fetched.
                if (FMaisNoServidor && FCDSConsulta->RecordCount() < precisa) {
                    FCDSConsulta->Last();
                    // Last() moves to the oldest cycle held, and its code becomes AntesDe.
                    BuscarCiclos(precisa - FCDSConsulta->RecordCount(), Inteiro(*FCDSConsulta, "CODIGO_CICLOPCP"));
                }
                LbxCiclos->CarregarMaisItens();
            } catch (const std::exception& e) {
                MostrarMensagem(QStringLiteral("Houve um problema na tentativa de mostrar a lista de ciclos produtivos"));
                TCaixasDeDialogo::Erro(
                    QStringLiteral("Erro na tentativa de mostrar mais itens na lista de ciclos produtivos!"),
                    ExceptionMessage(e));
            }
        });
        return;
    }
    Evento([this, Tag] {
        try {
            // The tag is the cycle code set by SetCampoTag; a missing row raises an error instead
            // of showing another cycle's data.
            if (!FCDSConsulta->Locate(QStringLiteral("CODIGO_CICLOPCP"), Variant(int64_t(Tag))))
                throw EDozEvuridException(QStringLiteral("Ciclo de código ") + N(Tag) +
                                          QStringLiteral(" não foi encontrado no FCDSConsulta"));
            PreencherResumo();
        } catch (const EAbort&) {
            throw;
        } catch (const std::exception& e) {
            TCaixasDeDialogo::Erro(QStringLiteral("Erro na tentativa de mostrar o ciclo produtivo!"), ExceptionMessage(e));
        }
        TabControl->SetActiveTab(TbiItem, true);
        // The title uses FCicloSelecionado, which PreencherResumo sets.
        LblTitulo->SetText(QStringLiteral("Ciclo Produtivo ") + N(FCicloSelecionado));
    });
}

// The summary reads only the row's own fields; a cycle without a responsible person (no person type)
// shows its summary like any other.
void TFConsultaCiclosProdutivos::PreencherResumo()
{
    const TClientDataSet& r = *FCDSConsulta;
    // These codes are kept for BtnAbrirClick and BtnDesempenhoClick, which act on the cycle in the
    // summary.
    FCicloSelecionado = Inteiro(r, "CODIGO_CICLOPCP");
    FSetorSelecionado = static_cast<int32_t>(Inteiro(r, "CODIGO_SETOR"));
    Mostrar(lblInfoDataExecucao, DataCurta(DataDe(r, "DTEXECUCAO_CICLOPCP")), NaoInformado);
    Mostrar(lblInfoDataPrevista, DataCurta(DataDe(r, "DTPREVISTA_CICLOPCP")), NaoInformado);
    Mostrar(lblInfoSequencia, Texto(r, "SEQUENCIAL_CICLOPCP"), NaoInformado);
    Mostrar(lblInfoEquipe, Texto(r, "QTDEPESSOASEQUIPE_CICLOPCP"), NaoInformado);
    Mostrar(lblInfoCodSetor, Texto(r, "CODIGO_SETOR"), NaoInformado);
    Mostrar(lblInfoDescsetor, Texto(r, "DESCRICAO_SETOR"), QStringLiteral("SEM DESCRIÇÃO*"));
    Mostrar(lblInfoCodOP, Texto(r, "AUTOINC_OP"), NaoInformado);
    Mostrar(lblInfoDescOP, Texto(r, "DESCRICAO_OP"), QStringLiteral("*SEM DESCRIÇÃO*"));
    Mostrar(lblInfoLote, Texto(r, "CODIGO_LOTE"), NaoInformado);
    Mostrar(lblInfoReferencia, Texto(r, "REFERENCIA_LOTE"), QStringLiteral("REF. NÃO INFORMADA"));
    Mostrar(lblInfoCodFormula, Texto(r, "CODIGO_FORMULACOMP"), NaoInformado);
    Mostrar(lblInfoDescFormula, Texto(r, "DESCRICAO_FORMULACOMP"), QStringLiteral("*SEM DESCRIÇÃO*"));
}

void TFConsultaCiclosProdutivos::BtnAbrirClick()
{
    Evento([this] {
        // A cycle is opened through the home screen; without it an error is thrown.
        auto* home = qobject_cast<TFHome*>(Principal().Referencia<TFHome>().data());
        if (!home)
            throw EDozEvuridException(QStringLiteral("A tela inicial não está aberta"));
        TFCicloProdutivo::AbrirCiclo(*home, Servicos().DMPrincipal(), FSetorSelecionado, FCicloSelecionado);
    });
}

void TFConsultaCiclosProdutivos::BtnDesempenhoClick()
{
    Evento([this] {
        auto* tela = Principal().MostrarForm<TFDesempenho>(FDesempenho, this);
        // The cycle code is narrowed to int32_t for AbrirCiclo, which loads the cycle by that
        // code.
        tela->AbrirCiclo(int32_t(FCicloSelecionado));
    });
}

void TFConsultaCiclosProdutivos::BtnVoltarClick()
{
    Evento([this] {
        // On the summary tab, back returns to the list and restores the list title; on the list
        // tab it closes the screen.
        if (TabControl->TabIndex() == TbiItem) {
            TabControl->SetActiveTab(TbiLista, true);
            LblTitulo->SetText(Titulo);
        } else {
            Principal().FecharForm(this, false);
        }
    });
}

void TFConsultaCiclosProdutivos::HardwareBackButtonTap()
{
    // The device's back button behaves like the on-screen one.
    BtnVoltarClick();
}
