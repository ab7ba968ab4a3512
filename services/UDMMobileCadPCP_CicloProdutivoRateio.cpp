// Time apportionment, cycle time analysis and the forecasts they read.
#include "UDMMobileCadPCP_CicloProdutivo.h"

#include "CicloProdutivoAuxiliares.h"

#include <ClassCaixasDeDialogos.h>
#include <ClassFuncoesData.h>
#include <ClassFuncoesNumero.h>

#include <QSet>
#include <QStringList>

#include <algorithm>

namespace {

using CicloAux::EditarSeNecessario;
using CicloAux::Editando;
using CicloAux::TControlesDesabilitados;

// True only when the dataset has no rows and is not inserting, so a record being appended counts
// as a record and still gets its forecast filled in.
bool SemRegistros(const TClientDataSet& ds)
{
    return ds.IsEmpty() && ds.State() != dsInsert;
}

// Formats a time held as a fraction of a day as hours, minutes and seconds, adding milliseconds
// only when asked.
QString H(TDateTime valor, bool milissegundos = false)
{
    return TFuncoesData::DateTimeParaHMS(valor, milissegundos);
}

Currency Percentual(double valor)
{
    // Percentages pass through Arredondar with 1 and 0.00001 before becoming Currency, so every
    // percentage field gets the same rounding.
    return Currency::FromDouble(TFuncoesNumero::Arredondar(valor, 1, 0.00001));
}

// weight × quantity the way variant arithmetic does it: exact when the weight is a currency value.
Currency FatorVezesQuantidade(const Variant& fator, Currency quantidade)
{
    // A currency weight times a currency quantity stays in fixed point. Any other variant goes
    // through double, and FromDouble may then differ from the fixed-point product in the last
    // places.
    if (fator.Type() == TVarType::Currency)
        return fator.ToCurrency() * quantidade;
    return Currency::FromDouble(fator.ToDouble() * quantidade.ToDouble());
}

// %1 is the item code and %2 the sector. Only the first row returned is read.
const QString SQLPrevisaoNormal = QStringLiteral("select\n"
                                                 "  ITEM_SETOR.QTDEPRODHORA_ITEM_SETOR as Qtde,\n"
                                                 "  ITEM_SETOR.TEMPO_ITEM_SETOR as Tempo\n"
                                                 "from ITEM_SETOR\n"
                                                 "where\n"
                                                 "  ITEM_SETOR.ITEM_ITEM_SETOR = %1\n"
                                                 "  and ITEM_SETOR.SETOR_ITEM_SETOR = %2");

// %1 is the item and %2 the normal-flow sector that owns the main ITEM_SETOR row. %3 is the
// current sector, which must be listed as that row's alternative.
const QString SQLPrevisaoAlternativa =
    QStringLiteral("select\n"
                   "  ITEM_SETOR_ALTERNATIVO.QTDEPRODHORA_ITEM_SETOR_ALT as Qtde,\n"
                   "  ITEM_SETOR_ALTERNATIVO.TEMPO_ITEM_SETOR_ALT as Tempo\n"
                   "from ITEM_SETOR\n"
                   "  inner join ITEM_SETOR_ALTERNATIVO on (ITEM_SETOR_ALTERNATIVO.PRINCIPAL_ITEM_SETOR_ALT = "
                   "ITEM_SETOR.AUTOINC_ITEM_SETOR)\n"
                   "where\n"
                   "  ITEM_SETOR.ITEM_ITEM_SETOR = %1\n"
                   "  and ITEM_SETOR.SETOR_ITEM_SETOR = %2\n"
                   "  and ITEM_SETOR_ALTERNATIVO.SETOR_ITEM_SETOR_ALT = %3");

// Scalar form of the adjustment forecast. %1 is the item and %2 the sector.
const QString SQLAjusteNormal = QStringLiteral("select ITEM_SETOR.TEMPOAJUSTES_ITEM_SETOR\n"
                                               "from ITEM_SETOR\n"
                                               "where\n"
                                               "  ITEM_SETOR.ITEM_ITEM_SETOR = %1\n"
                                               "  and ITEM_SETOR.SETOR_ITEM_SETOR = %2");

// Scalar form for an alternative sector, with the same placeholders as SQLPrevisaoAlternativa.
const QString SQLAjusteAlternativo =
    QStringLiteral("select ITEM_SETOR_ALTERNATIVO.TEMPOAJUSTES_ITEM_SETOR_ALT\n"
                   "from ITEM_SETOR\n"
                   "  inner join ITEM_SETOR_ALTERNATIVO on (ITEM_SETOR_ALTERNATIVO.PRINCIPAL_ITEM_SETOR_ALT = "
                   "ITEM_SETOR.AUTOINC_ITEM_SETOR)\n"
                   "where\n"
                   "  ITEM_SETOR.ITEM_ITEM_SETOR = %1\n"
                   "  and ITEM_SETOR.SETOR_ITEM_SETOR = %2\n"
                   "  and ITEM_SETOR_ALTERNATIVO.SETOR_ITEM_SETOR_ALT = %3");

// The forecasts of many items in one sector: the items' own (normal flow, "Normal" 0) and, for items
// logged as made here in place of their normal-flow sector, as that sector's alternative.
const QString SQLPrevisoesNormais = QStringLiteral("select\n"
                                                   "  ITEM_SETOR.ITEM_ITEM_SETOR as Item,\n"
                                                   "  0 as Normal,\n"
                                                   "  ITEM_SETOR.%1 as Qtde,\n"
                                                   "  ITEM_SETOR.%2 as Tempo\n"
                                                   "from ITEM_SETOR\n"
                                                   "where\n"
                                                   "  ITEM_SETOR.SETOR_ITEM_SETOR = %3\n"
                                                   "  and ITEM_SETOR.ITEM_ITEM_SETOR in (%4)");

// The column placeholders get "_ALT" appended, so callers pass the base column names. "Normal"
// returns the normal-flow sector so each row maps back to an (item, sector) key. Because %4 and %5
// are separate lists, rows can come back for item and sector combinations that were never asked
// for. They are stored, but lookups only use the keys that were asked for.
const QString SQLPrevisoesAlternativas =
    QStringLiteral("select\n"
                   "  ITEM_SETOR.ITEM_ITEM_SETOR as Item,\n"
                   "  ITEM_SETOR.SETOR_ITEM_SETOR as Normal,\n"
                   "  ITEM_SETOR_ALTERNATIVO.%1_ALT as Qtde,\n"
                   "  ITEM_SETOR_ALTERNATIVO.%2_ALT as Tempo\n"
                   "from ITEM_SETOR\n"
                   "  inner join ITEM_SETOR_ALTERNATIVO on (ITEM_SETOR_ALTERNATIVO.PRINCIPAL_ITEM_SETOR_ALT = "
                   "ITEM_SETOR.AUTOINC_ITEM_SETOR)\n"
                   "where\n"
                   "  ITEM_SETOR_ALTERNATIVO.SETOR_ITEM_SETOR_ALT = %3\n"
                   "  and ITEM_SETOR.ITEM_ITEM_SETOR in (%4)\n"
                   "  and ITEM_SETOR.SETOR_ITEM_SETOR in (%5)");

// Codes per "in" list, well below the database's limit of a list.
constexpr int CodigosPorLista = 500;

// Builds the text of an "in" list, for example {3, 17} gives "3, 17". Callers pass only non-empty
// chunks.
QString Lista(const QList<int32_t>& codigos)
{
    QStringList textos;
    textos.reserve(codigos.size());
    for (int32_t c : codigos)
        textos << QString::number(c);
    return textos.join(QStringLiteral(", "));
}

// The readers that answer the forecasts of the given (item, normal-flow sector or 0) pairs in sector S.
QStringList SQLsDePrevisoes(const QSet<QPair<int32_t, int32_t>>& chaves, int32_t S, const QString& colunaQtde,
                            const QString& colunaTempo)
{
    // Keys with sector 0 go to the normal query. The others add their item and their normal-flow
    // sector to the alternative query.
    QSet<int32_t> normais;
    QSet<int32_t> itensAlternativos;
    QSet<int32_t> setoresNormais;
    for (const auto& [item, normal] : chaves) {
        if (normal == 0) {
            normais.insert(item);
        } else {
            itensAlternativos.insert(item);
            setoresNormais.insert(normal);
        }
    }
    // Sorting makes the SQL text the same for the same set, whatever order the QSet iterates in.
    auto ordenada = [](const QSet<int32_t>& conjunto) {
        QList<int32_t> l(conjunto.begin(), conjunto.end());
        std::sort(l.begin(), l.end());
        return l;
    };
    QStringList partes;
    const QList<int32_t> itens = ordenada(normais);
    // Chunks of CodigosPorLista. For example, 1200 normal items give three queries with 500, 500
    // and 200 codes.
    for (qsizetype i = 0; i < itens.size(); i += CodigosPorLista)
        partes << SQLPrevisoesNormais.arg(colunaQtde, colunaTempo, QString::number(S), Lista(itens.mid(i, CodigosPorLista)));
    const QList<int32_t> alternativos = ordenada(itensAlternativos);
    const QString setores = Lista(ordenada(setoresNormais));
    // Every alternative chunk is paired with the full list of normal-flow sectors. When there are
    // no alternative items the loop does not run, so an empty sector list is never used.
    for (qsizetype i = 0; i < alternativos.size(); i += CodigosPorLista)
        partes << SQLPrevisoesAlternativas.arg(colunaQtde, colunaTempo, QString::number(S),
                                               Lista(alternativos.mid(i, CodigosPorLista)), setores);
    // One reader for all of them when they fit: a union keeps them one query.
    if (partes.size() > 1 && partes.size() <= 4)
        return {partes.join(QStringLiteral("\nunion all\n"))};
    // With one part, or more than four, each part stays its own reader. An empty key set gives an
    // empty list, so no reader is added.
    return partes;
}

} // namespace

