// Records of interruptions and adjustments: starting, finishing, entering afterwards, editing and
// deleting them, with their reasons and planned times.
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

using CicloAux::Escalar;
using CicloAux::Num;
using CicloAux::TabelaRegistros;

// Joins SQL lines and message lines.
const QString CR = QStringLiteral("\r");

// Reads the kind of interruption (stopped or working) recorded for a reason code.
QString SQLTipoDaInterrupcao(int64_t CodMotivo)
{
    return QStringLiteral("select MOTIVO.TIPOINTERRUPCAO_MOTIVO from MOTIVO where MOTIVO.CODIGO_MOTIVO = ") +
           Num(CodMotivo);
}

// The planned adjustment time of an item in a sector; empty when there is nothing to ask (no item).
QString SQLTempoAjustesItemSetor(int32_t CodigoItem, int32_t CodigoSetor)
{
    // An empty text here means no query.
    if (CodigoItem == 0)
        return {};
    return QStringList{
        QStringLiteral("select ITEM_SETOR.TEMPOAJUSTES_ITEM_SETOR"),
        QStringLiteral("from ITEM_SETOR"),
        QStringLiteral("where"),
        QStringLiteral("  ITEM_SETOR.ITEM_ITEM_SETOR = ") + Num(CodigoItem),
        QStringLiteral("  and ITEM_SETOR.SETOR_ITEM_SETOR = ") + Num(CodigoSetor),
    }
        .join(CR);
}

// Whether a record of the dataset has no end yet.
bool TemRegistroAberto(TClientDataSet& DataSet)
{
    // Only a null end counts here. The cursor stays on the open record when one is found, and
    // otherwise ends at Eof.
    TField* fim = DataSet.FieldByName(QStringLiteral("HORAFIM_APONT"));
    for (DataSet.First(); !DataSet.Eof(); DataSet.Next())
        if (fim->IsNull())
            return true;
    return false;
}

} // namespace

// Reserves one record code and asks for the order's lot in the caller's lot, returning the lot
// answer's index. The lot must be run before CabecalhoNovoRegistro, which takes the next code for
// the same table and receives that answer.
int TDMMobileCadPCP_CicloProdutivo::PedirDadosNovoRegistro(TLoteDeChamadas& lote)
{
    FServidor->ReservarCodigos(lote, TabelaRegistros, 1);
    // The lot comes from the order, not from the cycle's lot field.
    return Escalar(lote, QStringLiteral("select LOTE_OP from PCP_ORDEMPRODUCAO where AUTOINC_OP = ") +
                             Num(CDSCadastro.FieldByName(QStringLiteral("ORDEMPRODUCAO_CICLOPCP"))->AsInteger()));
}

// Must be called on a record just appended. It fills the code, company, cycle, order, lot and
// sector shared by interruptions and adjustments.
void TDMMobileCadPCP_CicloProdutivo::CabecalhoNovoRegistro(TClientDataSet& DataSet, const Variant& LoteDaOrdem)
{
    const int32_t ordem = CDSCadastro.FieldByName(QStringLiteral("ORDEMPRODUCAO_CICLOPCP"))->AsInteger();
    DataSet.FieldByName(QStringLiteral("AUTOINC_APONT"))->SetAsLargeInt(FServidor->ProximoCodigo(TabelaRegistros));
    DataSet.FieldByName(QStringLiteral("EMPRESA_APONT"))->SetAsInteger(FServidor->EmpresaAtual());
    // The server links the record to its cycle; the client holds the same from the start.
    DataSet.FieldByName(QStringLiteral("CICLOPRODUTIVO_APONT"))
        ->SetAsInteger(CDSCadastro.FieldByName(QStringLiteral("CODIGO_CICLOPCP"))->AsInteger());
    DataSet.FieldByName(QStringLiteral("ORDEMPRODUCAO_APONT"))->SetAsInteger(ordem);
    DataSet.FieldByName(QStringLiteral("LOTE_APONT"))->SetAsVariant(LoteDaOrdem);
    DataSet.FieldByName(QStringLiteral("SETOR_APONT"))
        ->SetAsInteger(CDSCadastro.FieldByName(QStringLiteral("SETOR_CICLOPCP"))->AsInteger());
}

