/*
 * Tests the item picker that is shown over the caller's screen for a sector, an order and a lot.
 * The values come from a demo cycle that has planned items. The Seletor fixture finds that cycle
 * once and keeps it in static fields. For each test it shows the picker, copies whatever
 * OnResultado reports into its own fields, and zeroes the server's call counter. The tests cover
 * several-items mode with marks and search, single-item mode across the tabs, the compose tab with
 * its item lookup and its prompt for unplanned items, and a failing load. A separate suite
 * rewrites the database before it starts so that exactly twelve items are planned.
 */
#include "TelasDeConsulta.h"

#include <ClassSecaoAtual.h>
#include <UFCons_ItemApontamento.h>
#include <UDMMobileCadPCP_Apontamento.h>
#include <UtilsApontamento.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <memory>

namespace {

// The picker of a cycle of sector S, order O (lot L) that has planned items in the demo.
class Seletor : public TelasDeConsulta
{
protected:
    // The base SetUp must run first, because it creates the main form and opens the caller that
    // the picker is shown over.
    void SetUp() override
    {
        TelasDeConsulta::SetUp();
        // setor stays 0 until the first Seletor test fills it. The cycle search therefore runs
        // once, and later tests reuse the same sector, order and lot.
        if (setor == 0) {
            const auto ciclo = servidor->CicloComItensPrevistos();
            setor = ciclo.Setor;
            op = ciclo.Ordem;
            lote = ciclo.Lote;
        }
        // The picker is shown over the caller. The tests expect FormAberto to return to that
        // caller after a result is reported.
        seletor = principal->MostrarForm<TFCons_ItemApontamento>(refSeletor, chamador);
        // Each reported item is copied by value, so the results can still be checked after the
        // picker closes. resultados counts the reports, so a test can tell a report that never
        // came from one with no items.
        seletor->OnResultado = [this](const QList<TItemApontamento*>& itens, TTipoDeConsulta tipo) {
            resultado.clear();
            for (TItemApontamento* i : itens)
                resultado.push_back(*i);
            tipoResultado = tipo;
            ++resultados;
        };
        // Zeroed again after the picker is shown, so calls made while showing it do not count in
        // the tests' totals.
        servidor->Contado->Zerar();
    }

