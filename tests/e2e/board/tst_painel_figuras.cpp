// The board's roll-up rule and its CSV, on the worked example of docs/figures.md.
#include "BoardData.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

TEST(PainelFiguras, SetorSomaTemposEContagensNaoMediaPercentuais)
{
    struct Caso
    {
        const char* Nome;
        OeeSums Somas;
        const char *Disponibilidade, *Desempenho, *Qualidade, *Oee;
    };
    // The sector's sums are the two cycles' added together, and its expected figures come from
    // those totals, not from averaging percentages: the mean availability of 62,5 and 66,7 is
    // 64,6, not 63,9, and the mean OEE of 62,5 and 22,2 is about 42,4, not 48,9.
    const OeeSums c1{1, 7200, 1800, 900, 4610, 40, 0, 0};
    const OeeSums c2{1, 3600, 1200, 0, 1200, 10, 5, 0};
    OeeSums setor;
    setor += c1;
    setor += c2;
    // In ciclo 1 the OEE is 62,5, availability times quality, although performance is 102,4, so a
    // performance over 100 does not raise it.
    const Caso casos[] = {
        {"ciclo 1", c1, "62,5", "102,4", "100,0", "62,5"},
        {"ciclo 2", c2, "66,7", "50,0", "66,7", "22,2"},
        {"setor", setor, "63,9", "84,2", "90,9", "48,9"},
        {"nada registrado", OeeSums{1, 3600, 0, 0, 0, 0, 0, 0}, "100,0", "0,0", "--", "--"},
        {"sem ciclos", OeeSums{}, "--", "--", "--", "--"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        EXPECT_EQ(PtPercent(c.Somas.Availability()), c.Disponibilidade);
        EXPECT_EQ(PtPercent(c.Somas.Performance()), c.Desempenho);
        EXPECT_EQ(PtPercent(c.Somas.Quality()), c.Qualidade);
        EXPECT_EQ(PtPercent(c.Somas.Oee()), c.Oee);
    }
}

TEST(PainelFiguras, CsvComPontoEVirgulaCabecalhoETextosProtegidos)
{
    const QJsonObject relatorio{
        {"paradasNaoPrevistas",
         QJsonArray{QJsonObject{{"descricao", "FALTA; DE \"MATERIAL\""}, {"minutos", 1234.5}, {"ocorrencias", 3}},
                    QJsonObject{{"descricao", "=HYPERLINK(1)"}, {"minutos", 0.04}, {"ocorrencias", 1}}}},
        {"paradasPrevistas", QJsonArray{QJsonObject{{"descricao", "ALMOÇO"}, {"minutos", 30}, {"ocorrencias", 2}}}}};
    // A ';' in a text quotes it with inner quotes doubled, a leading '=' gets an apostrophe, and
    // minutes show one decimal: 1234.5 as 1.234,5, 0.04 as 0,0.
    EXPECT_EQ(QString::fromUtf8(BoardReportCsv(relatorio, "paradas")),
              "Tipo;Motivo;Minutos;Ocorrências\r\n"
              "Não prevista;\"FALTA; DE \"\"MATERIAL\"\"\";1.234,5;3\r\n"
              "Não prevista;'=HYPERLINK(1);0,0;1\r\n"
              "Prevista;ALMOÇO;30,0;2\r\n");
    EXPECT_TRUE(BoardReportCsv(relatorio, "outra").isEmpty());
}