TDateTime TDMMobileCadPCP_CicloProdutivo::InicioDoCiclo() const
{
    // Only the time of day of the cycle's start is kept, so it can be compared with record times
    // that carry no date.
    return TimeOf(CDSCadastro.FieldByName(QStringLiteral("HORARIO_INICIO_CICLOPCP"))->AsDateTime());
}

// Every time is placed on the cycle's own timeline (how long after its start it falls), so that a
// night shift's times after midnight come after those before it.
bool TDMMobileCadPCP_CicloProdutivo::VerificarConflito(TClientDataSet& Primeiro, TClientDataSet& Segundo,
                                                       int64_t CodigoIgnorar, TDateTime HoraInicio,
                                                       TDateTime HoraFim)
{
    struct TPeriodo
    {
        double Inicio = 0, Fim = 0;
        int64_t Codigo = 0;
    };
    // For example, a cycle starting at 22:00 places 23:00 at 1/24 and 01:00 at 3/24. An end that
    // lands before its start is pushed one day later.
    const TDateTime S = InicioDoCiclo();
    const double inicio = TTemposDoCiclo::PosicaoNoCiclo(HoraInicio, S);
    double fim = TTemposDoCiclo::PosicaoNoCiclo(HoraFim, S);
    if (fim < inicio)
        fim += 1.0;

    bool ignoradoAberto = false;
    std::vector<TPeriodo> periodos[2];
    for (int n = 0; n < 2; ++n) {
        // Working on a copy of the data leaves the cursor of the shown dataset where the caller
        // put it.
        TClientDataSet copia(QStringLiteral("CDSConflito"));
        copia.SetData((n == 0 ? Primeiro : Segundo).Data());
        TField* campoInicio = copia.FieldByName(QStringLiteral("HORAINICIO_APONT"));
        TField* campoFim = copia.FieldByName(QStringLiteral("HORAFIM_APONT"));
        TField* codigo = copia.FieldByName(QStringLiteral("AUTOINC_APONT"));
        for (copia.First(); !copia.Eof(); copia.Next()) {
            // Open records are skipped.
            if (campoFim->IsNull()) {
                // Remembers whether the record being edited is itself open, which is only looked
                // for in the first dataset.
                ignoradoAberto = ignoradoAberto || (n == 0 && codigo->AsLargeInt() == CodigoIgnorar);
                continue;
            }
            TPeriodo p;
            p.Inicio = TTemposDoCiclo::PosicaoNoCiclo(campoInicio->AsDateTime(), S);
            p.Fim = TTemposDoCiclo::PosicaoNoCiclo(campoFim->AsDateTime(), S);
            if (p.Fim < p.Inicio)
                p.Fim += 1.0;
            p.Codigo = codigo->AsLargeInt();
            periodos[n].push_back(p);
        }
        // Sorting by start lets the scan below stop at the first period that has not ended before
        // the new start.
        std::stable_sort(periodos[n].begin(), periodos[n].end(),
                         [](const TPeriodo& x, const TPeriodo& y) { return x.Inicio < y.Inicio; });
    }
    // The edited record is still open: its end editor holds no time, so only its start counts.
    if (ignoradoAberto)
        fim = inicio;

    // The first period ending at or after the new start decides the result. There is a conflict
    // when the new start or the new end reaches that period's start. Touching counts: a period
    // ending exactly at the new start gives a conflict.
    for (int n = 0; n < 2; ++n) {
        for (const TPeriodo& p : periodos[n]) {
            if (p.Fim < inicio)
                continue;
            if (n == 0 && p.Codigo == CodigoIgnorar)
                continue;
            return inicio >= p.Inicio || fim >= p.Inicio;
        }
    }
    return false;
}

