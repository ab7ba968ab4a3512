/*
 * Backs the production-cycle screens with one client dataset for the cycle and four nested detail
 * datasets, loaded from and saved to a remote provider through an IServidorCiclo. Creation binds
 * the details to the master's dataset fields, sets the provider flags and adds calculated fields;
 * loading reuses a structure packet kept on the server object. A new cycle takes its code from the
 * server's reserved keys, and the save can bring back the stored record and the predicted pieces
 * in the same batch. Actions check the connection first and, after a change whose outcome was
 * unknown (FRecarregar), read the cycle again; failures cancel local edits and reread it so the
 * screen follows the server.
 */
#include "UDMMobileCadPCP_CicloProdutivo.h"

#include "CicloProdutivoAuxiliares.h"
#include "UDMMobileCadPCP_CicloProdutivoTempos.h"

#include <ClassCaixasDeDialogos.h>
#include <ClassFuncoesData.h>
#include <ClassFuncoesNumero.h>
#include <ClassUtil_SQL.h>
#include <ERP.Item.h>
#include <ERP.PCP.AjusteDeMaquina.h>
#include <ERP.PCP.CentroDeTrabalho.h>
#include <ERP.PCP.CicloDeProducao.h>
#include <ERP.PCP.MotivoAjusteDeMaquina.h>
#include <ServerConnection.h>

#include <QStringList>

#include <algorithm>
#include <exception>
#include <vector>

namespace {

using CicloAux::EditarSeNecessario;
using CicloAux::Escalar;
using CicloAux::Num;
using CicloAux::PecasPrevistasMetodo;
using CicloAux::TabelaRegistros;
using CicloAux::Editando;
using CicloAux::TControlesDesabilitados;

const QString ClasseServidor = QStringLiteral("TSMCadPCP_CicloProdutivo");
const QString NomeProvedor = QStringLiteral("DSPCadastro");

TDateTime TruncarMinuto(TDateTime valor)
{
    TDecodedDate d;
    TDecodedTime t;
    DecodeDateTime(valor, d, t);
    return EncodeDateTime(d.Year, d.Month, d.Day, t.Hour, t.Minute, 0, 0);
}

// Shown when an action finds that the reread cycle differs from what was shown, or when a detail
// change is dropped because a reread was pending.
const QString MensagemCicloRelido =
    QStringLiteral("A última gravação do ciclo produtivo ficou sem resposta do servidor. O ciclo foi lido "
                   "novamente com o que está gravado: confira e repita a operação, se ainda for preciso.");

// Half a second: the start is cut and the end rounded to whole minutes, so anything closer is equal.
constexpr double MeioSegundo = 0.5 / SecsPerDay;

} // namespace

// Delegates to the other constructor with the session's shared server.
TDMMobileCadPCP_CicloProdutivo::TDMMobileCadPCP_CicloProdutivo(QObject* parent)
    : TDMMobileCadPCP_CicloProdutivo(ServidorDaSecao(), parent)
{
}

TDMMobileCadPCP_CicloProdutivo::TDMMobileCadPCP_CicloProdutivo(std::shared_ptr<IServidorCiclo> servidor,
                                                               QObject* parent)
    : QObject(parent), FServidor(std::move(servidor))
{
    // Criar talks to the server (a connection check and possibly a fetch), so construction can
    // throw.
    Criar();
}