void TDMMobileCadPCP_CicloProdutivo::AtualizarPrevisoesDoSetor()
{
    // Every forecast the new sector changes, asked in one batch; then the same walks as one record's
    // refresh, reading the answers instead of asking per record.
    const int32_t S = CDSCadastro.FieldByName(QStringLiteral("SETOR_CICLOPCP"))->AsInteger();
    // A normal-flow sector equal to the current one counts as normal flow. For example, with S =
    // 5, a record with normal 5 gives (item, 0) and a record with normal 7 gives (item, 7).
    auto chaveDe = [S](TClientDataSet& ds) {
        const int32_t item = ds.FieldByName(QStringLiteral("ITEM_APONT"))->AsInteger();
        const int32_t normal = ds.FieldByName(QStringLiteral("SETOR_NORMAL_APONT"))->AsInteger();
        return qMakePair(item, normal != 0 && normal != S ? normal : 0);
    };
    // Records without an item are left out. A cycle with no sector gives no keys, and the
    // per-record refresh then clears or defaults those records by itself.
    auto chaves = [&](TClientDataSet& ds) {
        QSet<QPair<int32_t, int32_t>> c;
        if (S == 0 || SemRegistros(ds))
            return c;
        TControlesDesabilitados sem(ds);
        for (ds.First(); !ds.Eof(); ds.Next())
            if (ds.FieldByName(QStringLiteral("ITEM_APONT"))->AsInteger() != 0)
                c.insert(chaveDe(ds));
        return c;
    };

    // Production and adjustment readers travel in one lot and one round trip. The indexes returned
    // by Adicionar are kept to find each reader's answer in the response.
    TLoteDeChamadas lote;
    QList<int> leitoresProducao;
    QList<int> leitoresAjuste;
    for (const QString& sql : SQLsDePrevisoes(chaves(CDSItensProduzidos), S, QStringLiteral("QTDEPRODHORA_ITEM_SETOR"),
                                              QStringLiteral("TEMPO_ITEM_SETOR")))
        leitoresProducao << lote.Adicionar(QStringLiteral("TSMConexao.ExecuteReader"), {sql, -1, true});
    // The same column fills both placeholders, so "Qtde" and "Tempo" both carry the adjustment
    // time. Only "Tempo" is read below.
    for (const QString& sql : SQLsDePrevisoes(chaves(CDSAjustesMaq), S, QStringLiteral("TEMPOAJUSTES_ITEM_SETOR"),
                                              QStringLiteral("TEMPOAJUSTES_ITEM_SETOR")))
        leitoresAjuste << lote.Adicionar(QStringLiteral("TSMConexao.ExecuteReader"), {sql, -1, true});
    const TRespostaDeLote resposta = FServidor->ExecutarLote(lote);

    TPrevisoes previsoes;
    for (int i : leitoresProducao) {
        const TDataPacket linhas = TDataPacket::FromVariant(resposta.Valor(i));
        for (int r = 0; r < linhas.RowCount(); ++r) {
            const auto chave = qMakePair(linhas.Value(r, QStringLiteral("Item")).ToInt(),
                                         linhas.Value(r, QStringLiteral("Normal")).ToInt());
            // The first row for a key wins. Repeats from the union or from other chunks are
            // ignored.
            if (!previsoes.Producao.contains(chave))
                previsoes.Producao.insert(chave, {linhas.Value(r, QStringLiteral("Qtde")).ToCurrency(),
                                                  linhas.Value(r, QStringLiteral("Tempo")).ToDateTime()});
        }
    }
    for (int i : leitoresAjuste) {
        const TDataPacket linhas = TDataPacket::FromVariant(resposta.Valor(i));
        for (int r = 0; r < linhas.RowCount(); ++r) {
            const auto chave = qMakePair(linhas.Value(r, QStringLiteral("Item")).ToInt(),
                                         linhas.Value(r, QStringLiteral("Normal")).ToInt());
            if (!previsoes.Ajuste.contains(chave))
                previsoes.Ajuste.insert(chave, linhas.Value(r, QStringLiteral("Tempo")).ToDateTime());
        }
    }

    {
        // Each record is refreshed with the batch answers. A key missing from them gives quantity
        // 0 and time 0, not a per-record query.
        TControlesDesabilitados sem(CDSItensProduzidos);
        for (CDSItensProduzidos.First(); !CDSItensProduzidos.Eof(); CDSItensProduzidos.Next())
            AtualizarProducaoPorHoraPrevista(&previsoes);
    }
    // Adjustment records fall back to the sector's default time when their key has no answer, as
    // in the per-record path.
    TControlesDesabilitados sem(CDSAjustesMaq);
    for (CDSAjustesMaq.First(); !CDSAjustesMaq.Eof(); CDSAjustesMaq.Next())
        AtualizarTempoAjustePrevisto(&previsoes);
}