bool TDMMobileCadPCP_CicloProdutivo::VerificarTempoForaDoCiclo(TDateTime HoraInicio, TDateTime HoraFim)
{
    const TDateTime S = InicioDoCiclo();
    TField* termino = CDSCadastro.FieldByName(QStringLiteral("HORARIO_TERMINO_CICLOPCP"));
    // An end at midnight is an end: the cycle ended on the next day.
    if (!termino->IsNull()) {
        // The cycle's length on its own timeline, from its start to its end.
        double duracao = TTemposDoCiclo::Duracao(S, TimeOf(termino->AsDateTime()));
        TField* total = CDSCadastro.FieldByName(QStringLiteral("TEMPO_TOTAL_CICLOPCP"));
        // A zero length with a total at the maximum means a cycle of a full day, not one of no
        // time.
        if (duracao == 0 && total->AsDateTime() >= TTemposDoCiclo::DuracaoMaxima)
            duracao = TTemposDoCiclo::DuracaoMaxima;
        const double inicio = TTemposDoCiclo::PosicaoNoCiclo(HoraInicio, S);
        double fim = TTemposDoCiclo::PosicaoNoCiclo(HoraFim, S);
        if (fim < inicio)
            fim += 1.0;
        // Only the end is compared with the cycle's length. The start always falls inside the
        // timeline.
        return fim > duracao;
    }
    // A running cycle. An end before the start on the cycle's own timeline would be stored as a record
    // of almost a day; an end of 0 is not judged, as the end editor of a record still open holds 0.
    const TDateTime inicio = TimeOf(HoraInicio);
    // For example, with a cycle started at 22:00, a start of 23:00 and an end of 21:00 is refused.
    if (HoraFim > 0 && TTemposDoCiclo::PosicaoNoCiclo(TimeOf(HoraFim), S) < TTemposDoCiclo::PosicaoNoCiclo(inicio, S))
        return true;
    // Otherwise only the start is compared. One earlier than the cycle's start is after midnight only
    // when the server's clock has passed midnight and that time.
    if (inicio >= S)
        return false;
    // For example, with a cycle started at 22:00 and a start of 01:00: at server time 00:30 the
    // start is still ahead and is refused, while at 02:00 it is accepted.
    const TDateTime agora = TimeOf(FServidor->DataHoraServidor());
    return !(agora < S && inicio <= agora);
}

bool TDMMobileCadPCP_CicloProdutivo::SelecionaInterrupcaoNaoFinalizada()
{
    // An end of 0 also counts as open, but a record with no end wins: on a night shift 0 is a real
    // end (midnight), and finishing that record again would overwrite it.
    TField* fim = CDSInterrupcoes.FieldByName(QStringLiteral("HORAFIM_APONT"));
    // The first pass looks for a missing end over all records before the second pass accepts an
    // end of 0. The cursor stays on the record found.
    for (CDSInterrupcoes.First(); !CDSInterrupcoes.Eof(); CDSInterrupcoes.Next()) {
        if (fim->IsNull())
            return true;
    }
    for (CDSInterrupcoes.First(); !CDSInterrupcoes.Eof(); CDSInterrupcoes.Next()) {
        if (fim->AsDateTime() == 0)
            return true;
    }
    return false;
}

