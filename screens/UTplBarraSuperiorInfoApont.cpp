/*
 * Turns the cycle values that the screen passes in into header-bar text, with dashes standing for
 * "nothing to show". The constructor creates every label with placeholder text, owned by this
 * object, and connects the timer. SetHoraParaCalculoDeTempoDecorrido stores the start as seconds
 * of the day, and SetContagemDeTempoAtiva starts the timer. Each tick then reads FRelogio and
 * rewrites the elapsed-time label, counting from the stored start, which is 0 (midnight) until one
 * is set.
 */
#include "UTplBarraSuperiorInfoApont.h"

namespace {

constexpr int SegundosPorDia = 24 * 60 * 60;

// A code below 0 means nothing to show; the description follows the code when there is one.
QString ExibirCodigoDescricao(int Codigo, const QString& Descricao)
{
    // Only negative codes show dashes; 0 is shown as "0" except in SetOP, which maps it to -1
    // first.
    if (Codigo < 0)
        return QStringLiteral("- - -");
    QString texto = QString::number(Codigo);
    if (!Descricao.isEmpty())
        texto += QStringLiteral(" - ") + Descricao;
    return texto;
}

// The time of day in whole seconds (milliseconds are cut, not rounded).
int SegundosDoDia(TDateTime Hora)
{
    const TDecodedTime t = DecodeTime(TimeOf(Hora));
    // 08:31:45.900 gives (8 × 60 + 31) × 60 + 45 = 30705; the .900 is dropped.
    return (t.Hour * 60 + t.Minute) * 60 + t.Second;
}

QString HoraOuTracos(TDateTime Hora)
{
    const QString texto = FormatDateTime(QStringLiteral("hh:nn"), Hora);
    // Any time within the minute 00:00 shows the dashes, so a real midnight cannot be told apart
    // from "no time".
    return texto == QLatin1String("00:00") ? QStringLiteral("- -  :  - -") : texto;
}

QString DataOuTracos(TDateTime Data)
{
    // TDateTime 0 stands for "no date".
    return Data == 0 ? QStringLiteral("--/--/----") : DateToStr(Data);
}

} // namespace

TTplBarraSuperiorInfoApont::TTplBarraSuperiorInfoApont(const QString& name, QObject* parent)
    : QObject(parent), FRelogio([] { return Now(); })
{
    setObjectName(name);
    auto rotulo = [this](const char* nome, const char* texto) {
        auto* l = new TLabelModel(QString::fromLatin1(nome), this);
        l->SetText(QString::fromUtf8(texto));
        return l;
    };
    LblTitulo = rotulo("LblTitulo", "");
    LblInfoCabIniciado = rotulo("LblInfoCabIniciado", "");
    LblInfoCabTempoDecorrido = rotulo("LblInfoCabTempoDecorrido", "");
    // Hidden until the count is switched on.
    LblInfoCabTempoDecorrido->SetVisible(false);
    LblInfoCabSetor = rotulo("LblInfoCabSetor", "---");
    LblInfoCabLote = rotulo("LblInfoCabLote", "---");
    LblInfoCabOP = rotulo("LblInfoCabOP", "---");
    LblInfoCodigoCiclo = rotulo("LblInfoCodigoCiclo", "---");
    LblInfoDataExec = rotulo("LblInfoDataExec", "--/--/----");
    LblInfoDataPrev = rotulo("LblInfoDataPrev", "--/--/----");
    LblInfoInicioCiclo = rotulo("LblInfoInicioCiclo", "-- : --");
    LblInfoFimCiclo = rotulo("LblInfoFimCiclo", "-- : --");
    LblInfoTotalCiclo = rotulo("LblInfoTotalCiclo", "-- : --");
    LblInfoPosto = rotulo("LblInfoPosto", "---");
    LblInfoSetor = rotulo("LblInfoSetor", "---");
    LblInfoProcesso = rotulo("LblInfoProcesso", "---");
    LblInfoResponsavel = rotulo("LblInfoResponsavel", "---");
    LblInfoSequencial = rotulo("LblInfoSequencial", "---");
    LblInfoQtdePessoas = rotulo("LblInfoQtdePessoas", "---");
    LblInfoLote = rotulo("LblInfoLote", "---");
    LblInfoOp = rotulo("LblInfoOp", "---");
    lblInfoTurno = rotulo("lblInfoTurno", "---");
    LblInfoFormula = rotulo("LblInfoFormula", "---");

    TmrTempoDecorrido.setObjectName(QStringLiteral("TmrTempoDecorrido"));
    // 5000 ms between refreshes.
    TmrTempoDecorrido.setInterval(IntervaloTempoDecorrido);
    connect(&TmrTempoDecorrido, &QTimer::timeout, this, &TTplBarraSuperiorInfoApont::TmrTempoDecorridoTimer);
}

void TTplBarraSuperiorInfoApont::SetTitulo(const QString& Titulo)
{
    LblTitulo->SetText(Titulo);
}

void TTplBarraSuperiorInfoApont::SetTextoIniciado(const QString& Texto)
{
    LblInfoCabIniciado->SetText(Texto);
}

void TTplBarraSuperiorInfoApont::SetHoraParaCalculoDeTempoDecorrido(TDateTime Hora)
{
    FHoraParaCalculoDeTempoDecorrido = SegundosDoDia(Hora);
}

void TTplBarraSuperiorInfoApont::SetContagemDeTempoAtiva(bool Value)
{
    if (Value) {
        LblInfoCabTempoDecorrido->SetText(QStringLiteral("Tempo decorrido : CALCULANDO"));
        // Restarted on every refresh: the first real value comes one interval later.
        TmrTempoDecorrido.start();
        LblInfoCabTempoDecorrido->SetVisible(true);
    } else {
        // Switching off clears the text as well as hiding the label, so switching on again starts
        // from "CALCULANDO".
        LblInfoCabTempoDecorrido->SetText(QString());
        LblInfoCabTempoDecorrido->SetVisible(false);
        TmrTempoDecorrido.stop();
    }
}