// Only adds readers to the caller's lot and returns their indexes. The caller runs the lot, then
// hands the response, these indexes and the same item list to GuardarPrevisoesDeProducao. With no
// sector, or only item 0, no readers are added.
QList<int> TDMMobileCadPCP_CicloProdutivo::PedirPrevisoesDeProducao(TLoteDeChamadas& lote,
                                                                   const QList<QPair<int32_t, int32_t>>& itens) const
{
    const int32_t S = CDSCadastro.FieldByName(QStringLiteral("SETOR_CICLOPCP"))->AsInteger();
    QSet<QPair<int32_t, int32_t>> chaves;
    for (const auto& [item, normal] : itens)
        if (S != 0 && item != 0)
            chaves.insert(qMakePair(item, normal != 0 && normal != S ? normal : 0));
    QList<int> leitores;
    for (const QString& sql : SQLsDePrevisoes(chaves, S, QStringLiteral("QTDEPRODHORA_ITEM_SETOR"),
                                              QStringLiteral("TEMPO_ITEM_SETOR")))
        leitores << lote.Adicionar(QStringLiteral("TSMConexao.ExecuteReader"), {sql, -1, true});
    return leitores;
}

// Builds the forecast cache from a lot run after PedirPrevisoesDeProducao. The pairs must be the
// ones that were asked for, so the keys derived here match the ones there.
void TDMMobileCadPCP_CicloProdutivo::GuardarPrevisoesDeProducao(const TRespostaDeLote& resposta,
                                                                const QList<int>& leitores,
                                                                const QList<QPair<int32_t, int32_t>>& itens)
{
    const int32_t S = CDSCadastro.FieldByName(QStringLiteral("SETOR_CICLOPCP"))->AsInteger();
    TPrevisoes previsoes;
    for (int i : leitores) {
        const TDataPacket linhas = TDataPacket::FromVariant(resposta.Valor(i));
        for (int r = 0; r < linhas.RowCount(); ++r) {
            const auto chave = qMakePair(linhas.Value(r, QStringLiteral("Item")).ToInt(),
                                         linhas.Value(r, QStringLiteral("Normal")).ToInt());
            if (!previsoes.Producao.contains(chave))
                previsoes.Producao.insert(chave, {linhas.Value(r, QStringLiteral("Qtde")).ToCurrency(),
                                                  linhas.Value(r, QStringLiteral("Tempo")).ToDateTime()});
        }
    }
    // A pair the server has no forecast for reads as none, as its own question would have answered.
    for (const auto& [item, normal] : itens) {
        // The pair is normalised with the same rule as the request, so a record whose normal-flow
        // sector equals the cycle's sector finds its (item, 0) entry.
        const auto chave = qMakePair(item, normal != 0 && normal != S ? normal : 0);
        if (!previsoes.Producao.contains(chave))
            previsoes.Producao.insert(chave, {Currency(), TDateTime(0)});
    }
    // Replaces any earlier cache. AtualizarProducaoPorHoraPrevista without arguments reads it
    // before it would ask the server.
    FPrevisoesPedidas = std::move(previsoes);
}