// Starts an interruption at the server's time. It refuses a missing reason or one already open,
// reserves the code and reads the lot and the interruption kind in one lot, then appends, stores
// and applies the record.
void TDMMobileCadPCP_CicloProdutivo::IniciarInterrupcao(int64_t CodMotivo, const QString& DescricaoMotivo,
                                                        bool Prevista)
{
    if (CodMotivo == 0)
        throw Exception(QStringLiteral("O motivo da interrupção deve ser informado"));
    PrepararAcao();
    // A start repeated after a failure whose change was stored after all must not open a second one
    // (the screens finish the open one before starting another).
    if (TemRegistroAberto(CDSInterrupcoes))
        throw Exception(QStringLiteral("Já existe uma interrupção iniciada neste ciclo"));
    // What the record needs from the server, in one round trip; its answer also sets the clock.
    TLoteDeChamadas lote;
    // The code reservation, the order's lot and the reason's kind all go in the same lot.
    const int iLote = PedirDadosNovoRegistro(lote);
    const int iTipo = Escalar(lote, SQLTipoDaInterrupcao(CodMotivo));
    const TRespostaDeLote resposta = FServidor->ExecutarLote(lote);
    const TDateTime D = FServidor->HoraDoServidor();
    auto campo = [this](const char* nome) { return CDSInterrupcoes.FieldByName(QString::fromLatin1(nome)); };
    // Any failure, including the send to the server, undoes the pending changes before rethrowing.
    try {
        CDSInterrupcoes.Append();
        CabecalhoNovoRegistro(CDSInterrupcoes, resposta.Valor(iLote));
        campo("DATA_APONT")->SetAsDateTime(D);
        campo("MOTIVO_FALHA_APTDET")->SetAsLargeInt(CodMotivo);
        campo("DESCRICAO_MOTIVO")->SetAsString(DescricaoMotivo);
        campo("PREVISTA_APONT")->SetAsString(TUtilSQL::BooleanParaString(Prevista));
        campo("TIPOINTERRUPCAO_MOTIVO")->SetAsVariant(resposta.Valor(iTipo));
        campo("OBSERVACAO_APONT")->SetAsString(QString());
        // The record keeps only the time of day as its start. The date goes in DATA_APONT.
        campo("HORAINICIO_APONT")->SetAsDateTime(TimeOf(D));
        campo("PROCESSO_APONT")->SetAsInteger(pcsInterrupcao);
        campo("VALOR_APTDET")->SetAsInteger(0);
        CDSInterrupcoes.Post();
        AplicarSemErros(CDSInterrupcoes);
    } catch (...) {
        DesfazerAlteracoes();
        throw;
    }
}

// Finishes the interruption that SelecionaInterrupcaoNaoFinalizada leaves under the cursor, using
// the server's time.
void TDMMobileCadPCP_CicloProdutivo::FinalizarInterrupcao()
{
    PrepararAcao();
    if (!SelecionaInterrupcaoNaoFinalizada())
        throw Exception(
            QStringLiteral("Não é possível finalizar uma interrupção, pois não foi encontrada uma iniciada"));
    const TDateTime D = FServidor->HoraDoServidor();
    try {
        FinalizarRegistroAberto(CDSInterrupcoes, D);
        AplicarSemErros(CDSInterrupcoes);
    } catch (...) {
        DesfazerAlteracoes();
        throw;
    }
}

// Edits the record under the cursor. The end is the time of day of D, and the total is the Duracao
// from start to end.
void TDMMobileCadPCP_CicloProdutivo::FinalizarRegistroAberto(TClientDataSet& DataSet, TDateTime D)
{
    DataSet.Edit();
    TField* fim = DataSet.FieldByName(QStringLiteral("HORAFIM_APONT"));
    fim->SetAsDateTime(TimeOf(D));
    const TDateTime inicio = DataSet.FieldByName(QStringLiteral("HORAINICIO_APONT"))->AsDateTime();
    DataSet.FieldByName(QStringLiteral("TEMPOTOTAL_APONT"))
        ->SetAsDateTime(TTemposDoCiclo::Duracao(inicio, fim->AsDateTime()));
    DataSet.Post();
}

