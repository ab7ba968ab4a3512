// The cycle list: its query conditions, pages, item texts and summary.
#include "ListaCiclos.h"

namespace {

// Only the criteria in use add a condition: none gives an empty text, while a sector alone gives
// one clause in parentheses.
TEST(FiltrosConsultaCiclos, CondicoesSoDosCriteriosUsados)
{
    struct Caso
    {
        TFiltrosConsultaCiclos filtros;
        QString esperado;
    };
    TFiltrosConsultaCiclos nenhum;
    TFiltrosConsultaCiclos setor5;
    setor5.CodigoSetor = 5;
    TFiltrosConsultaCiclos todos;
    todos.CodigoSetor = 0;
    todos.CodigoPostoDeTrabalho = 7;
    todos.DataExecucao = EncodeDate(2031, 6, 1);
    todos.Sequencia = 3;
    const Caso casos[] = {
        {nenhum, QString()},
        {setor5, QStringLiteral("( SETOR.CODIGO_SETOR = 5)")},
        {todos, QStringLiteral("( SETOR.CODIGO_SETOR = 0 and PCP_POSTO_DE_TRABALHO.CODIGO_POSTOTRAB = 7"
                               " and PCP_CICLO_PRODUTIVO.DTEXECUCAO_CICLOPCP = '06/01/2031'"
                               " and PCP_CICLO_PRODUTIVO.SEQUENCIAL_CICLOPCP = 3)")},
    };
    for (const auto& c : casos)
        EXPECT_EQ(c.filtros.Condicoes().toStdString(), c.esperado.toStdString());
    // The criteria cross the screen parameters unchanged.
    const auto volta = TFiltrosConsultaCiclos::DeParametros(todos.ComoParametros());
    EXPECT_EQ(volta.Condicoes(), todos.Condicoes());
}

TEST(FiltrosConsultaCiclos, DiasDaSemanaETextosLongos)
{
    // 1, 3 and 7 June 2031 are a Sunday, a Tuesday and a Saturday, named in upper case with
    // accents.
    EXPECT_EQ(TLista::DiaDaSemana(EncodeDate(2031, 6, 1)), QStringLiteral("DOMINGO"));
    EXPECT_EQ(TLista::DiaDaSemana(EncodeDate(2031, 6, 3)), QStringLiteral("TERÇA-FEIRA"));
    EXPECT_EQ(TLista::DiaDaSemana(EncodeDate(2031, 6, 7)), QStringLiteral("SÁBADO"));
    const QString quarenta = QStringLiteral("SETOR DE ACABAMENTO E EMBALAGEM FINAL 01");
    ASSERT_EQ(quarenta.size(), 40);
    // A 40-character text is cut to its first 27 characters plus "...", 30 in all, while a
    // 30-character text stays whole.
    EXPECT_EQ(TLista::Resumido(quarenta), quarenta.left(27) + QStringLiteral("..."));
    EXPECT_EQ(TLista::Resumido(quarenta.left(30)), quarenta.left(30));
}

// 65 cycles of one day: pages of 30, 30 and 5, newest first, the load-more item while rows remain;
// then one cycle's summary and the way back.
TEST_F(ListaCiclos, PaginasItensEResumo)
{
    // Codes are kept in the order the cycles were created, oldest first.
    QList<int32_t> codigos;
    {
        TDM dm;
        for (int i = 0; i < 65; ++i)
            codigos << CicloEm(dm, Domingo);
    }
    TFiltrosConsultaCiclos filtros;
    filtros.DataExecucao = Domingo;
    auto* tela = Lista(filtros);
    ASSERT_NE(tela, nullptr);
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
    auto* lbx = tela->LbxCiclos;
    EXPECT_EQ(lbx->ItensDeDados(), 30);
    EXPECT_TRUE(lbx->TemCarregarMais());
    // The first item is the last cycle created, so the list runs newest first.
    EXPECT_EQ(lbx->Item(0).Tag, codigos.last());
    EXPECT_EQ(lbx->Item(0).Estilo, QStringLiteral("ListboxItemStyle_Ciclo"));
    const auto& item = lbx->Item(0);
    EXPECT_EQ(item.Elemento("dia"), QStringLiteral("DOMINGO"));
    EXPECT_EQ(item.Elemento("data"), QStringLiteral("01/06/2031"));
    EXPECT_EQ(item.Elemento("status"), QStringLiteral("INICIADO"));
    EXPECT_EQ(item.Elemento("ciclo"), QString::number(codigos.last()));

    // A cycle registered while the operator reads the first page neither shifts the next pages nor
    // repeats a cycle in them: the list holds the 65, newest first, each once.
    {
        TDM dm;
        (void)CicloEm(dm, Domingo);
    }
    // Clicking the load-more tag adds the next page: 30 more, then the last 5, after which the
    // load-more item goes away.
    tela->LbxCiclosItemClick(TDataSetListModel::TagCarregarMais);
    EXPECT_EQ(lbx->ItensDeDados(), 60);
    EXPECT_TRUE(lbx->TemCarregarMais());
    tela->LbxCiclosItemClick(TDataSetListModel::TagCarregarMais);
    EXPECT_EQ(lbx->ItensDeDados(), 65);
    EXPECT_FALSE(lbx->TemCarregarMais());
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
    QList<int32_t> listados;
    for (int i = 0; i < lbx->ItensDeDados(); ++i)
        listados.prepend(lbx->Item(i).Tag);
    EXPECT_EQ(listados, codigos);

    // The oldest cycle, last loaded, opens its summary. Its team of 2 is the number of people each
    // test cycle is given.
    tela->LbxCiclosItemClick(codigos.first());
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
    EXPECT_EQ(tela->TabControl->TabIndex(), TLista::TbiItem);
    EXPECT_EQ(tela->LblTitulo->Text(), QStringLiteral("Ciclo Produtivo ") + QString::number(codigos.first()));
    EXPECT_EQ(tela->lblInfoDataExecucao->Text(), QStringLiteral("01/06/2031"));
    EXPECT_EQ(tela->lblInfoEquipe->Text(), QStringLiteral("2"));
    // Going back from the summary returns to the list tab and restores the list title.
    tela->BtnVoltarClick();
    EXPECT_EQ(tela->TabControl->TabIndex(), TLista::TbiLista);
    EXPECT_EQ(tela->LblTitulo->Text(), TLista::Titulo);
}

// Exactly 30 cycles fill one page with no load-more item, which appears only while rows remain.
TEST_F(ListaCiclos, TrintaCiclosCabemNumaPagina)
{
    const TDateTime dia = EncodeDate(2031, 6, 8);
    {
        TDM dm;
        for (int i = 0; i < 30; ++i)
            CicloEm(dm, dia);
    }
    TFiltrosConsultaCiclos filtros;
    filtros.DataExecucao = dia;
    auto* tela = Lista(filtros);
    ASSERT_NE(tela, nullptr);
    EXPECT_EQ(tela->LbxCiclos->ItensDeDados(), 30);
    EXPECT_FALSE(tela->LbxCiclos->TemCarregarMais());
}

// With the server gone, a search shows its message and an empty list, and a load-more leaves the
// list as it was, ready to go on once the server is back.
TEST_F(ListaCiclos, ServidorForaNaBuscaENoCarregarMais)
{
    // 35 cycles make a full first page with 5 rows left for one load-more.
    const TDateTime dia = EncodeDate(2031, 6, 22);
    {
        TDM dm;
        for (int i = 0; i < 35; ++i)
            CicloEm(dm, dia);
    }
    TFiltrosConsultaCiclos filtros;
    filtros.DataExecucao = dia;
    auto* tela = Lista(filtros);
    ASSERT_NE(tela, nullptr);
    auto* lbx = tela->LbxCiclos;
    ASSERT_EQ(lbx->ItensDeDados(), 30);

    // With the server stopped, a load-more raises one error and leaves the 30 items and the
    // load-more item in place.
    servidor->Stop();
    tela->LbxCiclosItemClick(TDataSetListModel::TagCarregarMais);
    EXPECT_EQ(dialogos.Erros().size(), 1);
    EXPECT_EQ(lbx->ItensDeDados(), 30);
    EXPECT_TRUE(lbx->TemCarregarMais());
    // Showing the screen again while the server is still stopped runs a search that fails. This
    // raises the second error, empties the list and shows the problem message. The server is
    // restarted only after this.
    tela->FormShow(); // the search the screen runs each time it is shown
    servidor->Restart();
    EXPECT_EQ(dialogos.Erros().size(), 2);
    EXPECT_EQ(lbx->Count(), 0);
    EXPECT_TRUE(tela->LblMensagem->Visible());
    EXPECT_EQ(tela->LblMensagem->Text(), QStringLiteral("Houve um problema na tentativa de buscar os ciclos produtivos"));

    // Once the server is back, showing the screen searches from the first page again, and a
    // load-more then reaches all 35.
    tela->FormShow();
    EXPECT_FALSE(tela->LblMensagem->Visible());
    ASSERT_EQ(lbx->ItensDeDados(), 30);
    tela->LbxCiclosItemClick(TDataSetListModel::TagCarregarMais);
    EXPECT_EQ(lbx->ItensDeDados(), 35);
    EXPECT_FALSE(lbx->TemCarregarMais());
}

TEST_F(ListaCiclos, SemCiclosMostraAMensagem)
{
    TFiltrosConsultaCiclos filtros;
    // The 29th of February 2032 is a real day with no cycles, so the empty-list message shows.
    filtros.DataExecucao = EncodeDate(2032, 2, 29);
    auto* tela = Lista(filtros);
    ASSERT_NE(tela, nullptr);
    EXPECT_EQ(tela->LbxCiclos->Count(), 0);
    EXPECT_TRUE(tela->LblMensagem->Visible());
    EXPECT_EQ(tela->LblMensagem->Text(),
              QStringLiteral("Nenhum ciclo produtivo encontrado com os filtros  informados"));
}

} // namespace