// Adds the current interruption record to the totals. Type 1 counts as stopped and type 2 as
// working. Any other type only adds to the overall total. Records marked "S" also add to the
// planned total.
void TDMMobileCadPCP_CicloProdutivo::SomarTempoInterrupcoes()
{
    const TDateTime tempo = CDSInterrupcoes.FieldByName(QStringLiteral("TEMPOTOTAL_APONT"))->AsDateTime();
    FTempoInterrupcoes = FTempoInterrupcoes + tempo;
    const int tipo = CDSInterrupcoes.FieldByName(QStringLiteral("TIPOINTERRUPCAO_MOTIVO"))->AsInteger();
    if (tipo == 1)
        FTempoInterrupcoes_Parado = FTempoInterrupcoes_Parado + tempo;
    else if (tipo == 2)
        FTempoInterrupcoes_Trabalhando = FTempoInterrupcoes_Trabalhando + tempo;
    if (CDSInterrupcoes.FieldByName(QStringLiteral("PREVISTA_APONT"))->AsString() == QLatin1String("S"))
        FTempoTotalPrevistoInterrup = FTempoTotalPrevistoInterrup + tempo;
}

// Adds the current adjustment's actual time and its planned time, which is read from the record's
// TEMPOAJUSTES_ITEM_SETOR field.
void TDMMobileCadPCP_CicloProdutivo::SomarTempoAjustesMaq()
{
    FTempoAjustesMaq =
        FTempoAjustesMaq + CDSAjustesMaq.FieldByName(QStringLiteral("TEMPOTOTAL_APONT"))->AsDateTime();
    FTempoTotalPrevistoAjuste =
        FTempoTotalPrevistoAjuste + CDSAjustesMaq.FieldByName(QStringLiteral("TEMPOAJUSTES_ITEM_SETOR"))->AsDateTime();
}