// A non-zero code edits the record under the cursor. The code itself does not locate the record,
// so the caller must position it first. A zero code appends a new record dated with the cycle's
// execution date.
void TDMMobileCadPCP_CicloProdutivo::GravarInterrupcao(int64_t CodigoInterrupcao, int64_t CodigoMotivo,
                                                       const QString& DescricaoMotivo, bool Prevista,
                                                       TDateTime HoraInicio, TDateTime HoraFim)
{
    PrepararAcao();
    auto campo = [this](const char* nome) { return CDSInterrupcoes.FieldByName(QString::fromLatin1(nome)); };
    try {
        if (CodigoInterrupcao != 0) {
            // Another reason brings its own kind (stopped or working), which the apportionment and
            // the screens read from the record.
            const bool outroMotivo = campo("MOTIVO_FALHA_APTDET")->AsLargeInt() != CodigoMotivo;
            // The server is asked for the kind only when the reason changed, before the record is
            // put into editing.
            const Variant tipo = outroMotivo ? FServidor->ExecuteScalar(SQLTipoDaInterrupcao(CodigoMotivo)) : Variant();
            CDSInterrupcoes.Edit();
            if (outroMotivo)
                campo("TIPOINTERRUPCAO_MOTIVO")->SetAsVariant(tipo);
        } else {
            TLoteDeChamadas lote;
            const int iLote = PedirDadosNovoRegistro(lote);
            const int iTipo = Escalar(lote, SQLTipoDaInterrupcao(CodigoMotivo));
            const TRespostaDeLote resposta = FServidor->ExecutarLote(lote);
            CDSInterrupcoes.Append();
            CabecalhoNovoRegistro(CDSInterrupcoes, resposta.Valor(iLote));
            campo("DATA_APONT")->SetAsDateTime(
                CDSCadastro.FieldByName(QStringLiteral("DTEXECUCAO_CICLOPCP"))->AsDateTime());
            campo("TIPOINTERRUPCAO_MOTIVO")->SetAsVariant(resposta.Valor(iTipo));
            campo("OBSERVACAO_APONT")->SetAsString(QString());
            campo("PROCESSO_APONT")->SetAsInteger(pcsInterrupcao);
            campo("VALOR_APTDET")->SetAsInteger(0);
        }
        // A start and reason are always written. A given end is written together with the total
        // computed from it.
        campo("HORAINICIO_APONT")->SetAsDateTime(HoraInicio);
        // -1: no end given; the record stays open rather than storing an impossible time.
        if (HoraFim != -1) {
            campo("HORAFIM_APONT")->SetAsDateTime(HoraFim);
            campo("TEMPOTOTAL_APONT")->SetAsDateTime(TTemposDoCiclo::Duracao(HoraInicio, HoraFim));
        }
        campo("MOTIVO_FALHA_APTDET")->SetAsLargeInt(CodigoMotivo);
        campo("DESCRICAO_MOTIVO")->SetAsString(DescricaoMotivo);
        campo("PREVISTA_APONT")->SetAsString(TUtilSQL::BooleanParaString(Prevista));
        CDSInterrupcoes.Post();
    } catch (...) {
        DesfazerAlteracoes();
        throw;
    }
    // Applied only after the record was posted. A failure here is not undone by the catch above.
    AplicarAlteracoesDetalhe(CDSInterrupcoes);
}

void TDMMobileCadPCP_CicloProdutivo::ExcluirInterrupcaoSelecionada()
{
    PrepararAcao();
    // Deletes the record under the cursor, which the caller must have selected.
    CDSInterrupcoes.Delete();
    AplicarAlteracoesDetalhe(CDSInterrupcoes);
}

bool TDMMobileCadPCP_CicloProdutivo::VerificarConflitoEmTempoDeInterrupcao(int64_t CodigoIgnorar,
                                                                           TDateTime HoraInicio, TDateTime HoraFim)
{
    // An interruption is checked against both lists. CodigoIgnorar is skipped only among the
    // interruptions.
    return VerificarConflito(CDSInterrupcoes, CDSAjustesMaq, CodigoIgnorar, HoraInicio, HoraFim);
}