    // Shared by all Seletor tests. A setor of 0 means the cycle has not been looked up yet.
    static inline int setor = 0, op = 0, lote = 0;
    QPointer<TFCons_ItemApontamento> refSeletor;
    TFCons_ItemApontamento* seletor = nullptr;
    std::vector<TItemApontamento> resultado;
    TTipoDeConsulta tipoResultado = TTipoDeConsulta::conUnicoItem;
    // Number of times OnResultado has fired since it was last reset.
    int resultados = 0;
};

// Several-items mode loads with three server calls, hides the compose tab, makes the planned rows
// markable, and shows the mark count in the footer.
TEST_F(Seletor, SeveralItemsModeLoadsInThreeRoundTripsAndCountsMarks)
{
    seletor->Carregar(setor, op, lote, nullptr, TTipoDeConsulta::conVariosItens);
    // On failure, the names of the called server methods are printed.
    EXPECT_EQ(servidor->Contado->Chamadas, 3) << servidor->Contado->Metodos.join(", ").toStdString();
    EXPECT_EQ(seletor->TabControl->TabIndex(), TFCons_ItemApontamento::TabItensPrevistos);
    EXPECT_FALSE(seletor->TabControl->TabVisible().at(TFCons_ItemApontamento::TabMontarItem));
    EXPECT_TRUE(seletor->ImgBtnOpcoes->Visible());
    EXPECT_TRUE(seletor->BarraNav_PrevistoSelecao->Visible());
    EXPECT_FALSE(seletor->BarraNav_Previstos->Visible());
    EXPECT_TRUE(seletor->LbxItensPrevistos->Marcavel());
    EXPECT_EQ(seletor->LblTitulo->Text(), "Consulta de item");
    EXPECT_EQ(seletor->LblInformacao->Text(), "Lista de itens previstos");
    EXPECT_EQ(seletor->LblQuantidadeItensMarcados->Text(), "Nenhum");
    EXPECT_EQ(seletor->LblTextoItensMarcados->Text(), "item marcado");

    TDataSetListModel* lista = seletor->LbxItensPrevistos;
    const int n = lista->Count();
    ASSERT_GE(n, 3);
    // Rows ordered by item, tagged by position, showing what is still to be made.
    int anterior = 0;
    // Each row's Tag equals its position and matches the dataset's posicao field, so Locate finds
    // the row's record. The quantity shown is planned minus logged; for example, 100 planned with
    // 40 logged shows 60.
    for (int i = 0; i < n; ++i) {
        const auto& item = lista->Item(i);
        EXPECT_EQ(item.Tag, i);
        EXPECT_EQ(item.Estilo, "ListboxItemStyle_ItemProducao");
        EXPECT_EQ(item.CorFundo, "#ffffffff");
        const int codigo = TFuncoesUI::ExtrairCod(item.Elemento("item"));
        EXPECT_GE(codigo, anterior);
        anterior = codigo;
        ASSERT_TRUE(seletor->CDSItensPrevistos.Locate("posicao", i));
        const Currency falta = seletor->CDSItensPrevistos.FieldByName("QtdePrevista")->AsCurrency() -
                               seletor->CDSItensPrevistos.FieldByName("QtdeApontada")->AsCurrency();
        EXPECT_EQ(item.Elemento("quantidade"), falta.ToString());
    }

    // In several-items mode a tap marks the row instead of returning it.
    seletor->LbxItensPrevistosItemClick(0);
    EXPECT_EQ(seletor->LblQuantidadeItensMarcados->Text(), "1");
    // Searches no item matches empty the list and keep the marks.
    for (const QString& texto : {QStringLiteral("-1"), QStringLiteral("99999999999999999999"), QString(300, u'x'),
                                 QStringLiteral("' or ''='"), QStringLiteral("\"")}) {
        seletor->EdtPesquisaItensPrevistos->SetText(texto);
        // ChangeTracking applies the box's text to the list, so the test calls it after each
        // SetText.
        seletor->EdtPesquisaItensPrevistosChangeTracking();
        EXPECT_EQ(lista->Count(), 0) << texto.left(20).toStdString();
    }
    // Blanks alone count as no search. The full list comes back, and the mark on row 0 remains,
    // seen in its changed background colour.
    seletor->EdtPesquisaItensPrevistos->SetText(QStringLiteral("   "));
    seletor->EdtPesquisaItensPrevistosChangeTracking();
    EXPECT_EQ(lista->Count(), n) << "blanks search for nothing";
    EXPECT_EQ(seletor->LblQuantidadeItensMarcados->Text(), "1");
    EXPECT_EQ(seletor->LblTextoItensMarcados->Text(), "item marcado");
    EXPECT_EQ(lista->Item(0).CorFundo, "#ffdddddd");
    seletor->ImgBtnOpcoesClick();
    EXPECT_TRUE(seletor->RectBkgJanelaOpcoes->Visible());
    seletor->BtnMarcarTodosClick();
    EXPECT_FALSE(seletor->RectBkgJanelaOpcoes->Visible());
    EXPECT_EQ(seletor->LblQuantidadeItensMarcados->Text(), QString::number(n) + " (todos)");
    EXPECT_EQ(seletor->LblTextoItensMarcados->Text(), "itens marcados");
    seletor->LbxItensPrevistosItemClick(1);
    EXPECT_EQ(seletor->LblQuantidadeItensMarcados->Text(), QString::number(n - 1));
    EXPECT_EQ(seletor->ItensPrevistosMarcados().count(true), n - 1);

    // Apply reports the n - 1 marked items in one call, starting with row 0's item. Rows from the
    // planned list carry normal-flow sector 0 with the text "INDEFINIDO", and the picker closes
    // back to the caller.
    seletor->BtnAplicarClick();
    EXPECT_EQ(resultados, 1);
    EXPECT_EQ(tipoResultado, TTipoDeConsulta::conVariosItens);
    ASSERT_EQ(static_cast<int>(resultado.size()), n - 1);
    EXPECT_EQ(resultado.front().Codigo, TFuncoesUI::ExtrairCod(lista->Item(0).Elemento("item")));
    EXPECT_EQ(resultado.front().CodigoSetorNormal, 0);
    EXPECT_EQ(resultado.front().DescricaoSetorNormal, "INDEFINIDO");
    EXPECT_EQ(principal->FormAberto(), chamador);
}

// Applying with nothing marked shows a message and keeps the picker open. A mark on row 2 then
// survives searches by code and by word, as well as a search that hides the marked row.
TEST_F(Seletor, MarksSurviveASearchAndApplyingNothingWarns)
{
    seletor->Carregar(setor, op, lote, nullptr, TTipoDeConsulta::conVariosItens);
    TDataSetListModel* lista = seletor->LbxItensPrevistos;
    const int n = lista->Count();
    ASSERT_GE(n, 3);
    seletor->BtnAplicarClick();
    EXPECT_EQ(dialogos.UltimaMensagem(), "Selecione pelo menos um item antes de continuar");
    EXPECT_EQ(resultados, 0);
    EXPECT_EQ(principal->FormAberto(), seletor);

    seletor->LbxItensPrevistosItemClick(2);
    const int codigo2 = TFuncoesUI::ExtrairCod(lista->Item(2).Elemento("item"));
    const int codigo0 = TFuncoesUI::ExtrairCod(lista->Item(0).Elemento("item"));
    // A search for the first row's code keeps only rows with that code.
    seletor->EdtPesquisaItensPrevistos->SetText(QString::number(codigo0));
    seletor->EdtPesquisaItensPrevistosChangeTracking();
    ASSERT_GE(lista->Count(), 1);
    for (int i = 0; i < lista->Count(); ++i)
        EXPECT_EQ(TFuncoesUI::ExtrairCod(lista->Item(i).Elemento("item")), codigo0);
    // A word is looked for, upper-cased, in the descriptions.
    const QString descricao = TFuncoesUI::ExtrairDesc(lista->Item(0).Elemento("item"));
    // The first word of a description is typed in lower case and still matches the upper-case text
    // in the rows.
    seletor->EdtPesquisaItensPrevistos->SetText(descricao.section(' ', 0, 0).toLower());
    seletor->EdtPesquisaItensPrevistosChangeTracking();
    ASSERT_GE(lista->Count(), 1);
    for (int i = 0; i < lista->Count(); ++i)
        EXPECT_TRUE(lista->Item(i).Elemento("item").contains(descricao.section(' ', 0, 0)));
    seletor->EdtPesquisaItensPrevistos->SetText(QString());
    seletor->EdtPesquisaItensPrevistosChangeTracking();
    ASSERT_EQ(lista->Count(), n);
    EXPECT_TRUE(lista->Item(2).Marcado);
    EXPECT_EQ(seletor->LblQuantidadeItensMarcados->Text(), "1");

    // Applying while filtered still returns the marked row hidden by the filter.
    seletor->EdtPesquisaItensPrevistos->SetText(QStringLiteral("999999"));
    seletor->EdtPesquisaItensPrevistosChangeTracking();
    EXPECT_TRUE(lista->Vazio());
    // Only row 2 was marked, so exactly its item is reported even though the list is empty.
    seletor->BtnAplicarClick();
    ASSERT_EQ(resultado.size(), 1u);
    EXPECT_EQ(resultado.front().Codigo, codigo2);
}

// Single-item mode keeps the compose tab, has no marks, options or counter, and each tab sets its
// own information text.
TEST_F(Seletor, OneItemFromEitherListAndTheTabsTexts)
{
    seletor->Carregar(setor, op, lote, nullptr, TTipoDeConsulta::conUnicoItem);
    EXPECT_EQ(seletor->TabControl->TabIndex(), TFCons_ItemApontamento::TabItensPrevistos);
    EXPECT_TRUE(seletor->TabControl->TabVisible().at(TFCons_ItemApontamento::TabMontarItem));
    EXPECT_FALSE(seletor->ImgBtnOpcoes->Visible());
    EXPECT_FALSE(seletor->LayContadorDeItensMarcados->Visible());
    EXPECT_TRUE(seletor->BarraNav_Previstos->Visible());
    EXPECT_FALSE(seletor->LbxItensPrevistos->Marcavel());
    seletor->TabControlChange(TFCons_ItemApontamento::TabItensPrevistosAlternativos);
    EXPECT_EQ(seletor->LblInformacao->Text(), "Lista de itens previstos para outros setores");
    seletor->TabControlChange(TFCons_ItemApontamento::TabMontarItem);
    EXPECT_EQ(seletor->LblInformacao->Text(), "Informe o item e seu detalhamento");
    seletor->TabControlChange(TFCons_ItemApontamento::TabItensPrevistos);

    ASSERT_GE(seletor->LbxItensPrevistos->Count(), 1);
    // In single-item mode a tap reports that one item at once and closes the picker.
    seletor->LbxItensPrevistosItemClick(0);
    EXPECT_EQ(resultados, 1);
    EXPECT_EQ(tipoResultado, TTipoDeConsulta::conUnicoItem);
    ASSERT_EQ(resultado.size(), 1u);
    EXPECT_EQ(resultado.front().Codigo, TFuncoesUI::ExtrairCod(seletor->LbxItensPrevistos->Item(0).Elemento("item")));
    EXPECT_EQ(resultado.front().CodigoSetorNormal, 0);
    EXPECT_EQ(principal->FormAberto(), chamador);

    ASSERT_GE(seletor->lbxItensOutrosSetore->Count(), 1);
    {
        // The picker closed after the first result, so it is shown again through refSeletor. An
        // item taken from the other-sectors list carries a real normal-flow sector code and
        // description.
        principal->MostrarForm<TFCons_ItemApontamento>(refSeletor, chamador);
        seletor->lbxItensOutrosSetoreItemClick(0);
        ASSERT_EQ(resultado.size(), 1u);
        EXPECT_GT(resultado.front().CodigoSetorNormal, 0);
        EXPECT_NE(resultado.front().DescricaoSetorNormal, "INDEFINIDO");
    }
}

// An unknown sector code makes Carregar throw with the message about sector configuration. The
// wait counter is still back at zero afterwards.
TEST_F(Seletor, AnUnknownSectorFailsTheLoad)
{
    try {
        seletor->Carregar(9999, op, lote, nullptr, TTipoDeConsulta::conVariosItens);
        // Reached only if Carregar returns without throwing.
        FAIL();
    } catch (const EDozEvuridException& e) {
        EXPECT_EQ(e.Message(), "Erro no carregamento das configurações do setor");
    }
    EXPECT_EQ(principal->ContadorAguarde(), 0);
}

// Answers the normal-flow sectors of an item with two sectors, as an ERP may have them (the demo
// registers the alternative on one normal-flow sector only); everything else goes to the server.
class TServidorDoisSetores : public TServidorCicloContado
{
public:
    using TServidorCicloContado::TServidorCicloContado;
    // Only queries that mention the alternative-sector column are answered here, with a built
    // dataset of sectors 2 and 3 named "SETOR 2" and "SETOR 3". All other SQL goes to the counted
    // server.
    Variant ExecuteReader(const QString& sql) override
    {
        if (!sql.contains(QStringLiteral("ITEM_SETOR_ALTERNATIVO.SETOR_ITEM_SETOR_ALT")))
            return TServidorCicloContado::ExecuteReader(sql);
        TClientDataSet ds;
        ds.FieldDefs().Add(QStringLiteral("CODIGO_SETOR"), ftInteger);
        ds.FieldDefs().Add(QStringLiteral("DESCRICAO_SETOR"), ftString, 40);
        ds.CreateDataSet();
        for (int s : {2, 3}) {
            ds.Append();
            ds.FieldByName(QStringLiteral("CODIGO_SETOR"))->SetAsInteger(s);
            ds.FieldByName(QStringLiteral("DESCRICAO_SETOR"))->SetAsString(QStringLiteral("SETOR %1").arg(s));
            ds.Post();
        }
        ds.MergeChangeLog();
        return ds.Data().ToVariant();
    }
};

// Picks the item through the "Montar" tab's item lookup, searching its code.
void EscolherItemPelaConsulta(TFPaiPrincipal& principal, TFCons_ItemApontamento& seletor, int codigo)
{
    // The item input's edit button opens the generic lookup as the open form. Searching the code
    // and tapping the first row hands the item back and returns to the picker. An ASSERT failing
    // here ends only this helper, not the calling test.
    seletor.InputItem->ButtonEditarClick();
    auto* consulta = qobject_cast<TFCons_GenericaApontamento*>(principal.FormAberto());
    ASSERT_NE(consulta, nullptr);
    EXPECT_EQ(consulta->LblTitulo_Apont->Text(), "Consulta de Itens");
    consulta->EditPesquisar_Apont->SetText(QString::number(codigo));
    consulta->EditPesquisar_ApontKeyDown(TFConsulta::vkReturn);
    ASSERT_GE(consulta->LbxConsulta->Count(), 1);
    consulta->LbxConsultaItemClick(0);
    EXPECT_EQ(principal.FormAberto(), &seletor);
}

// "Montar": an item given opens the tab filled; a new item resets its details.
TEST_F(Seletor, ComposingAnItem)
{
    // Odd items may be made, as an alternative, in sector (i + 1) mod 13 + 1.
    const auto itens = servidor->Servidor.Rows(QStringLiteral(
        "select first 1 I.ITEM_ITEM_SETOR ITEM, I.SETOR_ITEM_SETOR NORMAL from ITEM_SETOR I "
        "join ITEM_SETOR_ALTERNATIVO A on A.PRINCIPAL_ITEM_SETOR_ALT = I.AUTOINC_ITEM_SETOR "
        "join ITEM on ITEM.CODIGO_ITEM = I.ITEM_ITEM_SETOR "
        "where A.SETOR_ITEM_SETOR_ALT = %1 and ITEM.STATUS_ITEM <> 2 and ITEM.DIFERENCIAVARIACAO_ITEM = 'S' "
        "order by 1")
                                                  .arg(setor));
    // The query picks the lowest-coded item that this sector makes as an alternative, together
    // with the item's normal-flow sector, so that both the one-sector and the two-sector paths can
    // be driven with it.
    ASSERT_FALSE(itens.isEmpty()) << "an item sector " << setor << " makes as an alternative";
    const int codigo = itens.first().value("ITEM").ToInt();
    const int normal = itens.first().value("NORMAL").ToInt();

    TItemApontamento dado;
    dado.Codigo = codigo;
    dado.Descricao = QStringLiteral("ITEM DADO");
    dado.CodigoVariacao = 7;
    dado.DescricaoVariacao = QStringLiteral("VARIACAO DADA");
    // Passing an item makes Carregar open on the compose tab, filled with that item's code and
    // variation. The variation input follows the sector's variation flag, and the normal-sector
    // input starts disabled.
    seletor->Carregar(setor, op, lote, &dado, TTipoDeConsulta::conUnicoItem);
    EXPECT_EQ(seletor->TabControl->TabIndex(), TFCons_ItemApontamento::TabMontarItem);
    EXPECT_EQ(seletor->InputItem->Cod(), codigo);
    EXPECT_EQ(seletor->InputVariacao->Desc(), "VARIACAO DADA");
    EXPECT_EQ(seletor->InputVariacao->Enabled(), seletor->SetorDiferenciaVariacao());
    EXPECT_FALSE(seletor->InputSetorNormal->Enabled());
    EXPECT_EQ(servidor->Contado->Chamadas, 4); // sector flags, item flags, both lists

    // One normal-flow sector: it is filled in.
    EscolherItemPelaConsulta(*principal, *seletor, codigo);
    // Choosing the item through the lookup discards the details given to Carregar: the variation
    // code becomes 0, and variation, colour and finish show their undefined texts.
    EXPECT_EQ(seletor->InputItem->Cod(), codigo);
    EXPECT_EQ(seletor->InputVariacao->Cod(), 0);
    EXPECT_EQ(seletor->InputVariacao->Desc(), "INDEFINIDA");
    EXPECT_EQ(seletor->InputCor->Desc(), "INDEFINIDA");
    EXPECT_EQ(seletor->InputAcabamento->Desc(), "INDEFINIDO");
    EXPECT_TRUE(seletor->InputSetorNormal->Enabled());
    EXPECT_EQ(seletor->InputSetorNormal->Cod(), normal);

    // Two normal-flow sectors: the input is offered, not filled.
    TDMMobileCadPCP_Apontamento::SetServidor(std::make_shared<TServidorDoisSetores>(ServidorDaSecao()));
    // The replacement server is in place only while the item is chosen. The counted server is put
    // back right after, so later steps and counts use it again.
    EscolherItemPelaConsulta(*principal, *seletor, codigo);
    TDMMobileCadPCP_Apontamento::SetServidor(servidor->Contado);
    EXPECT_TRUE(seletor->InputSetorNormal->Enabled());
    EXPECT_EQ(seletor->InputSetorNormal->Cod(), 0);
    EXPECT_EQ(seletor->InputSetorNormal->Desc(), "INDEFINIDO");

    // With the check off the composition returns as it stands, without asking the server.
    SecaoAtual()->ConfigSistema()->ConfigApontamento()->SetAvisaDetIncompativel(false);
    // The counter is zeroed so the test can show that applying with the check off makes no calls
    // at all.
    servidor->Contado->Zerar();
    seletor->BtnAplicarMontarClick();
    // The setting is restored straight after the click and before any assertion, so a failing
    // check cannot leave it off for later tests.
    SecaoAtual()->ConfigSistema()->ConfigApontamento()->SetAvisaDetIncompativel(true);
    EXPECT_EQ(servidor->Contado->Chamadas, 0);
    ASSERT_EQ(resultado.size(), 1u);
    EXPECT_EQ(resultado.front().Codigo, codigo);
    EXPECT_EQ(resultado.front().DescricaoVariacao, "INDEFINIDA");
    EXPECT_EQ(principal->FormAberto(), chamador);
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
}

TEST_F(Seletor, AnUnplannedCompositionAsksFirst)
{
    TItemApontamento dado;
    dado.Codigo = 2399; // not among the order's volumes
    dado.Descricao = QStringLiteral("OUTRO ITEM");
    // Each answer runs on a picker that is shown and loaded afresh, with the result counter and
    // the scripted dialogs reset, so exactly one question box is expected each time.
    for (int resposta : {int(mrNo), int(mrYes)}) {
        principal->MostrarForm<TFCons_ItemApontamento>(refSeletor, chamador);
        seletor->Carregar(setor, op, lote, &dado, TTipoDeConsulta::conUnicoItem);
        resultados = 0;
        dialogos.Limpar();
        // Queues the answer that the next dialog box receives.
        dialogos.Responder(resposta);
        seletor->BtnAplicarMontarClick();
        ASSERT_EQ(dialogos.Caixas().size(), 1);
        EXPECT_EQ(dialogos.UltimaMensagem(),
                  "O item com detalhamento informado não está previsto para esse ciclo. Deseja continuar assim mesmo?");
        EXPECT_EQ(resultados, resposta == mrYes ? 1 : 0);
        EXPECT_EQ(principal->FormAberto(), resposta == mrYes ? static_cast<TFPai*>(chamador) : seletor);
    }
    // The Yes pass, which runs last, reported the composed item unchanged.
    EXPECT_EQ(resultado.front().Codigo, 2399);
}

// Order 2 planned for sector 1 with exactly twelve items (the demo plans four to eight per order); item 1
// planned 100 with 40 logged in two records.
void DozeItensPrevistos(TestAppServer& servidor)
{
    // Stops the app server, rewrites its database through a direct connection with Qt's QIBASE
    // driver, and restarts the server afterwards.
    servidor.Stop();
    {
        // The named connection and the query live inside the inner block, so no handle to it is
        // left when removeDatabase runs, as Qt requires.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("doze_itens"));
        db.setDatabaseName(servidor.DatabasePath());
        db.setUserName(QStringLiteral("SYSDBA"));
        if (!db.open())
            throw std::runtime_error(db.lastError().text().toStdString());
        QSqlQuery q(db);
        // The statements run in order. They replace sector 1's planned rows for order 2 with items
        // 1 to 12 at 10 each, raise item 1 to 100, and then replace order 2's logged records for
        // those items with two records for item 1, of 25 and 15. That leaves 60 to make for item 1
        // and 10 for each of the others.
        for (const char* sql :
             {"delete from PCP_ORDEMPRODUCAO_PECA_SETOR where OP_OPPECASETOR = 2 and SETOR_OPPECASETOR = 1",
              "insert into PCP_ORDEMPRODUCAO_PECA_SETOR (AUTOINC_OPPECASETOR, OP_OPPECASETOR, LOTE_OPPECASETOR, "
              "SETOR_OPPECASETOR, ITEM_OPPECASETOR, QUANTIDADE_OPPECASETOR, STATUS_OPPECASETOR) select 900000 + "
              "CODIGO_ITEM, OP.AUTOINC_OP, OP.LOTE_OP, 1, CODIGO_ITEM, 10, 0 from ITEM join PCP_ORDEMPRODUCAO OP on "
              "OP.AUTOINC_OP = 2 where CODIGO_ITEM between 1 and 12",
              "update PCP_ORDEMPRODUCAO_PECA_SETOR set QUANTIDADE_OPPECASETOR = 100 where AUTOINC_OPPECASETOR = 900001",
              "delete from PCP_APONTAMENTO where ORDEMPRODUCAO_APONT = 2 and ITEM_APONT between 1 and 12",
              "insert into PCP_APONTAMENTO (AUTOINC_APONT, EMPRESA_APONT, ORDEMPRODUCAO_APONT, LOTE_APONT, "
              "SETOR_APONT, PROCESSO_APONT, ITEM_APONT, QUANTIDADE_APONT, FLUXO_APONT) select 9000001, 1, 2, LOTE_OP, 1, "
              "0, 1, 25, 0 from PCP_ORDEMPRODUCAO where AUTOINC_OP = 2",
              "insert into PCP_APONTAMENTO (AUTOINC_APONT, EMPRESA_APONT, ORDEMPRODUCAO_APONT, LOTE_APONT, "
              "SETOR_APONT, PROCESSO_APONT, ITEM_APONT, QUANTIDADE_APONT, FLUXO_APONT) select 9000002, 1, 2, LOTE_OP, 1, "
              "0, 1, 15, 0 from PCP_ORDEMPRODUCAO where AUTOINC_OP = 2"})
            if (!q.exec(QString::fromLatin1(sql)))
                throw std::runtime_error(q.lastError().text().toStdString());
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("doze_itens"));
    servidor.Restart();
}

class SeletorDeDozeItens : public TelasDeConsulta
{
protected:
    // Hides the base SetUpTestSuite, so this suite's server is built with DozeItensPrevistos. The
    // inherited TearDownTestSuite still deletes it.
    static void SetUpTestSuite() { servidor = new ConsultasNoServidor(DozeItensPrevistos); }
};

TEST_F(SeletorDeDozeItens, ShowsWhatIsLeftToMakeAndTwelveMarkedAreAll)
{
    QPointer<TFCons_ItemApontamento> ref;
    auto* seletor = principal->MostrarForm<TFCons_ItemApontamento>(ref, chamador);
    const int lote = servidor->Servidor.Scalar(QStringLiteral("select LOTE_OP from PCP_ORDEMPRODUCAO where AUTOINC_OP = 2"))
                         .ToInt();
    seletor->Carregar(1, 2, lote, nullptr, TTipoDeConsulta::conVariosItens);
    ASSERT_EQ(seletor->LbxItensPrevistos->Count(), 12);
    const auto& primeiro = seletor->LbxItensPrevistos->Item(0);
    EXPECT_EQ(TFuncoesUI::ExtrairCod(primeiro.Elemento("item")), 1);
    EXPECT_EQ(primeiro.Elemento("quantidade"), "60") << "100 planned, 40 logged";
    EXPECT_EQ(seletor->LbxItensPrevistos->Item(1).Elemento("quantidade"), "10");
    seletor->BtnMarcarTodosClick();
    EXPECT_EQ(seletor->LblQuantidadeItensMarcados->Text(), "12 (todos)");
    EXPECT_EQ(seletor->LblTextoItensMarcados->Text(), "itens marcados");
    seletor->LbxItensPrevistosItemClick(5);
    EXPECT_EQ(seletor->LblQuantidadeItensMarcados->Text(), "11");
    EXPECT_EQ(seletor->LblTextoItensMarcados->Text(), "itens marcados");
}

} // namespace