// Shows the parts of the negative balance, then throws EAbort to end the calculation with no
// further error message.
void TDMMobileCadPCP_CicloProdutivo::RecusarTempoNegativo()
{
    const QString CR = QStringLiteral("\r");
    TCaixasDeDialogo::Informacao(
        QStringLiteral("Tempo a ratear pelos itens produzidos está negativo, confira:") + CR +
        QStringLiteral("  (+) Tempo do Ciclo Produtivo....: ") +
        H(CDSCadastro.FieldByName(QStringLiteral("TEMPO_TOTAL_CICLOPCP"))->AsDateTime()) + CR +
        QStringLiteral("  (-) Tempo em Interrupções.......: ") + H(FTempoInterrupcoes) + CR +
        QStringLiteral("  (-) Tempo em Ajustes de Máquinas: ") + H(FTempoAjustesMaq) + CR +
        QStringLiteral("  (=) Tempo a ratear..............: ") + H(FTempoDistribuir, true));
    throw EAbort();
}

// Resets every total, sums interruptions and adjustments, and asks the server for one weight per
// produced item. It then spreads the remaining time by weight times quantity, adds the results up
// per process, and stores the totals on the master record with a Post. Both refusals of negative
// time happen before any produced item is changed.
void TDMMobileCadPCP_CicloProdutivo::RatearTempoECalcularCronoanalise()
{
    FTempoInterrupcoes = 0;
    FTempoInterrupcoes_Parado = 0;
    FTempoInterrupcoes_Trabalhando = 0;
    FTempoAjustesMaq = 0;
    FTempoProduzindo = 0;
    FTempoRetrabalhando = 0;
    FTempoTotalPrevistoProducao = 0;
    FTempoTotalPrevistoAjuste = 0;
    FTempoTotalPrevistoInterrup = 0;

    {
        TControlesDesabilitados sem(CDSInterrupcoes);
        for (CDSInterrupcoes.First(); !CDSInterrupcoes.Eof(); CDSInterrupcoes.Next())
            SomarTempoInterrupcoes();
    }
    {
        TControlesDesabilitados sem(CDSAjustesMaq);
        for (CDSAjustesMaq.First(); !CDSAjustesMaq.Eof(); CDSAjustesMaq.Next())
            SomarTempoAjustesMaq();
    }

    auto mestre = [this](const char* nome) { return CDSCadastro.FieldByName(QString::fromLatin1(nome)); };
    const TDateTime tempoTotal = mestre("TEMPO_TOTAL_CICLOPCP")->AsDateTime();
    const int32_t formula = mestre("FORMULARATEIO_CICLOPCP")->AsInteger();
    // For example, a 8:00 cycle with 1:00 of interruptions and 0:30 of adjustments leaves 6:30 to
    // spread.
    FTempoDistribuir = tempoTotal - FTempoInterrupcoes - FTempoAjustesMaq;
    // Times are day fractions: stops that fill the cycle exactly leave a rounding remainder of a
    // few nanoseconds, which is nothing to share, not a negative time.
    constexpr double MeioMilissegundo = 0.0005 / 86400.0;
    if (FTempoDistribuir.Value() < 0 && FTempoDistribuir.Value() > -MeioMilissegundo)
        FTempoDistribuir = 0;

    // With a formula, the refusal comes before the master record is edited or the server is asked
    // for weights.
    if (formula > 0 && FTempoDistribuir < 0 && !CDSItensProduzidos.IsEmpty())
        RecusarTempoNegativo();

    // The master record is edited before the walks, so the totals written at the end go in under
    // the single Post.
    EditarSeNecessario(CDSCadastro);

    TVariantArray LFatoresRateio;
    if (!CDSItensProduzidos.IsEmpty()) {
        // The server receives the produced items' data and the formula. Its answer is read by
        // position, one weight per record in dataset order.
        const Variant pesos = FServidor->ExecuteMethods(
            QStringLiteral("TSMCadPCP_CicloProdutivo.CalcularFatorRateioItens"),
            {CDSItensProduzidos.DataAsVariant(false), Variant(formula)});
        // A non-array answer leaves the list empty, and the count check below then refuses it.
        if (pesos.IsArray())
            LFatoresRateio = pesos.ToArray();
        // A short answer would shift every weight onto the wrong item; refuse it before touching any.
        if (LFatoresRateio.size() < CDSItensProduzidos.RecordCount())
            throw Exception(QStringLiteral("O servidor retornou %1 fatores de rateio para %2 itens produzidos")
                                .arg(LFatoresRateio.size())
                                .arg(CDSItensProduzidos.RecordCount()));
    }

    TClientDataSet& I = CDSItensProduzidos;
    TControlesDesabilitados sem(I);
    TField* fator = I.FieldByName(QStringLiteral("FATORRATEIOTEMPO_APONT"));
    TField* quantidade = I.FieldByName(QStringLiteral("QUANTIDADE_APONT"));
    TField* tempo = I.FieldByName(QStringLiteral("TEMPOTOTAL_APONT"));
    TField* processo = I.FieldByName(QStringLiteral("PROCESSO_APONT"));
    TField* tempoItemSetor = I.FieldByName(QStringLiteral("TEMPO_ITEM_SETOR"));

    // First walk: stores each weight on its record and sums weight times quantity.
    int LCont = 0;
    Currency SomaFatorXQtde;
    for (I.First(); !I.Eof(); I.Next()) {
        I.Edit();
        const Variant& peso = LFatoresRateio.at(LCont);
        fator->SetAsCurrency(peso.ToCurrency());
        SomaFatorXQtde = SomaFatorXQtde + FatorVezesQuantidade(peso, quantidade->AsCurrency());
        ++LCont;
        I.Post();
    }

    // Without a formula the same refusal holds once some item would get a share of a negative time:
    // the server keeps no negative time, and the operator is told why instead of seeing its refusal.
    if (formula == 0 && FTempoDistribuir < 0 && SomaFatorXQtde != Currency(0))
        RecusarTempoNegativo();

    // Second walk: each item gets its share of the remaining time. For example, item A has
    // quantity 10 and weight 1, item B has quantity 5 and weight 2, so the sum is 20 and each gets
    // 50%: 3:15 each out of 6:30. A zero sum gives every item zero time. Only changed values are
    // written.
    for (I.First(); !I.Eof(); I.Next()) {
        double participacao = 0;
        if (SomaFatorXQtde != Currency(0))
            participacao = 100.0 * quantidade->AsCurrency().ToDouble() * fator->AsCurrency().ToDouble() /
                           SomaFatorXQtde.ToDouble();
        const TDateTime T = FTempoDistribuir * participacao / 100.0;
        if (T != tempo->AsDateTime()) {
            I.Edit();
            tempo->SetAsDateTime(T);
            I.Post();
        }
    }

    // Third walk: only production records add planned time (per-piece forecast times quantity) and
    // producing time. Rework adds only actual time, and other processes add nothing.
    for (I.First(); !I.Eof(); I.Next()) {
        const int p = processo->AsInteger();
        if (p == pcsProducao) {
            FTempoTotalPrevistoProducao = FTempoTotalPrevistoProducao +
                                          tempoItemSetor->AsDateTime() * quantidade->AsCurrency().ToDouble();
            FTempoProduzindo = FTempoProduzindo + tempo->AsDateTime();
        } else if (p == pcsRetrabalho) {
            FTempoRetrabalhando = FTempoRetrabalhando + tempo->AsDateTime();
        }
        // Without a formula no weight stays stored, although this run used the server's.
        if (formula == 0 && fator->AsCurrency() != Currency(0)) {
            I.Edit();
            fator->SetAsCurrency(0);
            I.Post();
        }
    }

    // The totals go to the master record, and the Post below stores them together with the edit
    // opened earlier.
    mestre("TEMPOPRODUZINDO_CICLOPCP")->SetAsDateTime(FTempoProduzindo);
    mestre("TEMPORETRABALHANDO_CICLOPCP")->SetAsDateTime(FTempoRetrabalhando);
    mestre("TEMPOAJUSTESMAQ_CICLOPCP")->SetAsDateTime(FTempoAjustesMaq);
    mestre("TEMPOINTERRUPCOES_CICLOPCP")->SetAsDateTime(FTempoInterrupcoes);
    mestre("TEMPOINTERRUPCAO_P_CICLOPCP")->SetAsDateTime(FTempoInterrupcoes_Parado);
    mestre("TEMPOINTERRUPCAO_T_CICLOPCP")->SetAsDateTime(FTempoInterrupcoes_Trabalhando);
    mestre("TEMPOPREVISTOPRODUCAO_CICLOPCP")->SetAsDateTime(FTempoTotalPrevistoProducao);
    mestre("TEMPOPREVISTOAJUSTE_CICLOPCP")->SetAsDateTime(FTempoTotalPrevistoAjuste);
    mestre("TEMPOPREVISTOINTERRUP_CICLOPCP")->SetAsDateTime(FTempoTotalPrevistoInterrup);
    CDSCadastro.Post();
}