bool TDMMobileCadPCP_CicloProdutivo::VerificarConflitoEmTempoDeAjusteDeMaquina(int64_t CodigoIgnorar,
                                                                               TDateTime HoraInicio,
                                                                               TDateTime HoraFim)
{
    // Same check with the lists swapped, so the skipped code refers to an adjustment.
    return VerificarConflito(CDSAjustesMaq, CDSInterrupcoes, CodigoIgnorar, HoraInicio, HoraFim);
}

bool TDMMobileCadPCP_CicloProdutivo::SelecionarAjusteNaoFinalizado()
{
    // Only a missing end counts as open here. The cursor stays on the record found.
    TField* fim = CDSAjustesMaq.FieldByName(QStringLiteral("HORAFIM_APONT"));
    for (CDSAjustesMaq.First(); !CDSAjustesMaq.Eof(); CDSAjustesMaq.Next()) {
        if (fim->IsNull())
            return true;
    }
    return false;
}

// Returns the index of the planned-time answer, or -1 when there is no item in normal flow. With a
// different normal-flow sector, the time is asked for the item in that sector.
int TDMMobileCadPCP_CicloProdutivo::PedirAjustePrevisto(TLoteDeChamadas& lote, int32_t CodigoItem, int32_t Setor,
                                                        TCentroDeTrabalho* SetorFluxNormal)
{
    const int32_t N = SetorFluxNormal ? SetorFluxNormal->Codigo() : 0;
    if (N != 0 && N != Setor)
        return Escalar(lote, SQLTempoAjustesItemSetor(CodigoItem, N));
    return CodigoItem != 0 ? Escalar(lote, SQLTempoAjustesItemSetor(CodigoItem, Setor)) : -1;
}

void TDMMobileCadPCP_CicloProdutivo::PreencherItemEMotivo(TItem* Item, TMotivoAjusteDeMaquina* Motivo)
{
    auto campo = [this](const char* nome) { return CDSAjustesMaq.FieldByName(QString::fromLatin1(nome)); };
    // A missing reason is stored as code 0 and "INDEFINIDO".
    campo("MOTIVO_FALHA_APTDET")->SetAsInteger(Motivo ? Motivo->Codigo() : 0);
    campo("DESCRICAO_MOTIVO")->SetAsString(Motivo ? Motivo->Descricao() : QStringLiteral("INDEFINIDO"));
    TItem padrao;
    // A missing item fills the fields from a default TItem.
    TItem* item = Item ? Item : &padrao;
    campo("ITEM_APONT")->SetAsInteger(item->Codigo());
    campo("VARIACAO_APONT")->SetAsInteger(item->Variacao()->Codigo());
    campo("COR_APONT")->SetAsInteger(item->Cor()->Codigo());
    campo("ACABAMENTO_APONT")->SetAsInteger(item->Acabamento()->Codigo());
    campo("DESCRICAO_ITEM")->SetAsString(item->Descricao());
    campo("DESCRICAO_VARIACAO")->SetAsString(item->Variacao()->Descricao());
    campo("DESCRICAO_COR")->SetAsString(item->Cor()->Descricao());
    campo("DESCRICAO_ACABAMENTO")->SetAsString(item->Acabamento()->Descricao());
}

