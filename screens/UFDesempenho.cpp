/*
 * Computes a cycle's time breakdown, its standard times and its availability, performance, quality
 * and OEE figures from the cycle module's datasets, and shows them on a page.
 * TDesempenhoDoCiclo::Calcular walks the interruptions, machine adjustments, produced items and
 * non-conformities. A finished cycle takes its totals from the cycle row, while a running one
 * counts open records up to now and shares the remaining time among the records by quantity.
 * TFDesempenho either reads a module handed to Carregar or opens and owns one in AbrirCiclo;
 * Atualizar recomputes the figures, and Preencher turns them into the lists and texts the view
 * reads, then emits Alterado. While the cycle runs, a timer repeats Atualizar.
 */
#include "UFDesempenho.h"

#include "ClassFuncoesData.h"
#include "UDMMobileCadPCP_CicloProdutivo.h"
#include "UDMMobileCadPCP_CicloProdutivoTempos.h"
#include "UFCicloProdutivo.h"
#include "UPaiPrincipal.h"
#include "UtilsApontamento.h"

#include <cmath>

using TDM = TDMMobileCadPCP_CicloProdutivo;

namespace {

constexpr double SegundosPorDia = 86400.0;

// Date-time fields hold fractions of a day, so 0.5 is 43200 seconds; a null field reads as 0.
double Segundos(const TField* Campo)
{
    return Campo->IsNull() ? 0.0 : Campo->AsDateTime() * SegundosPorDia;
}

// A zero or negative denominator gives no value instead of a division, so ratios over an empty
// cycle show "--".
std::optional<double> Dividir(double Numerador, double Denominador)
{
    if (Denominador <= 0)
        return std::nullopt;
    return Numerador / Denominador;
}

// Walks a dataset and puts its cursor back where the screens left it.
// TIPO_APTDET of a non-conformity whose pieces were scrapped ("Refugar").
constexpr int AcaoRefugar = 2;

void Percorrer(TClientDataSet& DataSet, const std::function<void()>& Registro)
{
    // An inactive or empty dataset is skipped entirely, so Registro never runs on an empty cursor.
    if (!DataSet.Active() || DataSet.IsEmpty())
        return;
    // Controls are disabled so that bound views do not follow each row of the walk.
    const TBookmark marca = DataSet.GetBookmark();
    DataSet.DisableControls();
    for (DataSet.First(); !DataSet.Eof(); DataSet.Next())
        Registro();
    // The cursor goes back to its row only if the bookmark is still valid after the walk.
    if (DataSet.BookmarkValid(marca))
        DataSet.GotoBookmark(marca);
    DataSet.EnableControls();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The figures

std::optional<double> TDesempenhoDoCiclo::TItem::PecasPorHora() const
{
    // No time or no pieces gives no rate rather than zero or infinity. For example, 150 pieces in
    // 1800 s give 300 per hour, and 5 pieces in 7200 s give 2.5, which rounds to 2.
    if (Segundos <= 0 || Quantidade <= 0)
        return std::nullopt;
    // Whole pieces, halves to even, as the module rounds its own pieces per hour.
    return std::nearbyint(Quantidade * 3600.0 / Segundos);
}

double TDesempenhoDoCiclo::Interrupcoes() const
{
    // Sums all four interruption kinds: planned or not, stopped or working.
    return ParadasPrevistas + ParadasNaoPrevistas + TrabalhandoPrevistas + TrabalhandoNaoPrevistas;
}

double TDesempenhoDoCiclo::NaoRateado() const
{
    // The cycle time that no category claims, never negative. For example, a cycle of 3600 s with
    // 2000 producing, 0 reworking, 600 on adjustments and 900 on interruptions leaves 100 s.
    return std::max(0.0, Ciclo - Produzindo - Retrabalhando - Ajustes - Interrupcoes());
}

std::optional<double> TDesempenhoDoCiclo::Disponibilidade() const
{
    // TempoOperando over the cycle time; there is no value while the cycle time is 0.
    return Dividir(TempoOperando(), Ciclo);
}

std::optional<double> TDesempenhoDoCiclo::Desempenho() const
{
    // The standard production time over the operating time; it is above 1 when production beat the
    // standard.
    return Dividir(PadraoProducao, TempoOperando());
}

std::optional<double> TDesempenhoDoCiclo::Qualidade() const
{
    const double todas = PecasProduzidas + PecasRetrabalhadas;
    // Good pieces over all pieces made, rework included. For example, 100 produced, 20 reworked
    // and 10 scrapped give 90 / 120 = 0.75.
    return Dividir(std::max(0.0, PecasProduzidas - PecasRefugadas), todas);
}

std::optional<double> TDesempenhoDoCiclo::OEE() const
{
    const auto d = Disponibilidade();
    const auto p = Desempenho();
    const auto q = Qualidade();
    if (!d || !p || !q)
        return std::nullopt;
    // Performance is capped at 1, so beating the standard cannot raise OEE above availability
    // times quality; any missing factor leaves OEE without a value.
    return *d * std::min(1.0, *p) * *q;
}

TDesempenhoDoCiclo TDesempenhoDoCiclo::Calcular(TDM& DM, TDateTime Agora)
{
    TDesempenhoDoCiclo f;
    TClientDataSet& C = DM.CDSCadastro;
    auto campo = [&C](const char* nome) { return C.FieldByName(QString::fromLatin1(nome)); };
    const TDM::TEstadoDeCiclo estado = DM.EstadoDoCiclo();
    const bool iniciado = !campo("HORARIO_INICIO_CICLOPCP")->IsNull();
    // Only a cycle that is neither finished nor waiting counts as running and gets live times.
    f.EmAndamento = estado != TDM::ecFinalizado && estado != TDM::ecEspera;
    // Only the time of day is kept, so the start times and now are compared as clock times through
    // TTemposDoCiclo::Duracao.
    const TDateTime agora = TimeOf(Agora);

    // A cycle that is not running reads its stored total; a running one is measured from its start
    // to now; a running cycle without a start keeps 0.
    if (!f.EmAndamento)
        f.Ciclo = Segundos(campo("TEMPO_TOTAL_CICLOPCP"));
    else if (iniciado)
        f.Ciclo = TTemposDoCiclo::Duracao(TimeOf(campo("HORARIO_INICIO_CICLOPCP")->AsDateTime()), agora) * SegundosPorDia;

    // A record still open counts up to now while the cycle runs; on a finished cycle it adds nothing,
    // as in the cycle's own totals.
    auto duracao = [&](TClientDataSet& R) {
        TField* fim = R.FieldByName(QStringLiteral("HORAFIM_APONT"));
        if (!fim->IsNull())
            return Segundos(R.FieldByName(QStringLiteral("TEMPOTOTAL_APONT")));
        if (!f.EmAndamento)
            return 0.0;
        return TTemposDoCiclo::Duracao(TimeOf(R.FieldByName(QStringLiteral("HORAINICIO_APONT"))->AsDateTime()), agora) *
               SegundosPorDia;
    };

    TClientDataSet& I = DM.CDSInterrupcoes;
    Percorrer(I, [&] {
        const double t = duracao(I);
        // PREVISTA_APONT "S" marks a planned interruption; reason type 2 files it among the
        // working ones, and any other type files it among the stops.
        const bool prevista = I.FieldByName(QStringLiteral("PREVISTA_APONT"))->AsString() == QLatin1String("S");
        const bool trabalhando = I.FieldByName(QStringLiteral("TIPOINTERRUPCAO_MOTIVO"))->AsInteger() == 2;
        (trabalhando ? (prevista ? f.TrabalhandoPrevistas : f.TrabalhandoNaoPrevistas)
                     : (prevista ? f.ParadasPrevistas : f.ParadasNaoPrevistas)) += t;
    });

    TClientDataSet& A = DM.CDSAjustesMaq;
    double ajustes = 0, padraoAjustes = 0;
    Percorrer(A, [&] {
        ajustes += duracao(A);
        // The standard adjustment time is summed alongside the real time; both are used only while
        // the cycle runs.
        padraoAjustes += Segundos(A.FieldByName(QStringLiteral("TEMPOAJUSTES_ITEM_SETOR")));
    });

    TClientDataSet& P = DM.CDSItensProduzidos;
    double padraoProducao = 0;
    std::vector<std::pair<int, double>> quantidades; // process and quantity of each record, in order
    Percorrer(P, [&] {
        const int processo = P.FieldByName(QStringLiteral("PROCESSO_APONT"))->AsInteger();
        const double quantidade = P.FieldByName(QStringLiteral("QUANTIDADE_APONT"))->AsCurrency().ToDouble();
        quantidades.emplace_back(processo, quantidade);
        // Rework records only add to the reworked pieces. Records of any other process are counted
        // only in the quantity list, and they are left out of the sharing below.
        if (processo == TDM::pcsRetrabalho) {
            f.PecasRetrabalhadas += quantidade;
            return;
        }
        if (processo != TDM::pcsProducao)
            return;
        f.PecasProduzidas += quantidade;
        // Standard time per piece times the quantity, for example 30 s × 100 pieces = 3000 s.
        padraoProducao += Segundos(P.FieldByName(QStringLiteral("TEMPO_ITEM_SETOR"))) * quantidade;
        // Only scrapped pieces are lost: those sent to rework or reused end as good pieces.
        Percorrer(DM.CDSNaoConformidades, [&] {
            if (DM.CDSNaoConformidades.FieldByName(QStringLiteral("TIPO_APTDET"))->AsInteger() == AcaoRefugar)
                f.PecasRefugadas +=
                    DM.CDSNaoConformidades.FieldByName(QStringLiteral("QUANTIDADE_APTDET"))->AsCurrency().ToDouble();
        });
        // Only production records become items, in dataset order, which the sharing loop below
        // relies on.
        TItem item;
        item.Codigo = P.FieldByName(QStringLiteral("ITEM_APONT"))->AsInteger();
        item.Descricao = P.FieldByName(QStringLiteral("DESCRICAO_ITEM"))->AsString();
        item.Quantidade = quantidade;
        // The record's logged time; it is replaced by the record's share when the cycle is running
        // and there is something to share.
        item.Segundos = Segundos(P.FieldByName(QStringLiteral("TEMPOTOTAL_APONT")));
        item.PecasPorHoraPadrao = P.FieldByName(QStringLiteral("QTDEPRODHORA_ITEM_SETOR"))->AsCurrency().ToDouble();
        f.Itens.push_back(item);
    });

    if (!f.EmAndamento) {
        // The totals the apportionment stored when the cycle ended.
        f.Produzindo = Segundos(campo("TEMPOPRODUZINDO_CICLOPCP"));
        f.Retrabalhando = Segundos(campo("TEMPORETRABALHANDO_CICLOPCP"));
        f.Ajustes = Segundos(campo("TEMPOAJUSTESMAQ_CICLOPCP"));
        f.PadraoProducao = Segundos(campo("TEMPOPREVISTOPRODUCAO_CICLOPCP"));
        f.PadraoAjustes = Segundos(campo("TEMPOPREVISTOAJUSTE_CICLOPCP"));
        // For a cycle that is not running, the adjustment and standard sums computed above go
        // unused.
        return f;
    }

    // A running cycle has no apportionment yet (its weights come from the server when it ends): the
    // time so far is shared among the records by quantity.
    f.Ajustes = ajustes;
    f.PadraoAjustes = padraoAjustes;
    f.PadraoProducao = padraoProducao;
    // What remains of the cycle after interruptions and adjustments, never negative, is what gets
    // shared.
    const double aRatear = std::max(0.0, f.Ciclo - f.Interrupcoes() - f.Ajustes);
    double soma = 0;
    for (const auto& [processo, quantidade] : quantidades)
        if (processo == TDM::pcsProducao || processo == TDM::pcsRetrabalho)
            soma += quantidade;
    // With no production or rework quantity nothing is shared: producing and reworking stay 0, and
    // the items keep their logged times.
    if (soma <= 0)
        return f;
    size_t item = 0;
    for (const auto& [processo, quantidade] : quantidades) {
        // For example, with 3000 s to share, a production record of 100 and a rework record of 50,
        // producing and that item get 2000 s and reworking gets 1000 s.
        const double parte = aRatear * quantidade / soma;
        if (processo == TDM::pcsProducao) {
            f.Produzindo += parte;
            // item advances only on production records, which matches f.Itens: it holds only those
            // records, in the same order.
            f.Itens[item++].Segundos = parte;
        } else if (processo == TDM::pcsRetrabalho) {
            f.Retrabalhando += parte;
        }
    }
    return f;
}

// ---------------------------------------------------------------------------------------------
// The page

TFDesempenho::TFDesempenho(TServicos& Servicos) : TFPai(Servicos), FRelogio([] { return Now(); })
{
    // Each tick recomputes inside Evento, as a user action does; the timer is started only by
    // Atualizar.
    FTemporizador.setInterval(IntervaloAtualizacao);
    connect(&FTemporizador, &QTimer::timeout, this, [this] { Evento([this] { Atualizar(); }); });
}

TFDesempenho::~TFDesempenho() = default;

QString TFDesempenho::Percentual(std::optional<double> Fracao)
{
    // No value, or a non-finite one, shows "--". Any other value shows with one decimal and a
    // comma, so 0.875 shows "87,5 %".
    if (!Fracao || !std::isfinite(*Fracao))
        return QStringLiteral("--");
    return QString::number(*Fracao * 100.0, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')) + QStringLiteral(" %");
}

QString TFDesempenho::Tempo(double Segundos)
{
    // Rounded to whole seconds, then turned back into a day fraction for DateTimeParaHMS.
    return TFuncoesData::DateTimeParaHMS(std::round(Segundos) / SegundosPorDia);
}

void TFDesempenho::Carregar(TDM* DM)
{
    // The module is not owned here; the page reads it again on every Atualizar.
    FDM = DM;
    Atualizar();
}

void TFDesempenho::AbrirCiclo(int32_t Codigo)
{
    // The timer is stopped and FDM cleared first. A tick during the load then finds no module, and
    // FDM no longer points at the module that the FDMProprio assignment frees.
    FTemporizador.stop();
    FDM = nullptr;
    try {
        CicloTela::TAguarde aguarde(Principal());
        auto dm = std::make_unique<TDM>();
        CicloTela::Passo(QStringLiteral("Não foi possível abrir o ciclo de código ") + QString::number(Codigo), [&] {
            if (!dm->AbrirRegistro(Codigo))
                throw Exception(QStringLiteral("Ciclo produtivo não encontrado"));
        });
        FDMProprio = std::move(dm);
    } catch (...) {
        Principal().FecharForm(this, true);
        throw;
    }
    Carregar(FDMProprio.get());
}

void TFDesempenho::Atualizar()
{
    if (!FDM)
        return;
    FFiguras = TDesempenhoDoCiclo::Calcular(*FDM, FRelogio());
    // The timer runs only while the cycle runs, and it stops on the first refresh that finds the
    // cycle finished.
    if (FFiguras.EmAndamento && !FTemporizador.isActive())
        FTemporizador.start();
    else if (!FFiguras.EmAndamento)
        FTemporizador.stop();
    Preencher();
}

void TFDesempenho::Preencher()
{
    const TDesempenhoDoCiclo& f = FFiguras;
    const int codigo = FDM->CDSCadastro.FieldByName(QStringLiteral("CODIGO_CICLOPCP"))->AsInteger();
    // A running cycle's title marks the figures as being so far.
    FTitulo = QStringLiteral("Ciclo produtivo ") + QString::number(codigo) +
              (f.EmAndamento ? QStringLiteral(" (até agora)") : QString());

    FPartes.clear();
    auto parte = [&](const char* nome, const QString& rotulo, double segundos) {
        // fracao is the part's share of the cycle time as a number, 0 when the cycle has no time;
        // percentual is the same share as text, "--" in that case.
        FPartes.append(QVariantMap{{QStringLiteral("nome"), QString::fromLatin1(nome)},
                                   {QStringLiteral("rotulo"), rotulo},
                                   {QStringLiteral("fracao"), f.Ciclo > 0 ? segundos / f.Ciclo : 0.0},
                                   {QStringLiteral("tempo"), Tempo(segundos)},
                                   {QStringLiteral("percentual"), Percentual(Dividir(segundos, f.Ciclo))}});
    };
    parte("produzindo", QStringLiteral("Produzindo"), f.Produzindo);
    parte("retrabalhando", QStringLiteral("Retrabalhando"), f.Retrabalhando);
    parte("ajustes", QStringLiteral("Ajustes de máquina"), f.Ajustes);
    parte("paradasPrevistas", QStringLiteral("Interrupções paradas previstas"), f.ParadasPrevistas);
    parte("paradasNaoPrevistas", QStringLiteral("Interrupções paradas não previstas"), f.ParadasNaoPrevistas);
    parte("trabalhandoPrevistas", QStringLiteral("Interrupções trabalhando previstas"), f.TrabalhandoPrevistas);
    parte("trabalhandoNaoPrevistas", QStringLiteral("Interrupções trabalhando não previstas"),
          f.TrabalhandoNaoPrevistas);
    // Unshared time is listed only from one second up, so rounding leftovers are not shown.
    if (f.NaoRateado() >= 1)
        parte("naoRateado", QStringLiteral("Sem itens rateados"), f.NaoRateado());

    // A positive deviation is time lost against the standard.
    FPadroes.clear();
    auto padrao = [&](const QString& rotulo, const QString& real, const QString& padrao, double desvio) {
        FPadroes.append(QVariantMap{{QStringLiteral("rotulo"), rotulo},
                                    {QStringLiteral("real"), real},
                                    {QStringLiteral("padrao"), padrao},
                                    {QStringLiteral("desvio"), Tempo(desvio)},
                                    {QStringLiteral("perda"), desvio > 0}});
    };
    padrao(QStringLiteral("Produção"), Tempo(f.Produzindo), Tempo(f.PadraoProducao), f.Produzindo - f.PadraoProducao);
    padrao(QStringLiteral("Ajustes de máquina"), Tempo(f.Ajustes), Tempo(f.PadraoAjustes), f.Ajustes - f.PadraoAjustes);
    // Unplanned interruptions have a standard of 0, so all of their time counts as deviation.
    const double naoPrevistas = f.Interrupcoes() - f.InterrupcoesPrevistas();
    padrao(QStringLiteral("Interrupções não previstas"), Tempo(naoPrevistas), Tempo(0), naoPrevistas);
    // The total adds production and adjustments only; interruptions are not part of it.
    padrao(QStringLiteral("Total"), Tempo(f.Produzindo + f.Ajustes), Tempo(f.PadraoProducao + f.PadraoAjustes),
           (f.Produzindo - f.PadraoProducao) + (f.Ajustes - f.PadraoAjustes));

    FItens.clear();
    FMaiorPecasPorHora = 0;
    for (const auto& item : f.Itens) {
        const auto real = item.PecasPorHora();
        // The largest real or standard rate over all items; an item without a real rate counts as
        // 0.
        FMaiorPecasPorHora = std::max({FMaiorPecasPorHora, real.value_or(0), item.PecasPorHoraPadrao});
        FItens.append(QVariantMap{
            {QStringLiteral("rotulo"), TFuncoesUI::Formatar(item.Codigo, item.Descricao)},
            {QStringLiteral("quantidade"), QStringLiteral("Quantidade: ") + QString::number(item.Quantidade)},
            {QStringLiteral("real"), real.value_or(0)},
            {QStringLiteral("padrao"), item.PecasPorHoraPadrao},
            {QStringLiteral("realTexto"), real ? QString::number(*real, 'f', 0) + QStringLiteral(" pç/h") : QStringLiteral("--")},
            {QStringLiteral("padraoTexto"), item.PecasPorHoraPadrao > 0
                                                ? QString::number(item.PecasPorHoraPadrao, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')) +
                                                      QStringLiteral(" pç/h")
                                                : QStringLiteral("--")}});
    }

    FFatores.clear();
    auto fator = [&](const QString& rotulo, const QString& valor) {
        FFatores.append(QVariantMap{{QStringLiteral("rotulo"), rotulo}, {QStringLiteral("valor"), valor}});
    };
    fator(QStringLiteral("Disponibilidade"), Percentual(f.Disponibilidade()));
    const auto desempenho = f.Desempenho();
    // Performance above 1 shows as 100 % followed by the real figure, so 1.2 gives "100,0 % (120,0
    // %)".
    QString textoDesempenho = Percentual(desempenho ? std::optional<double>(std::min(1.0, *desempenho)) : std::nullopt);
    if (desempenho && *desempenho > 1.0)
        textoDesempenho += QStringLiteral(" (") + Percentual(desempenho) + QStringLiteral(")");
    fator(QStringLiteral("Desempenho"), textoDesempenho);
    fator(QStringLiteral("Qualidade"), Percentual(f.Qualidade()));
    FTextoOEE = Percentual(f.OEE());
    // A single signal is emitted once every list and text has been rebuilt.
    emit Alterado();
}

void TFDesempenho::BtnVoltarClick()
{
    Evento([this] {
        // The timer stops before the page closes, so no later tick reaches it.
        FTemporizador.stop();
        Principal().FecharForm(this, true);
    });
}

void TFDesempenho::HardwareBackButtonTap()
{
    // The device's back button does the same as the on-screen one.
    BtnVoltarClick();
}