TDMMobileCadPCP_CicloProdutivo::~TDMMobileCadPCP_CicloProdutivo()
{
    // The details go before the master whose fields they are bound to.
    CDSNaoConformidades.SetDataSetField(nullptr);
    CDSItensProduzidos.SetDataSetField(nullptr);
    CDSInterrupcoes.SetDataSetField(nullptr);
    CDSAjustesMaq.SetDataSetField(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Creation

void TDMMobileCadPCP_CicloProdutivo::Criar()
{
    // When the session cannot be restored, the connection's message is thrown before anything is
    // built.
    FServidor->VerificarConexao();

    FProvedor = FServidor->Provedor(ClasseServidor, NomeProvedor);
    CDSCadastro.SetProvider(FProvedor);

    // The field lists come from one empty fetch, made by the first module on this server and kept
    // there; persistent fields keep flags and hooks across loads.
    const QString estrutura = ClasseServidor + QLatin1Char('.') + NomeProvedor;
    // When a packet is already kept under this name, the dataset opens from it without a request.
    // Otherwise the fetch with code -1 is made and its packet kept, so later modules on the same
    // server skip it.
    if (const std::optional<TDataPacket> vazio = FServidor->EstruturaDoProvedor(estrutura)) {
        AbrirCadastro(-1, &*vazio);
    } else {
        AbrirCadastro(-1);
        FServidor->GuardarEstruturaDoProvedor(estrutura, CDSCadastro.Data(false));
    }
    // Each detail is bound to the dataset field named after its server query; non-conformities are
    // nested inside produced items, not inside the cycle.
    CDSItensProduzidos.SetDataSetField(
        static_cast<TDataSetField*>(CDSCadastro.FieldByName(QStringLiteral("SQLDSItensProduzidos"))));
    CDSNaoConformidades.SetDataSetField(
        static_cast<TDataSetField*>(CDSItensProduzidos.FieldByName(QStringLiteral("SQLDSNaoConformidades"))));
    CDSAjustesMaq.SetDataSetField(
        static_cast<TDataSetField*>(CDSCadastro.FieldByName(QStringLiteral("SQLDSAjustesMaq"))));
    CDSInterrupcoes.SetDataSetField(
        static_cast<TDataSetField*>(CDSCadastro.FieldByName(QStringLiteral("SQLDSInterrupcoes"))));
    // Fields are made persistent while the dataset is open, and then it is closed. The flags and
    // OnValidate hooks set below sit on these persistent fields and stay in place across later
    // loads.
    CDSCadastro.MakeFieldsPersistent();
    CDSCadastro.Close();

    // Each call passes the key field and the suffix of the dataset's own columns: the key locates
    // the row, only columns with the suffix are written, and any other column gets no flag.
    AplicarPoliticaDeAtualizacao(CDSCadastro, QStringLiteral("CODIGO_CICLOPCP"), QStringLiteral("_CICLOPCP"));
    AplicarPoliticaDeAtualizacao(CDSItensProduzidos, QStringLiteral("AUTOINC_APONT"), QStringLiteral("_APONT"));
    AplicarPoliticaDeAtualizacao(CDSNaoConformidades, QStringLiteral("AUTOINC_APTDET"), QStringLiteral("_APTDET"));
    AplicarPoliticaDeAtualizacao(CDSAjustesMaq, QStringLiteral("AUTOINC_APONT"), QStringLiteral("_APONT"));
    AplicarPoliticaDeAtualizacao(CDSInterrupcoes, QStringLiteral("AUTOINC_APONT"), QStringLiteral("_APONT"));

    CDSCadastro.FieldByName(QStringLiteral("SETOR_CICLOPCP"))->OnValidate = [this](TField& f) { ValidateSetor(f); };
    // The same two hooks serve produced items and machine adjustments; each hook looks at its
    // field's dataset to decide what to update.
    for (TClientDataSet* ds : {&CDSItensProduzidos, &CDSAjustesMaq}) {
        ds->FieldByName(QStringLiteral("ITEM_APONT"))->OnValidate = [this](TField& f) { ValidateItem(f); };
        ds->FieldByName(QStringLiteral("SETOR_NORMAL_APONT"))->OnValidate = [this](TField& f) {
            ValidateSetorNormal(f);
        };
    }

    AdicionarCamposCalculados();

    FValidarDetalheDuplicado = true;
    FImportandoProducaoPrevista = false;
}

void TDMMobileCadPCP_CicloProdutivo::AplicarPoliticaDeAtualizacao(TClientDataSet& DataSet, const QString& CampoChave,
                                                                   const QString& Sufixo)
{
    for (TField* campo : DataSet.FieldList()) {
        // The key match ignores case and the suffix match does not. The key test comes first, so a
        // key that ends in the suffix still gets only the key flags. Example on the cycle:
        // CODIGO_CICLOPCP gets pfInWhere and pfInKey, SETOR_CICLOPCP gets pfInUpdate, and a field
        // without the suffix gets no flags.
        if (campo->FieldName().compare(CampoChave, Qt::CaseInsensitive) == 0)
            campo->SetProviderFlags(TProviderFlags(pfInWhere) | pfInKey);
        else if (campo->FieldName().endsWith(Sufixo, Qt::CaseSensitive))
            campo->SetProviderFlags(pfInUpdate);
        else
            campo->SetProviderFlags({});
    }
}

void TDMMobileCadPCP_CicloProdutivo::AdicionarCamposCalculados()
{
    const QString formato = QStringLiteral("#,###,##0.00##");
    for (const char* nome : {"PercProduzindo", "PercRetrabalhando", "PercAjusteMaq", "PercInterrupcoes",
                             "PercInterrupcoesP", "PercInterrupcoesT", "PercInterrupcoesPrev",
                             "PercInterrupcoesNPrev"}) {
        // Internal calculated fields are filled by OnCalcFields; their flags are cleared so they
        // are never sent.
        TField* f = CDSCadastro.AddField(QString::fromLatin1(nome), ftCurrency, 0, fkInternalCalc);
        f->SetDisplayFormat(formato);
        f->SetProviderFlags({});
    }
    for (const char* nome :
         {"RitmoDescompassado", "RitmoDescompassadoProd", "RitmoDescompassadoAj", "TempoInterrupcaoNaoPrev"})
        CDSCadastro.AddField(QString::fromLatin1(nome), ftString, 10, fkInternalCalc)->SetProviderFlags({});

    TField* prodHora = CDSItensProduzidos.AddField(QStringLiteral("PROD_HORA"), ftCurrency, 0, fkInternalCalc);
    prodHora->SetDisplayFormat(formato);
    prodHora->SetProviderFlags({});
    CDSItensProduzidos.AddField(QStringLiteral("TempoPrevistoProducao"), ftDateTime, 0, fkInternalCalc)
        ->SetProviderFlags({});

    CDSCadastro.OnCalcFields = &TDMMobileCadPCP_CicloProdutivo::CalcularCamposCiclo;
    CDSItensProduzidos.OnCalcFields = &TDMMobileCadPCP_CicloProdutivo::CalcularCamposItem;
}

// ---------------------------------------------------------------------------------------------
// Load and save

void TDMMobileCadPCP_CicloProdutivo::AbrirCadastro(int32_t codigo, const TDataPacket* Registro)
{
    // Closing first lets the parameters and the data be replaced. The parameter list is rebuilt
    // only when it does not hold exactly two entries, so repeated loads reuse it.
    CDSCadastro.Close();
    // The provider's two parameters (company, cycle) are fixed, so they are declared here rather than
    // asked of the server: every cycle screen creates a module, and asking cost it a round trip.
    if (CDSCadastro.Params().Count() != 2) {
        CDSCadastro.Params().Clear();
        CDSCadastro.Params().Add(QStringLiteral("EMPRESA_CICLOPCP"), ftInteger);
        CDSCadastro.Params().Add(QStringLiteral("CODIGO_CICLOPCP"), ftInteger);
    }
    // The company comes from the session; the code is the cycle's, or -1 when called from Criar.
    CDSCadastro.Params()[0].SetAsInteger(FServidor->EmpresaAtual());
    CDSCadastro.Params()[1].SetAsInteger(codigo);
    // With a packet, the dataset is filled from it without a request; otherwise Open fetches from
    // the provider with these parameters.
    if (Registro)
        CDSCadastro.SetData(*Registro);
    else
        CDSCadastro.Open();
}

bool TDMMobileCadPCP_CicloProdutivo::AbrirRegistro(int32_t codigo, const TDataPacket* Registro)
{
    FServidor->VerificarConexao();
    AbrirCadastro(codigo, Registro);
    CodAtual = codigo;
    // True only when exactly one cycle came back. CodAtual is set even when none did, and that is
    // the code Recarregar reads again.
    return CDSCadastro.RecordCount() == 1;
}

int32_t TDMMobileCadPCP_CicloProdutivo::Gravar(TCicloProdutivo* CicloProdutivo, TCicloGravado* Abertura)
{
    if (!CicloProdutivo)
        throw Exception(QStringLiteral("Nenhum ciclo produtivo recebido para gravar"));
    int32_t codigo = 0;
    try {
        FServidor->VerificarConexao();
        // A new record needs no fetch: the fields are known since the module was made, and the key
        // comes from the block held on this device.
        CDSCadastro.Close();
        // CreateDataSet builds an empty in-memory dataset from the persistent fields, so the
        // record is appended without any fetch.
        CDSCadastro.CreateDataSet();
        CDSCadastro.Append();
        auto campo = [this](const char* nome) { return CDSCadastro.FieldByName(QString::fromLatin1(nome)); };
        campo("EMPRESA_CICLOPCP")->SetAsInteger(FServidor->EmpresaAtual());
        campo("ORDEMPRODUCAO_CICLOPCP")->SetAsInteger(CicloProdutivo->OrdemDeProducao()->Codigo());
        campo("LOTEPRODUCAO_CICLOPCP")->SetAsInteger(CicloProdutivo->Lote()->Codigo());
        campo("POSTODETRABALHO_CICLOPCP")->SetAsInteger(CicloProdutivo->PostoDeTrabalho()->Codigo());
        campo("SETOR_CICLOPCP")->SetAsInteger(CicloProdutivo->CentroDeTrabalho()->Codigo());
        campo("RESPONSAVEL_CICLOPCP")->SetAsInteger(CicloProdutivo->Responsavel()->Codigo());
        campo("SEQUENCIAL_CICLOPCP")->SetAsInteger(CicloProdutivo->Sequencial());
        campo("QTDEPESSOASEQUIPE_CICLOPCP")->SetAsInteger(CicloProdutivo->QuantidadeDePessoas());
        campo("FORMULARATEIO_CICLOPCP")->SetAsInteger(CicloProdutivo->FormulaDeRateio()->Codigo());
        campo("DTEXECUCAO_CICLOPCP")->SetAsDateTime(CicloProdutivo->DataDeExecucao());
        campo("DTPREVISTA_CICLOPCP")->SetAsDateTime(CicloProdutivo->DataPrevista());
        campo("OBSERVACOES_CICLOPCP")->SetAsString(CicloProdutivo->Observacoes());

        // Times are stored without their date, through TimeOf. An unset start clears all three
        // fields; an unset end clears the end and the total.
        if (CicloProdutivo->HoraInicio() != 0) {
            campo("HORARIO_INICIO_CICLOPCP")->SetAsDateTime(TimeOf(CicloProdutivo->HoraInicio()));
            if (CicloProdutivo->HoraTermino() != 0) {
                campo("HORARIO_TERMINO_CICLOPCP")->SetAsDateTime(TimeOf(CicloProdutivo->HoraTermino()));
                campo("TEMPO_TOTAL_CICLOPCP")->SetAsDateTime(TimeOf(CicloProdutivo->TempoTotal()));
            } else {
                campo("HORARIO_TERMINO_CICLOPCP")->Clear();
                campo("TEMPO_TOTAL_CICLOPCP")->Clear();
            }
        } else {
            campo("HORARIO_INICIO_CICLOPCP")->Clear();
            campo("HORARIO_TERMINO_CICLOPCP")->Clear();
            campo("TEMPO_TOTAL_CICLOPCP")->Clear();
        }

        // Every time total of a new cycle starts at zero rather than null.
        for (const char* nome : {"TEMPOPRODUZINDO_CICLOPCP", "TEMPORETRABALHANDO_CICLOPCP", "TEMPOAJUSTESMAQ_CICLOPCP",
                                 "TEMPOINTERRUPCOES_CICLOPCP", "TEMPOINTERRUPCAO_P_CICLOPCP",
                                 "TEMPOINTERRUPCAO_T_CICLOPCP", "TEMPOPREVISTOPRODUCAO_CICLOPCP",
                                 "TEMPOPREVISTOAJUSTE_CICLOPCP", "TEMPOPREVISTOINTERRUP_CICLOPCP"})
            campo(nome)->SetAsDateTime(0);

        // The same cycle again after a failure (the sequence asked again may have moved on) is a retry:
        // the same code and request id, so the server stores it once.
        QStringList valores;
        // The signature lists each of the cycle's own columns as name=value, one per line. It
        // leaves out the sequence and includes the code, which is not set yet. Example: a retry
        // whose sequence was asked again and moved from 4 to 5 still matches the pending save.
        for (TField* f : CDSCadastro.FieldList())
            if (f->FieldName().endsWith(QLatin1String("_CICLOPCP")) &&
                f->FieldName() != QLatin1String("SEQUENCIAL_CICLOPCP"))
                valores << f->FieldName() + QLatin1Char('=') + f->AsString();
        const QString assinatura = valores.join(QLatin1Char('\n'));
        // Counts as a retry only when a save is still pending (its code is nonzero) and every
        // other column matches; then the earlier code and request id are reused, and otherwise a
        // new key and a new id are taken.
        const bool repeticao = FGravacaoPendente.Codigo != 0 && FGravacaoPendente.Assinatura == assinatura;
        codigo = repeticao ? FGravacaoPendente.Codigo
                           : int32_t(FServidor->ProximoCodigo(QStringLiteral("PCP_CICLO_PRODUTIVO")));
        const QString idRequisicao = repeticao ? FGravacaoPendente.IdRequisicao : TRequestIdScope::NewId();
        campo("CODIGO_CICLOPCP")->SetAsInteger(codigo);
        CDSCadastro.Post();
        // Stored before sending: if the send throws, this stays set, and the next identical save
        // is recognised as a retry.
        FGravacaoPendente = {assinatura, codigo, idRequisicao};
        {
            // The scope lives for the whole send, so every request made inside it carries this id.
            const TRequestIdScope escopo(idRequisicao);
            // With Abertura, the apply and the reads the screen needs travel in one batch; without
            // it, the dataset applies on its own.
            if (Abertura)
                AplicarEPedirAbertura(*Abertura, codigo);
            else
                AplicarSemErros(CDSCadastro);
        }
        // Cleared only after success, so a later save after a success never reuses the code.
        FGravacaoPendente = {};
    } catch (...) {
        // Any failure cancels an unposted append and closes the dataset before rethrowing, so the
        // next save starts again from CreateDataSet; FGravacaoPendente keeps the failed attempt.
        if (Editando(CDSCadastro))
            CDSCadastro.Cancel();
        CDSCadastro.Close();
        throw;
    }
    // Closed on success as well; the new cycle is shown again only after a later load.
    CDSCadastro.Close();
    return codigo;
}

void TDMMobileCadPCP_CicloProdutivo::AplicarEPedirAbertura(TCicloGravado& Abertura, int32_t codigo)
{
    // One request: the new record, then what the cycle screen reads to open it. The server runs the
    // calls in order, so the fetch sees the record the apply stored.
    const QString provedor = ClasseServidor + QLatin1Char('.') + NomeProvedor;
    TLoteDeChamadas lote;
    // Adicionar returns each call's index, and the results are read from the answer by those
    // indices.
    const int aplicar =
        lote.Adicionar(provedor + QStringLiteral(".ApplyUpdates"), {CDSCadastro.Delta().ToVariant(), 0});
    // The fetch parameters follow the provider's order: company, then cycle code.
    const int buscar = lote.Adicionar(provedor + QStringLiteral(".Fetch"),
                                      {Variant(TVariantArray{Variant(FServidor->EmpresaAtual()), Variant(codigo)})});
    const int previstas = lote.Adicionar(PecasPrevistasMetodo, ArgumentosPecasPrevistas());
    const TRespostaDeLote resposta = FServidor->ExecutarLote(lote);

    // The apply's answer read as the provider reads it: [error count, [messages]].
    const TVariantArray partes = resposta.Valor(aplicar).ToArray();
    // A positive error count throws with the server's messages, or with a general message when
    // none came; an empty array counts as no error.
    if (!partes.isEmpty() && partes[0].ToInt() > 0) {
        QStringList erros;
        if (partes.size() > 1 && partes[1].IsArray())
            for (const Variant& m : partes[1].ToArray())
                erros << m.ToString();
        throw EDatabaseError(erros.isEmpty() ? QStringLiteral("O servidor recusou a gravação do ciclo produtivo")
                                             : erros.join(QLatin1Char('\n')));
    }
    // Done only after the server accepted the record, so the posted append becomes the dataset's
    // base and is not sent again.
    CDSCadastro.MergeChangeLog();
    const TResultadoDeChamada& registro = resposta.Resultados.at(buscar);
    // A failed fetch or pieces read only leaves that part of Abertura unset; the save itself does
    // not fail, since the record is already stored.
    if (registro.Sucesso)
        Abertura.Registro = TDataPacket::FromVariant(registro.Resultado);
    const TResultadoDeChamada& pecas = resposta.Resultados.at(previstas);
    if (pecas.Sucesso)
        Abertura.PecasPrevistas = pecas.Resultado;
}

int32_t TDMMobileCadPCP_CicloProdutivo::BuscarProximoSequencial(int32_t CodSetor, TDateTime Data)
{
    // The sector's next sequence on that date is the highest plus one, or 1 when the day has none,
    // because coalesce replaces the null MAX. Example: sequences 1, 2 and 4 give 5.
    const QStringList sql{
        QStringLiteral("select "),
        QStringLiteral("  coalesce( MAX( PCP_CICLO_PRODUTIVO.SEQUENCIAL_CICLOPCP) + 1, 1) as PROXIMO_SEQUENCIAL"),
        QStringLiteral("from"),
        QStringLiteral("  PCP_CICLO_PRODUTIVO"),
        QStringLiteral("where"),
        QStringLiteral("  PCP_CICLO_PRODUTIVO.SETOR_CICLOPCP = ") + Num(CodSetor),
        QStringLiteral("  and PCP_CICLO_PRODUTIVO.DTEXECUCAO_CICLOPCP = ") + TUtilSQL::DataSQL(Data, 1, false),
    };
    // One round trip per call; the number is read, not reserved.
    return FServidor->ExecuteScalar(sql.join(QLatin1Char('\n'))).ToInt();
}

bool TDMMobileCadPCP_CicloProdutivo::VerificarSeSetorEProcesso(int32_t CodigoDoSetor)
{
    // True only when the sector's TIPO_SETOR is 1.
    return FServidor
               ->ExecuteScalar(QStringLiteral("select SETOR.TIPO_SETOR from SETOR where SETOR.CODIGO_SETOR = ") +
                               Num(CodigoDoSetor))
               .ToInt() == 1;
}

// ---------------------------------------------------------------------------------------------
// Sending and undoing

void TDMMobileCadPCP_CicloProdutivo::AplicarSemErros(TClientDataSet& DataSet)
{
    // ApplyUpdates(0) allows no error. Any other count throws with the dataset's messages joined
    // by newlines, or with a general message when there are none.
    if (DataSet.ApplyUpdates(0) != 0) {
        const QStringList& erros = DataSet.ApplyErrors();
        throw EDatabaseError(erros.isEmpty() ? QStringLiteral("O servidor recusou a gravação do ciclo produtivo")
                                             : erros.join(QLatin1Char('\n')));
    }
}

void TDMMobileCadPCP_CicloProdutivo::CancelarAlteracoes()
{
    // Edits are cancelled detail by detail before the master, the deepest first; then
    // CancelUpdates drops the change log, so the cycle and its nested records return to the last
    // loaded or merged state.
    for (TClientDataSet* ds : {&CDSNaoConformidades, &CDSItensProduzidos, &CDSInterrupcoes, &CDSAjustesMaq,
                               &CDSCadastro}) {
        if (Editando(*ds))
            ds->Cancel();
    }
    if (CDSCadastro.Active())
        CDSCadastro.CancelUpdates();
}

void TDMMobileCadPCP_CicloProdutivo::DesfazerAlteracoes()
{
    CancelarAlteracoes();
    // What failed may have been stored all the same (its answer lost with the link), or the cycle
    // changed meanwhile: it is read again from the server, now or, when the server cannot be
    // reached, before the next action.
    if (!CDSCadastro.Active())
        return;
    // A check that stopped the action before anything was sent leaves nothing in doubt.
    if (const std::exception_ptr falha = std::current_exception()) {
        // Called from catch blocks, where current_exception is the failure being handled. An
        // EAbort returns without a reread; any other kind falls through.
        try {
            std::rethrow_exception(falha);
        } catch (const EAbort&) {
            return;
        } catch (...) {
        }
    }
    // Set before the reread, so when the server cannot be reached, the next PrepararAcao or detail
    // apply rereads first.
    FRecarregar = true;
    // Errors are swallowed here because the caller rethrows its own failure; a failed reread keeps
    // FRecarregar set.
    try {
        (void)Recarregar();
    } catch (...) {
    }
}

QString TDMMobileCadPCP_CicloProdutivo::ConteudoGravado()
{
    // The columns the cycle and its records store (what the server fills in for display is left out:
    // a record made here lacks it until the cycle is read again, and that is no difference).
    auto linha = [](TClientDataSet& ds) {
        QStringList valores;
        for (TField* f : ds.FieldList())
            if (f->FieldKind() == fkData && f->DataType() != ftDataSet &&
                (f->ProviderFlags() & (TProviderFlags(pfInUpdate) | pfInKey)))
                valores << f->AsString();
        return valores.join(QLatin1Char('\t'));
    };
    QStringList linhas;
    // With no cycle loaded, or an empty one, the result is an empty string, so two such states
    // compare equal.
    if (!CDSCadastro.Active() || CDSCadastro.IsEmpty())
        return {};
    linhas << linha(CDSCadastro);
    for (TClientDataSet* ds : {&CDSItensProduzidos, &CDSInterrupcoes, &CDSAjustesMaq}) {
        QStringList registros;
        // Walking each detail moves its cursor; Recarregar puts the selection back afterwards.
        for (ds->First(); !ds->Eof(); ds->Next()) {
            registros << linha(*ds);
            // Each non-conformity line carries its item's line as a prefix, so moving a
            // non-conformity to another item changes the text.
            if (ds == &CDSItensProduzidos)
                for (CDSNaoConformidades.First(); !CDSNaoConformidades.Eof(); CDSNaoConformidades.Next())
                    registros << registros.last() + QLatin1Char('|') + linha(CDSNaoConformidades);
        }
        // Sorted so that the order in which records arrive is not counted as a difference; the
        // dataset name separates the groups.
        registros.sort();
        linhas << ds->Name() << registros;
    }
    return linhas.join(QLatin1Char('\n'));
}

bool TDMMobileCadPCP_CicloProdutivo::Recarregar()
{
    // A copy of the current packet, put back if the reread fails.
    const TDataPacket antes = CDSCadastro.Data(false);
    // The selected records, found again by their keys.
    const std::pair<TClientDataSet*, const char*> chaves[] = {{&CDSItensProduzidos, "AUTOINC_APONT"},
                                                             {&CDSNaoConformidades, "AUTOINC_APTDET"},
                                                             {&CDSInterrupcoes, "AUTOINC_APONT"},
                                                             {&CDSAjustesMaq, "AUTOINC_APONT"}};
    // Holds the key of each detail's current record, or an empty Variant when a detail has none.
    // Locate is tried only for keys that are set, and a record that is gone is simply not found.
    std::vector<Variant> selecionados;
    for (const auto& [ds, chave] : chaves)
        selecionados.push_back(ds->Active() && !ds->IsEmpty() ? ds->FieldByName(QString::fromLatin1(chave))->AsVariant()
                                                              : Variant());
    auto voltarAosSelecionados = [&] {
        for (size_t i = 0; i < std::size(chaves); ++i) {
            TClientDataSet& ds = *chaves[i].first;
            if (!selecionados[i].IsNullOrEmpty() && ds.Active())
                (void)ds.Locate(QString::fromLatin1(chaves[i].second), selecionados[i]);
        }
    };
    // Taken before the reload and compared with the same text taken after it.
    const QString conteudoAntes = ConteudoGravado();
    try {
        AbrirCadastro(CodAtual);
    } catch (...) {
        // Unreachable: what was shown stays until the server answers again.
        if (!CDSCadastro.Active())
            CDSCadastro.SetData(antes);
        voltarAosSelecionados();
        throw;
    }
    FRecarregar = false;
    const QString conteudoDepois = ConteudoGravado();
    voltarAosSelecionados();
    // True when the stored content changed. Example: a save whose answer was lost but which was
    // stored. The canceled state did not have it and the reread does, so the result is true and
    // PrepararAcao shows MensagemCicloRelido.
    return conteudoAntes != conteudoDepois;
}

void TDMMobileCadPCP_CicloProdutivo::PrepararAcao()
{
    // A connection that cannot be restored throws here, before any reread or change.
    FServidor->VerificarConexao();
    // After a change whose outcome is unknown, the action is taken on what the server holds; when
    // that differs from what the operator saw, the operator sees it first.
    if (FRecarregar && Recarregar())
        throw Exception(MensagemCicloRelido);
}

void TDMMobileCadPCP_CicloProdutivo::AplicarAlteracoesDetalhe(TClientDataSet& Detalhe)
{
    if (FRecarregar) {
        // The change was made on what the operator saw before a change whose outcome is unknown:
        // it is dropped and the cycle read again, for the operator to check and repeat it.
        CancelarAlteracoes();
        (void)Recarregar();
        throw Exception(MensagemCicloRelido);
    }
    // A change to a detail of a finished cycle reallocates the times on the master and applies the
    // master; an open cycle applies only the detail.
    if (EstadoDoCiclo() == ecFinalizado) {
        try {
            EditarSeNecessario(CDSCadastro);
            RatearTempoECalcularCronoanalise();
            AplicarSemErros(CDSCadastro);
        } catch (...) {
            // Any failure, including one from the reallocation, cancels and rereads before
            // rethrowing.
            DesfazerAlteracoes();
            throw;
        }
    } else {
        try {
            AplicarSemErros(Detalhe);
        } catch (...) {
            DesfazerAlteracoes();
            throw;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Cycle state and life

TDMMobileCadPCP_CicloProdutivo::TEstadoDeCiclo TDMMobileCadPCP_CicloProdutivo::EstadoDoCiclo()
{
    if (!CDSCadastro.Active())
        throw Exception(QStringLiteral("Nenhum ciclo carregado"));

    // The destructor clears both filters on every exit from this method, including the returns
    // below and a throw, so callers never see filtered details.
    struct TRemoverFiltros
    {
        TDMMobileCadPCP_CicloProdutivo* m;
        ~TRemoverFiltros()
        {
            for (TClientDataSet* ds : {&m->CDSAjustesMaq, &m->CDSInterrupcoes}) {
                ds->SetFiltered(false);
                ds->SetFilter(QString());
            }
        }
    } remover{this};

    // Only records without an end time count as open.
    const QString abertos = QStringLiteral("HORAFIM_APONT is null");
    for (TClientDataSet* ds : {&CDSAjustesMaq, &CDSInterrupcoes}) {
        ds->SetFilter(abertos);
        ds->SetFiltered(true);
    }
    // An open adjustment outranks an open interruption, and either outranks the master's times.
    // Example: a started cycle with an open interruption is ecInterrupcao, not ecIniciado.
    if (!CDSAjustesMaq.IsEmpty())
        return ecAjuste;
    if (!CDSInterrupcoes.IsEmpty())
        return ecInterrupcao;
    if (CDSCadastro.FieldByName(QStringLiteral("HORARIO_INICIO_CICLOPCP"))->IsNull())
        return ecEspera;
    if (CDSCadastro.FieldByName(QStringLiteral("HORARIO_TERMINO_CICLOPCP"))->IsNull())
        return ecIniciado;
    return ecFinalizado;
}

TDateTime TDMMobileCadPCP_CicloProdutivo::HoraDoServidorSeZero(TDateTime Hora)
{
    // Zero means no time was given, so the server's time is used; any other value is taken as
    // given.
    if (Hora == 0)
        return FServidor->HoraDoServidor();
    return Hora;
}

TDateTime TDMMobileCadPCP_CicloProdutivo::IniciarCiclo(TDateTime Hora)
{
    PrepararAcao();
    // Seconds are cut from the start, and FinalizarCiclo rounds the end up, so both are whole
    // minutes.
    Hora = TruncarMinuto(HoraDoServidorSeZero(Hora));
    try {
        // Edit, post and apply share one try: any failure cancels and rereads before rethrowing.
        CDSCadastro.Edit();
        CDSCadastro.FieldByName(QStringLiteral("HORARIO_INICIO_CICLOPCP"))->SetAsDateTime(TimeOf(Hora));
        // With its date, so that the end knows how long the cycle really ran.
        if (TField* dataHora = CDSCadastro.FindField(QStringLiteral("DATAHORAINICIO_CICLOPCP")))
            dataHora->SetAsDateTime(Hora);
        CDSCadastro.Post();
        AplicarSemErros(CDSCadastro);
    } catch (...) {
        DesfazerAlteracoes();
        throw;
    }
    // Returns the truncated time that was stored.
    return Hora;
}

TDateTime TDMMobileCadPCP_CicloProdutivo::FinalizarCiclo(TDateTime Hora)
{
    PrepararAcao();
    Hora = HoraDoServidorSeZero(Hora);
    const TDecodedTime t = DecodeTime(Hora);
    if (t.Second != 0 || t.MilliSecond != 0) {
        // The end is rounded up to the next whole minute so no worked second is lost.
        const int minutos = t.Hour * 60 + t.Minute + 1;
        const TDateTime dia = DateOf(Hora);
        // Example: 14:07:30 becomes 14:08. At 23:59:10 the count reaches 1440 minutes, which no
        // time of day can hold, so the end becomes midnight of the next day.
        Hora = minutos < 24 * 60 ? TDateTime(dia + EncodeTime(minutos / 60, minutos % 60, 0, 0)) : TDateTime(dia + 1);
    }
    // Without the start's date (cycles stored before it was kept) only times of day are known, so a
    // cycle may cross midnight once: an end earlier than the start is on the next day. With it, the
    // total is the true time between start and end, however long the cycle ran.
    TField* inicioComData = CDSCadastro.FindField(QStringLiteral("DATAHORAINICIO_CICLOPCP"));
    const bool comData = inicioComData && !inicioComData->IsNull();
    const double decorrido = comData ? Hora - inicioComData->AsDateTime() : -1.0;
    // Elapsed times above DuracaoMaxima less half a second are stored as they are; shorter ones go
    // through Duracao on the stored times of day.
    const bool diaInteiro = decorrido > TTemposDoCiclo::DuracaoMaxima - MeioSegundo;
    try {
        CDSCadastro.Edit();
        TField* inicio = CDSCadastro.FieldByName(QStringLiteral("HORARIO_INICIO_CICLOPCP"));
        TField* termino = CDSCadastro.FieldByName(QStringLiteral("HORARIO_TERMINO_CICLOPCP"));
        // The end is written before the total, because Duracao reads it back from the field.
        termino->SetAsDateTime(TimeOf(Hora));
        const TDateTime total = diaInteiro ? TDateTime(decorrido)
                                           : TTemposDoCiclo::Duracao(inicio->AsDateTime(), termino->AsDateTime());
        CDSCadastro.FieldByName(QStringLiteral("TEMPO_TOTAL_CICLOPCP"))->SetAsDateTime(total);
        CDSCadastro.Post();
        // Posted and then edited again, so the reallocation reads the start, end and total as
        // posted.
        CDSCadastro.Edit();
        RatearTempoECalcularCronoanalise();
        AplicarSemErros(CDSCadastro);
    } catch (...) {
        DesfazerAlteracoes();
        throw;
    }
    return Hora;
}

bool TDMMobileCadPCP_CicloProdutivo::EmAndamentoHaMaisDe24Horas()
{
    const TField* inicioComData = CDSCadastro.Active() ? CDSCadastro.FindField(QStringLiteral("DATAHORAINICIO_CICLOPCP"))
                                                       : nullptr;
    // False when no cycle is loaded, when there is no start date, or when the cycle has already
    // ended. Otherwise the server's time, which may come from the clock without a request, is
    // compared with the start.
    if (!inicioComData || inicioComData->IsNull() ||
        !CDSCadastro.FieldByName(QStringLiteral("HORARIO_TERMINO_CICLOPCP"))->IsNull())
        return false;
    return FServidor->HoraDoServidor() - inicioComData->AsDateTime() > TTemposDoCiclo::DuracaoMaxima;
}

// ---------------------------------------------------------------------------------------------
// Field hooks

void TDMMobileCadPCP_CicloProdutivo::ValidateSetor(TField& /*Sender*/)
{
    AtualizarPrevisoesDoSetor();
}

void TDMMobileCadPCP_CicloProdutivo::ValidateItem(TField& Sender)
{
    // The field's dataset decides which prediction is refreshed; fields of any other dataset
    // change nothing.
    if (Sender.DataSet() == &CDSItensProduzidos)
        AtualizarProducaoPorHoraPrevista();
    else if (Sender.DataSet() == &CDSAjustesMaq)
        AtualizarTempoAjustePrevisto();
}

void TDMMobileCadPCP_CicloProdutivo::ValidateSetorNormal(TField& Sender)
{
    if (Sender.DataSet() == &CDSItensProduzidos) {
        // While predicted production is being imported, this hook leaves the per-hour prediction
        // alone; the item hook does not check this flag.
        if (!FImportandoProducaoPrevista)
            AtualizarProducaoPorHoraPrevista();
    } else if (Sender.DataSet() == &CDSAjustesMaq) {
        AtualizarTempoAjustePrevisto();
    }
}