void TDMMobileCadPCP_CicloProdutivo::PreencherFluxoEAjustePrevisto(TCentroDeTrabalho* SetorFluxNormal,
                                                                   TDateTime Previsto)
{
    auto campo = [this](const char* nome) { return CDSAjustesMaq.FieldByName(QString::fromLatin1(nome)); };
    const int32_t N = SetorFluxNormal ? SetorFluxNormal->Codigo() : 0;
    const int32_t setor = campo("SETOR_APONT")->AsInteger();
    // A different normal-flow sector marks the record as alternative flow (1) and keeps that
    // sector. Otherwise it is normal flow with no sector.
    if (N != 0 && N != setor) {
        campo("FLUXO_APONT")->SetAsInteger(1);
        campo("SETOR_NORMAL_APONT")->SetAsInteger(N);
        campo("DESCRICAO_SETOR_NORMAL")->SetAsString(SetorFluxNormal->Descricao());
    } else {
        campo("FLUXO_APONT")->SetAsInteger(0);
        campo("SETOR_NORMAL_APONT")->SetAsInteger(0);
        campo("DESCRICAO_SETOR_NORMAL")->SetAsString(QStringLiteral("INDEFINIDO"));
    }
    // Set last on purpose: this value is what the record keeps (the field hooks' own refresh is
    // held back while the record is filled, see TPrevisaoDoAjusteAdiada).
    campo("TEMPOAJUSTES_ITEM_SETOR")->SetAsDateTime(Previsto);
}

// Starts an adjustment at the server's time. It refuses one already open, gets the code, lot and
// planned time in one lot, and fills the record with the field hooks' forecast refresh held back.
void TDMMobileCadPCP_CicloProdutivo::IniciarAjusteDeMaquina(TItem* Item, TMotivoAjusteDeMaquina* Motivo,
                                                            TCentroDeTrabalho* SetorFluxNormal)
{
    PrepararAcao();
    if (TemRegistroAberto(CDSAjustesMaq))
        throw Exception(QStringLiteral("Já existe um ajuste de máquina iniciado neste ciclo"));
    TLoteDeChamadas lote;
    const int iLote = PedirDadosNovoRegistro(lote);
    const int iPrevisto =
        PedirAjustePrevisto(lote, Item ? Item->Codigo() : 0,
                            CDSCadastro.FieldByName(QStringLiteral("SETOR_CICLOPCP"))->AsInteger(), SetorFluxNormal);
    const TRespostaDeLote resposta = FServidor->ExecutarLote(lote);
    const TDateTime D = FServidor->HoraDoServidor();
    auto campo = [this](const char* nome) { return CDSAjustesMaq.FieldByName(QString::fromLatin1(nome)); };
    try {
        // Held across the whole fill, so that changing the item or sector does not query a
        // forecast before the batch answer is written.
        TPrevisaoDoAjusteAdiada adiada(*this);
        CDSAjustesMaq.Append();
        CabecalhoNovoRegistro(CDSAjustesMaq, resposta.Valor(iLote));
        campo("DATA_APONT")->SetAsDateTime(D);
        campo("GRADE_APONT")->SetAsInteger(0);
        PreencherItemEMotivo(Item, Motivo);
        campo("HORAINICIO_APONT")->SetAsDateTime(TimeOf(D));
        campo("PROCESSO_APONT")->SetAsInteger(pcsAjusteDeMaquina);
        campo("VALOR_APTDET")->SetAsInteger(0);
        campo("OBSERVACAO_APONT")->SetAsString(QString());
        PreencherFluxoEAjustePrevisto(SetorFluxNormal,
                                      iPrevisto >= 0 ? resposta.Valor(iPrevisto).ToDateTime() : TDateTime(0));
        CDSAjustesMaq.Post();
        AplicarSemErros(CDSAjustesMaq);
    } catch (...) {
        // Undone like every other change: left pending, the record would travel with the next one.
        DesfazerAlteracoes();
        throw;
    }
}

void TDMMobileCadPCP_CicloProdutivo::FinalizarAjusteDeMaquina()
{
    // The open adjustment must exist before anything else is done. The cursor is left on it for
    // the finish below.
    if (!SelecionarAjusteNaoFinalizado())
        throw Exception(
            QStringLiteral("Não é possível finalizar um ajuste de máquina, pois não foi encontrado um iniciado"));
    PrepararAcao();
    const TDateTime D = FServidor->HoraDoServidor();
    try {
        FinalizarRegistroAberto(CDSAjustesMaq, D);
        AplicarSemErros(CDSAjustesMaq);
    } catch (...) {
        DesfazerAlteracoes();
        throw;
    }
}