// Without a forecast set, the refresh uses FPrevisoesPedidas when it holds this record's key, and
// otherwise asks the server.
void TDMMobileCadPCP_CicloProdutivo::AtualizarProducaoPorHoraPrevista()
{
    AtualizarProducaoPorHoraPrevista(nullptr);
}

// Without a forecast set, the adjustment refresh always asks the server for this record.
void TDMMobileCadPCP_CicloProdutivo::AtualizarTempoAjustePrevisto()
{
    AtualizarTempoAjustePrevisto(nullptr);
}

// Refreshes the current produced item's quantity per hour and per-piece time. A cycle with no
// sector, or a record with no item, gets quantity 0 and an empty time.
void TDMMobileCadPCP_CicloProdutivo::AtualizarProducaoPorHoraPrevista(const TPrevisoes* previsoes)
{
    TClientDataSet& I = CDSItensProduzidos;
    if (SemRegistros(I))
        return;
    const int32_t S = CDSCadastro.FieldByName(QStringLiteral("SETOR_CICLOPCP"))->AsInteger();
    const int32_t item = I.FieldByName(QStringLiteral("ITEM_APONT"))->AsInteger();
    TField* qtdeHora = I.FieldByName(QStringLiteral("QTDEPRODHORA_ITEM_SETOR"));
    TField* tempoPeca = I.FieldByName(QStringLiteral("TEMPO_ITEM_SETOR"));
    if (S == 0 || item == 0) {
        EditarSeNecessario(I);
        qtdeHora->SetAsCurrency(0);
        tempoPeca->Clear();
        return;
    }
    const int32_t normal = I.FieldByName(QStringLiteral("SETOR_NORMAL_APONT"))->AsInteger();
    // A record made in the cycle's own sector is looked up as normal flow, even if
    // SETOR_NORMAL_APONT is filled.
    const bool alternativo = normal != 0 && normal != S;
    Currency qtde;
    TDateTime tempo = 0;
    // The cache is used only when it holds this exact key, so a record it was not built for still
    // gets its own query.
    if (!previsoes && FPrevisoesPedidas && FPrevisoesPedidas->Producao.contains(qMakePair(item, alternativo ? normal : 0)))
        previsoes = &*FPrevisoesPedidas;
    if (previsoes) {
        const auto achada = previsoes->Producao.constFind(qMakePair(item, alternativo ? normal : 0));
        // A key missing from the given forecasts leaves quantity and time at zero.
        if (achada != previsoes->Producao.constEnd()) {
            qtde = achada->first;
            tempo = achada->second;
        }
    } else {
        const QString sql =
            alternativo ? SQLPrevisaoAlternativa.arg(item).arg(normal).arg(S) : SQLPrevisaoNormal.arg(item).arg(S);
        const TDataPacket linhas = TDataPacket::FromVariant(FServidor->ExecuteReader(sql));
        // No ITEM_SETOR row also leaves zeros.
        if (linhas.RowCount() > 0) {
            qtde = linhas.Value(0, QStringLiteral("Qtde")).ToCurrency();
            tempo = linhas.Value(0, QStringLiteral("Tempo")).ToDateTime();
        }
    }
    // The record is put into editing only when a value actually changes, so refreshing an
    // unchanged record leaves it untouched.
    if (qtde != qtdeHora->AsCurrency() || tempo != tempoPeca->AsDateTime()) {
        EditarSeNecessario(I);
        qtdeHora->SetAsCurrency(qtde);
        tempoPeca->SetAsDateTime(tempo);
    }
}