void TTplBarraSuperiorInfoApont::TmrTempoDecorridoTimer()
{
    AtualizarTempoDecorrido();
}

void TTplBarraSuperiorInfoApont::AtualizarTempoDecorrido()
{
    const int agora = SegundosDoDia(FRelogio());
    // Dates play no part: a cycle started before midnight counts on into the next day, modulo 24 hours.
    const int decorrido = FHoraParaCalculoDeTempoDecorrido > agora
                              ? SegundosPorDia - (FHoraParaCalculoDeTempoDecorrido - agora)
                              : agora - FHoraParaCalculoDeTempoDecorrido;
    // Whole hours, then the remaining whole minutes; the seconds are dropped.
    LblInfoCabTempoDecorrido->SetText(QStringLiteral("Tempo decorrido : %1 h %2 mim")
                                          .arg(decorrido / 3600, 2, 10, QLatin1Char('0'))
                                          .arg(decorrido % 3600 / 60, 2, 10, QLatin1Char('0')));
}

void TTplBarraSuperiorInfoApont::SetCodigoCiclo(int Codigo)
{
    LblInfoCodigoCiclo->SetText(QString::number(Codigo));
}

void TTplBarraSuperiorInfoApont::SetDataExecucao(TDateTime Data)
{
    LblInfoDataExec->SetText(DataOuTracos(Data));
}

void TTplBarraSuperiorInfoApont::SetDataPrevista(TDateTime Data)
{
    LblInfoDataPrev->SetText(DataOuTracos(Data));
}

void TTplBarraSuperiorInfoApont::SetInicoCiclo(TDateTime Hora)
{
    // Unlike the end and the total, the start never shows dashes: midnight is shown as "00:00".
    LblInfoInicioCiclo->SetText(FormatDateTime(QStringLiteral("hh:nn"), Hora));
}

void TTplBarraSuperiorInfoApont::SetFimCiclo(TDateTime Hora)
{
    LblInfoFimCiclo->SetText(HoraOuTracos(Hora));
}

void TTplBarraSuperiorInfoApont::SetTotalCiclo(TDateTime Hora)
{
    LblInfoTotalCiclo->SetText(HoraOuTracos(Hora));
}

void TTplBarraSuperiorInfoApont::SetSetor(int Codigo, const QString& Descricao)
{
    const QString texto = ExibirCodigoDescricao(Codigo, Descricao);
    LblInfoCabSetor->SetText(texto);
    LblInfoSetor->SetText(texto);
}

void TTplBarraSuperiorInfoApont::SetOP(int Codigo, const QString& Descricao)
{
    // An order 0 is no order at all.
    const QString texto = ExibirCodigoDescricao(Codigo == 0 ? -1 : Codigo, Descricao);
    LblInfoCabOP->SetText(texto);
    LblInfoOp->SetText(texto);
}

void TTplBarraSuperiorInfoApont::SetLote(int Codigo, const QString& Descricao, const QString& Referencia)
{
    // The same reference is appended to both labels, with different spacing. A negative code still
    // gets it: "- - -  Ref : X".
    QString cabecalho = ExibirCodigoDescricao(Codigo, Descricao);
    QString detalhe = cabecalho;
    if (!Referencia.isEmpty()) {
        cabecalho += QStringLiteral("  Ref : ") + Referencia;
        detalhe += QStringLiteral("         Ref : ") + Referencia;
    }
    LblInfoCabLote->SetText(cabecalho);
    LblInfoLote->SetText(detalhe);
}

void TTplBarraSuperiorInfoApont::SetTurno(int Codigo)
{
    lblInfoTurno->SetText(ExibirCodigoDescricao(Codigo, QString()));
}

void TTplBarraSuperiorInfoApont::SetPosto(int Codigo, const QString& Descricao)
{
    LblInfoPosto->SetText(ExibirCodigoDescricao(Codigo, Descricao));
}

void TTplBarraSuperiorInfoApont::SetProcesso(int Codigo, const QString& Descricao)
{
    LblInfoProcesso->SetText(ExibirCodigoDescricao(Codigo, Descricao));
}

void TTplBarraSuperiorInfoApont::SetResponsavel(int Codigo, const QString& Descricao)
{
    LblInfoResponsavel->SetText(ExibirCodigoDescricao(Codigo, Descricao));
}

void TTplBarraSuperiorInfoApont::SetFormula(int Codigo, const QString& Descricao)
{
    LblInfoFormula->SetText(ExibirCodigoDescricao(Codigo, Descricao));
}

void TTplBarraSuperiorInfoApont::SetSequencial(int Valor)
{
    LblInfoSequencial->SetText(QString::number(Valor));
}

void TTplBarraSuperiorInfoApont::SetQuantiadePessoas(int Quantidade)
{
    LblInfoQtdePessoas->SetText(QString::number(Quantidade));
}

void TTplBarraSuperiorInfoApont::SetRectBackground(const QColor& Cor)
{
    // An unchanged colour raises no signal.
    if (FCor == Cor)
        return;
    FCor = Cor;
    emit RectBackgroundChanged();
}

void TTplBarraSuperiorInfoApont::BtnExpansaoToolbarClick()
{
    // The expanded state, the height and the arrow's rotation all follow from FExpandida, which is
    // why one signal covers them.
    FExpandida = !FExpandida;
    emit ExpansaoChanged();
}