void TDMMobileCadPCP_CicloProdutivo::GravarAjusteDeMaquina(TAjusteDeMaquina* AjusteDeMaquina)
{
    PrepararAcao();
    if (!AjusteDeMaquina)
        throw Exception(QStringLiteral(
            "Não foi possível gravar o ajuste de máquina, pois o objeto recebido por parametro é NIL"));
    auto campo = [this](const char* nome) { return CDSAjustesMaq.FieldByName(QString::fromLatin1(nome)); };
    try {
        // A code of 0 means a new record. Any other code edits the record under the cursor.
        const bool novo = AjusteDeMaquina->Codigo() == 0;
        TLoteDeChamadas lote;
        const int iLote = novo ? PedirDadosNovoRegistro(lote) : -1;
        // An existing record keeps its own sector for the planned-time question. A new one takes
        // the cycle's sector.
        const int32_t setor = novo ? CDSCadastro.FieldByName(QStringLiteral("SETOR_CICLOPCP"))->AsInteger()
                                   : campo("SETOR_APONT")->AsInteger();
        const int iPrevisto = PedirAjustePrevisto(
            lote, AjusteDeMaquina->Item() ? AjusteDeMaquina->Item()->Codigo() : 0, setor,
            AjusteDeMaquina->SetorDeFluxoNormal());
        const TRespostaDeLote resposta = FServidor->ExecutarLote(lote);
        // Created after the round trip, it holds back the hooks' refresh only while the fields are
        // filled.
        TPrevisaoDoAjusteAdiada adiada(*this);
        if (!novo) {
            CDSAjustesMaq.Edit();
        } else {
            CDSAjustesMaq.Append();
            CabecalhoNovoRegistro(CDSAjustesMaq, resposta.Valor(iLote));
            campo("DATA_APONT")->SetAsDateTime(
                CDSCadastro.FieldByName(QStringLiteral("DTEXECUCAO_CICLOPCP"))->AsDateTime());
            campo("GRADE_APONT")->SetAsInteger(0);
        }
        PreencherItemEMotivo(AjusteDeMaquina->Item(), AjusteDeMaquina->Motivo());
        campo("HORAINICIO_APONT")->SetAsDateTime(AjusteDeMaquina->Inicio());
        // An end of -1 leaves the record open, and its end and total keep whatever they held.
        if (AjusteDeMaquina->Fim() != -1) {
            campo("HORAFIM_APONT")->SetAsDateTime(AjusteDeMaquina->Fim());
            campo("TEMPOTOTAL_APONT")
                ->SetAsDateTime(TTemposDoCiclo::Duracao(AjusteDeMaquina->Inicio(), AjusteDeMaquina->Fim()));
        }
        campo("PROCESSO_APONT")->SetAsInteger(pcsAjusteDeMaquina);
        campo("VALOR_APTDET")->SetAsInteger(0);
        campo("OBSERVACAO_APONT")->SetAsString(QString());
        PreencherFluxoEAjustePrevisto(AjusteDeMaquina->SetorDeFluxoNormal(), iPrevisto >= 0
                                                                                  ? resposta.Valor(iPrevisto).ToDateTime()
                                                                                  : TDateTime(0));
        CDSAjustesMaq.Post();
    } catch (...) {
        DesfazerAlteracoes();
        throw;
    }
    // The apply happens outside the try, so a failure there leaves the posted change pending.
    AplicarAlteracoesDetalhe(CDSAjustesMaq);
}

void TDMMobileCadPCP_CicloProdutivo::ExcluirAjusteDeMaquinaSelecionado()
{
    PrepararAcao();
    // Deletes the adjustment under the cursor and sends the deletion right away.
    CDSAjustesMaq.Delete();
    AplicarAlteracoesDetalhe(CDSAjustesMaq);
}