// Does nothing while FPrevisaoDoAjusteAdiada is set, which lets the record-filling code write the
// planned time last without it being overwritten.
void TDMMobileCadPCP_CicloProdutivo::AtualizarTempoAjustePrevisto(const TPrevisoes* previsoes)
{
    TClientDataSet& A = CDSAjustesMaq;
    if (FPrevisaoDoAjusteAdiada || SemRegistros(A))
        return;
    const int32_t S = CDSCadastro.FieldByName(QStringLiteral("SETOR_CICLOPCP"))->AsInteger();
    const TDateTime padrao = CDSCadastro.FieldByName(QStringLiteral("TEMPOPADRAOAJUSTE_SETOR"))->AsDateTime();
    const int32_t item = A.FieldByName(QStringLiteral("ITEM_APONT"))->AsInteger();
    TField* previsto = A.FieldByName(QStringLiteral("TEMPOAJUSTES_ITEM_SETOR"));
    // With no sector or no item, the sector's default adjustment time is used.
    if (S == 0 || item == 0) {
        EditarSeNecessario(A);
        previsto->SetAsDateTime(padrao);
        return;
    }
    const int32_t normal = A.FieldByName(QStringLiteral("SETOR_NORMAL_APONT"))->AsInteger();
    const bool alternativo = normal != 0 && normal != S;
    TDateTime valor = 0;
    if (previsoes) {
        valor = previsoes->Ajuste.value(qMakePair(item, alternativo ? normal : 0), TDateTime(0));
    } else {
        const QString sql =
            alternativo ? SQLAjusteAlternativo.arg(item).arg(normal).arg(S) : SQLAjusteNormal.arg(item).arg(S);
        valor = FServidor->ExecuteScalar(sql).ToDateTime();
    }
    // A zero forecast, whether from the cache or the server, is replaced by the sector's default.
    // So an item with no ITEM_SETOR value still shows a planned time.
    if (valor == 0)
        valor = padrao;
    if (valor != previsto->AsDateTime()) {
        EditarSeNecessario(A);
        previsto->SetAsDateTime(valor);
    }
}

