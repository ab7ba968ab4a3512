// The cycle screen's information bar: what it shows and how it counts the elapsed time.
#include "FormatSettings.h"
#include "UTplBarraSuperiorInfoApont.h"

#include <gtest/gtest.h>

namespace {

// Takes milliseconds too, so the start in the first test can sit 900 ms past 23:50.
TDateTime Hr(int h, int m, int s = 0, int ms = 0)
{
    return EncodeTime(h, m, s, ms);
}

class BarraInfo : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The expected dates read dd/mm/yyyy, so the pt-BR settings go in before any label is
        // written.
        TFormatSettings::SetCurrent(TFormatSettings::PtBR());
        // The bar reads the time from this clock, so each case sets agora and calls the tick by
        // hand instead of waiting on the real timer.
        barra.SetRelogio([this] { return agora; });
    }
    TDateTime agora = 0;
    TTplBarraSuperiorInfoApont barra{QStringLiteral("BarraInfo")};
};

TEST_F(BarraInfo, CountsFromTheStartAcrossMidnightModulo24Hours)
{
    const TDateTime dia = EncodeDate(2026, 12, 14);
    // The expectations hold only if the start's 900 ms are dropped: two days on at 00:50 minus
    // 23:50:00 is 25 h, shown as 01 h 00 after the 24-hour wrap, where keeping them would give 00
    // h 59.
    barra.SetHoraParaCalculoDeTempoDecorrido(dia + Hr(23, 50, 0, 900));
    barra.SetContagemDeTempoAtiva(true);
    EXPECT_EQ(barra.LblInfoCabTempoDecorrido->Text(), QStringLiteral("Tempo decorrido : CALCULANDO"));
    EXPECT_TRUE(barra.LblInfoCabTempoDecorrido->Visible());
    EXPECT_TRUE(barra.ContagemDeTempoAtiva());
    // The first real value waits for the first tick, one 5-second interval later.
    EXPECT_EQ(barra.Temporizador().interval(), 5000);
    // More than 4000 of the 5000 ms left means the count has just started and no tick has run yet.
    EXPECT_GT(barra.Temporizador().remainingTime(), 4000);

    struct Caso
    {
        TDateTime agora;
        const char* esperado;
    };
    const Caso casos[] = {
        {dia + 1 + Hr(0, 10), "Tempo decorrido : 00 h 20 mim"},      // after midnight
        {dia + Hr(23, 50, 59, 999), "Tempo decorrido : 00 h 00 mim"}, // milliseconds are cut, not rounded
        {dia + Hr(23, 59, 59), "Tempo decorrido : 00 h 09 mim"},
        {dia + 2 + Hr(0, 50), "Tempo decorrido : 01 h 00 mim"}, // 25 hours wrap to 1
        {dia + 1 + Hr(23, 49, 59), "Tempo decorrido : 23 h 59 mim"},
    };
    for (const Caso& c : casos) {
        agora = c.agora;
        // Runs the tick handler directly; it reads agora through the clock set in SetUp.
        barra.TmrTempoDecorridoTimer();
        EXPECT_EQ(barra.LblInfoCabTempoDecorrido->Text(), QString::fromUtf8(c.esperado));
    }

    // Switching the count off hides the label and empties its text.
    barra.SetContagemDeTempoAtiva(false);
    EXPECT_FALSE(barra.ContagemDeTempoAtiva());
    EXPECT_FALSE(barra.LblInfoCabTempoDecorrido->Visible());
    EXPECT_TRUE(barra.LblInfoCabTempoDecorrido->Text().isEmpty());
}

TEST_F(BarraInfo, ShowsCodesDescriptionsTimesAndDates)
{
    // The header label and the detail label space the reference differently; with no description
    // and no reference only the code is shown.
    barra.SetLote(12, QStringLiteral("LOTE A"), QStringLiteral("R1"));
    EXPECT_EQ(barra.LblInfoCabLote->Text(), QStringLiteral("12 - LOTE A  Ref : R1"));
    EXPECT_EQ(barra.LblInfoLote->Text(), QStringLiteral("12 - LOTE A         Ref : R1"));
    barra.SetLote(3, QString(), QString());
    EXPECT_EQ(barra.LblInfoCabLote->Text(), QStringLiteral("3"));

    // A code of 0 for the order, or -1 for the process, shows the dashes even when a description
    // is given, while a responsible of 0 shows the 0 itself.
    barra.SetOP(0, QStringLiteral("OP ZERO"));
    EXPECT_EQ(barra.LblInfoCabOP->Text(), QStringLiteral("- - -"));
    EXPECT_EQ(barra.LblInfoOp->Text(), QStringLiteral("- - -"));
    barra.SetResponsavel(0, QString());
    EXPECT_EQ(barra.LblInfoResponsavel->Text(), QStringLiteral("0"));
    barra.SetSetor(4, QStringLiteral("PINTURA"));
    EXPECT_EQ(barra.LblInfoCabSetor->Text(), QStringLiteral("4 - PINTURA"));
    EXPECT_EQ(barra.LblInfoSetor->Text(), QStringLiteral("4 - PINTURA"));
    barra.SetProcesso(-1, QString());
    EXPECT_EQ(barra.LblInfoProcesso->Text(), QStringLiteral("- - -"));

    // A zero end or total shows the dash placeholder, but a zero start is shown as 00:00.
    barra.SetFimCiclo(0);
    barra.SetTotalCiclo(0);
    barra.SetInicoCiclo(0);
    EXPECT_EQ(barra.LblInfoFimCiclo->Text(), QStringLiteral("- -  :  - -"));
    EXPECT_EQ(barra.LblInfoTotalCiclo->Text(), QStringLiteral("- -  :  - -"));
    EXPECT_EQ(barra.LblInfoInicioCiclo->Text(), QStringLiteral("00:00"));
    // Seconds are dropped, so 17:05:30 reads 17:05.
    barra.SetFimCiclo(Hr(17, 5, 30));
    EXPECT_EQ(barra.LblInfoFimCiclo->Text(), QStringLiteral("17:05"));

    // A zero execution date shows the dashed date placeholder.
    barra.SetDataExecucao(0);
    barra.SetDataPrevista(EncodeDate(2026, 12, 14));
    EXPECT_EQ(barra.LblInfoDataExec->Text(), QStringLiteral("--/--/----"));
    EXPECT_EQ(barra.LblInfoDataPrev->Text(), QStringLiteral("14/12/2026"));
}

TEST_F(BarraInfo, ExpandTwiceReturnsToTheCollapsedBar)
{
    // The content height is only kept at first: the collapsed bar stays at 150 until the button
    // expands it to 700 and turns its arrow 180 degrees.
    barra.SetAlturaConteudo(700);
    EXPECT_EQ(barra.Altura(), 150);
    barra.BtnExpansaoToolbarClick();
    EXPECT_EQ(barra.Altura(), 700);
    EXPECT_EQ(barra.BtnExpansaoToolbarRotacao(), 180);
    barra.BtnExpansaoToolbarClick();
    EXPECT_EQ(barra.Altura(), 150);
    EXPECT_EQ(barra.BtnExpansaoToolbarRotacao(), 0);
}

} // namespace
