// The history page: a change in the operator's words, and one cycle's (or record's) changes from the
// real server, newest first.
#include "TelasCiclo.h"
#include "UFHistorico.h"

namespace {

using TAlteracao = TFHistorico::TAlteracao;

TEST(LinhaDoHistorico, EachChangeInTheOperatorsWords)
{
    const TDateTime quando = EncodeDateTime(2026, 12, 14, 8, 31, 12);
    // The name the tablet claims, and the address the server saw (not the one it claims).
    const QString tablet = QStringLiteral("Peer=10.0.0.7\nPlataforma=App\nIP=10.0.0.3\nHost=LINHA-3");
    struct Caso
    {
        TAlteracao alteracao;
        QString cabecalho;
        QString linha;
    };
    const Caso casos[] = {
        {{"PCP_APONTAMENTO", "A", 0, 1234, R"([["QUANTIDADE_APONT","10.0000","12.0000"]])", "OPERADOR", quando, tablet},
         "Alteração — Item produzido 1234", "Quantidade 10 → 12, OPERADOR, 14/12/2026 08:31, tablet LINHA-3 (10.0.0.7)"},
        // Keys and links stay out; times of day without seconds when there are none; flags in words.
        {{"PCP_APONTAMENTO", "I", 2, 55,
          R"([["AUTOINC_APONT",null,"55"],["HORAINICIO_APONT",null,"10:00:00.0000"],["PREVISTA_APONT",null,"S"]])",
          "OPERADOR", quando, tablet},
         "Inclusão — Interrupção 55", "Início 10:00, Prevista Sim, OPERADOR, 14/12/2026 08:31, tablet LINHA-3 (10.0.0.7)"},
        // A device without a name shows its address.
        {{"PCP_APONTAMENTO_DET", "E", 2, 9, R"([["APONTAMENTO_APTDET","55",null],["QUANTIDADE_APTDET","2.5000",null]])",
          "SUPERVISOR", quando, "Peer=10.0.0.9"},
         "Exclusão — Não conformidade 9", "Quantidade 2,5, SUPERVISOR, 14/12/2026 08:31, 10.0.0.9"},
        // Spans in hours, a cleared or filled text, a column this page does not know by its name.
        {{"PCP_CICLO_PRODUTIVO", "A", -1, 7,
          R"([["HORARIO_TERMINO_CICLOPCP","17:00:00.0000","17:30:15.0000"],["TEMPO_TOTAL_CICLOPCP","32400.0000","91815.0000"],)"
          R"(["OBSERVACOES_CICLOPCP",null,"conferido"],["NOVA_COLUNA_CICLOPCP","a",null]])",
          "OPERADOR", quando, QString()},
         "Alteração — Ciclo 7",
         "Término 17:00 → 17:30:15, Tempo total 09:00:00 → 25:30:15, Observações (vazio) → conferido, "
         "NOVA_COLUNA_CICLOPCP a → (vazio), OPERADOR, 14/12/2026 08:31"},
        // The interruptions' time split by the reason's kind, not by whether they were planned.
        {{"PCP_CICLO_PRODUTIVO", "A", -1, 7,
          R"([["TEMPOINTERRUPCAO_P_CICLOPCP","600.0000","1800.0000"],["TEMPOINTERRUPCAO_T_CICLOPCP","1200.0000","900.0000"]])",
          "OPERADOR", quando, QString()},
         "Alteração — Ciclo 7",
         "Tempo parado em interrupções 00:10:00 → 00:30:00, Tempo trabalhando em interrupções 00:20:00 → 00:15:00, "
         "OPERADOR, 14/12/2026 08:31"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(TFHistorico::Cabecalho(c.alteracao).toStdString(), c.cabecalho.toStdString());
        EXPECT_EQ(TFHistorico::Linha(c.alteracao).toStdString(), c.linha.toStdString());
    }
}

class Historico : public TelasCiclo
{
protected:
    QStringList Cabecalhos(const TFHistorico& tela) const
    {
        QStringList out;
        for (int i = 0; i < tela.LbxHistorico->Count(); ++i)
            out << tela.LbxHistorico->Item(i).Dados.value(QStringLiteral("Cabecalho")).toString();
        return out;
    }
};

TEST_F(Historico, ACyclesChangesNewestFirstAndOneRecordsAlone)
{
    const int32_t codigo = CicloFinalizado();
    const int interrupcao = servidor->Scalar(QString("select max(AUTOINC_APONT) from PCP_APONTAMENTO where "
                                                     "CICLOPRODUTIVO_APONT = %1 and PROCESSO_APONT = 2").arg(codigo))
                                .ToInt();
    ASSERT_GT(interrupcao, 0);

    TFHistorico* tela = TFHistorico::Abrir(*home, codigo);
    ASSERT_EQ(Aberta<TFHistorico>(), tela);
    EXPECT_EQ(tela->LblTitulo->Text(), QStringLiteral("Histórico do ciclo %1").arg(codigo));
    EXPECT_FALSE(tela->LblMensagem->Visible());
    const QStringList cabecalhos = Cabecalhos(*tela);
    // Registered first, so listed last; the interruption with its times, by the signed-in user.
    ASSERT_FALSE(cabecalhos.isEmpty());
    EXPECT_EQ(cabecalhos.last(), QStringLiteral("Inclusão — Ciclo %1").arg(codigo));
    const int i = cabecalhos.indexOf(QStringLiteral("Inclusão — Interrupção %1").arg(interrupcao));
    ASSERT_GE(i, 0) << cabecalhos.join('\n').toStdString();
    const QString linha = tela->LbxHistorico->Item(i).Texto;
    EXPECT_TRUE(linha.contains(QStringLiteral("Início 10:00")) && linha.contains(QStringLiteral("Fim 10:30")) &&
                linha.contains(QStringLiteral(", TESTE, ")))
        << linha.toStdString();
    tela->BtnVoltarClick();
    EXPECT_EQ(Aberta<TFPai>(), home);

    // From the interruption's details: its own changes and its reason's only.
    tela = TFHistorico::Abrir(*home, codigo, interrupcao);
    EXPECT_EQ(tela->LblTitulo->Text(), QStringLiteral("Histórico do registro %1").arg(interrupcao));
    const QStringList doRegistro = Cabecalhos(*tela);
    ASSERT_FALSE(doRegistro.isEmpty());
    for (const QString& c : doRegistro)
        EXPECT_TRUE(c.endsWith(QStringLiteral("Interrupção %1").arg(interrupcao)) || c.contains(QStringLiteral("— Motivo ")))
            << c.toStdString();
    EXPECT_LT(doRegistro.size(), cabecalhos.size());
}

TEST_F(Historico, TheFinishedCyclesEditionPageOpensIt)
{
    const int32_t codigo = CicloFinalizado();
    TFCicloProdutivo* ciclo = Abrir(codigo);
    ASSERT_EQ(ciclo->TabControl->TabIndex(), TFCicloProdutivo::TbiEdicao);
    ciclo->BtnHistorico_EdicaoClick();
    auto* tela = Aberta<TFHistorico>();
    ASSERT_NE(tela, nullptr);
    EXPECT_EQ(tela->LblTitulo->Text(), QStringLiteral("Histórico do ciclo %1").arg(codigo));
    EXPECT_GT(tela->LbxHistorico->Count(), 0);
    tela->BtnVoltarClick();
    EXPECT_EQ(Aberta<TFCicloProdutivo>(), ciclo);
}

TEST_F(Historico, AnInterruptionsDetailsPageOpensItsOwnHistory)
{
    const int32_t codigo = CicloFinalizado();
    TFCicloProdutivo* ciclo = Abrir(codigo);
    ciclo->BtnInterrupcao_IniciadoClick();
    auto* interrupcoes = Aberta<TFCicloProdutivo_Interrupcao>();
    ASSERT_NE(interrupcoes, nullptr);
    ASSERT_EQ(interrupcoes->LbxInterrupcoes->Count(), 1);
    const int registro = interrupcoes->LbxInterrupcoes->Item(0).Tag;
    interrupcoes->LbxInterrupcoesItemClick(0);
    ASSERT_EQ(interrupcoes->TabControl->TabIndex(), TFCicloProdutivo_Interrupcao::TbiInformacoesInterrupcao);

    interrupcoes->BtnHistoricoClick();
    auto* tela = Aberta<TFHistorico>();
    ASSERT_NE(tela, nullptr);
    EXPECT_EQ(tela->LblTitulo->Text(), QStringLiteral("Histórico do registro %1").arg(registro));
    EXPECT_GT(tela->LbxHistorico->Count(), 0);
    tela->BtnVoltarClick();
    EXPECT_EQ(Aberta<TFCicloProdutivo_Interrupcao>(), interrupcoes);
}

TEST_F(Historico, ACycleNobodyChangedSaysSo)
{
    // The demo's cycles were made, not changed: they have no trail.
    const int32_t demo = servidor->Scalar("select min(CODIGO_CICLOPCP) from PCP_CICLO_PRODUTIVO where EMPRESA_CICLOPCP = 1").ToInt();
    TFHistorico* tela = TFHistorico::Abrir(*home, demo);
    EXPECT_EQ(tela->LbxHistorico->Count(), 0);
    EXPECT_TRUE(tela->LblMensagem->Visible());
    EXPECT_EQ(tela->LblMensagem->Text(), QStringLiteral("Nenhuma alteração registrada."));
}

} // namespace