// Fills a cycle's display fields. The "ritmo" strings are actual minus planned time. Cycle
// percentages are taken of the total time, and the interruption breakdown of the interruption
// time. For example, 6:00 producing in an 8:00 cycle gives 75.
void TDMMobileCadPCP_CicloProdutivo::CalcularCamposCiclo(TClientDataSet& DataSet)
{
    auto campo = [&DataSet](const char* nome) { return DataSet.FieldByName(QString::fromLatin1(nome)); };
    const double P = campo("TEMPOPRODUZINDO_CICLOPCP")->AsDateTime();
    const double PP = campo("TEMPOPREVISTOPRODUCAO_CICLOPCP")->AsDateTime();
    const double A = campo("TEMPOAJUSTESMAQ_CICLOPCP")->AsDateTime();
    const double AP = campo("TEMPOPREVISTOAJUSTE_CICLOPCP")->AsDateTime();
    const double I = campo("TEMPOINTERRUPCOES_CICLOPCP")->AsDateTime();
    const double IP = campo("TEMPOPREVISTOINTERRUP_CICLOPCP")->AsDateTime();
    const double T = campo("TEMPO_TOTAL_CICLOPCP")->AsDateTime();

    campo("RitmoDescompassado")->SetAsString(H((P - PP) + (A - AP)));
    campo("RitmoDescompassadoProd")->SetAsString(H(P - PP));
    campo("RitmoDescompassadoAj")->SetAsString(H(A - AP));
    campo("TempoInterrupcaoNaoPrev")->SetAsString(H(I - IP));

    Currency prod, retrab, ajuste, interrup, parado, trabalhando, prev, naoPrev;
    // A zero total leaves the four cycle percentages at zero instead of dividing by zero.
    // Likewise, no interruption time leaves the breakdown at zero.
    if (T > 0) {
        prod = Percentual(P * 100 / T);
        retrab = Percentual(campo("TEMPORETRABALHANDO_CICLOPCP")->AsDateTime() * 100 / T);
        ajuste = Percentual(A * 100 / T);
        interrup = Percentual(I * 100 / T);
    }
    if (I > 0) {
        parado = Percentual(campo("TEMPOINTERRUPCAO_P_CICLOPCP")->AsDateTime() * 100 / I);
        trabalhando = Percentual(campo("TEMPOINTERRUPCAO_T_CICLOPCP")->AsDateTime() * 100 / I);
        prev = Percentual(IP * 100 / I);
        naoPrev = Percentual((I - IP) * 100 / I);
    }
    campo("PercProduzindo")->SetAsCurrency(prod);
    campo("PercRetrabalhando")->SetAsCurrency(retrab);
    campo("PercAjusteMaq")->SetAsCurrency(ajuste);
    campo("PercInterrupcoes")->SetAsCurrency(interrup);
    campo("PercInterrupcoesP")->SetAsCurrency(parado);
    campo("PercInterrupcoesT")->SetAsCurrency(trabalhando);
    campo("PercInterrupcoesPrev")->SetAsCurrency(prev);
    campo("PercInterrupcoesNPrev")->SetAsCurrency(naoPrev);
}

// Derives pieces per hour from the apportioned time. Time divided by quantity gives the time per
// piece in days, and 1/24 is one hour in days. For example, 2:00 for 40 pieces is 0:03 per piece,
// which gives 20 per hour. A zero quantity or zero time gives 0.
void TDMMobileCadPCP_CicloProdutivo::CalcularCamposItem(TClientDataSet& DataSet)
{
    const Currency quantidade = DataSet.FieldByName(QStringLiteral("QUANTIDADE_APONT"))->AsCurrency();
    const double tempo = DataSet.FieldByName(QStringLiteral("TEMPOTOTAL_APONT"))->AsDateTime();
    Currency prodHora;
    if (quantidade != Currency(0) && tempo != 0) {
        const double porPeca = tempo / quantidade.ToDouble();
        prodHora = Currency::FromDouble(TFuncoesNumero::Arredondar((1.0 / 24.0) / porPeca, 0, 0.00001));
    }
    DataSet.FieldByName(QStringLiteral("PROD_HORA"))->SetAsCurrency(prodHora);
    // The planned time is the per-piece forecast times the quantity, the same product the
    // apportionment adds into the planned production total.
    DataSet.FieldByName(QStringLiteral("TempoPrevistoProducao"))
        ->SetAsDateTime(DataSet.FieldByName(QStringLiteral("TEMPO_ITEM_SETOR"))->AsDateTime() * quantidade.ToDouble());
}
