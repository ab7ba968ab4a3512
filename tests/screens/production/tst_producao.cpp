// The production entry and non-conformity screens driven headless against a real erp-appserver with
// the demo data; every check of a change reads what the database holds afterwards.
#include "../cycle/TelasCiclo.h"
#include "ClassConfigApp.h"
#include "UFCicloProdutivo_NaoConformidade.h"
#include "UFCicloProdutivo_Producao.h"
#include "UFHistorico.h"
#include "UFCons_ItemApontamento.h"
#include "UtilsApontamento.h"

#include <algorithm>

namespace {

using TProducao = TFCicloProdutivo_Producao;
using TNaoConformidade = TFCicloProdutivo_NaoConformidade;

TEST(CodigoDeBarras, FormatAndValidityRules)
{
    // The simplest label: item 123, every detail code 0 and quantity 10. The parser returns an
    // optional, and a reading also carries the production process.
    const auto lido = TProducao::InterpretarCodigoDeBarras(QStringLiteral("BI123V0C0A0G0Q10"));
    ASSERT_TRUE(lido.has_value());
    EXPECT_EQ(lido->Processo, TDM::pcsProducao);
    EXPECT_EQ(lido->CodigoItem, 123);
    EXPECT_EQ(lido->CodigoVariacao, 0);
    EXPECT_EQ(lido->CodigoCor, 0);
    EXPECT_EQ(lido->CodigoAcabamento, 0);
    EXPECT_EQ(lido->CodigoGrade, 0);
    EXPECT_EQ(lido->Quantidade, Currency::FromInt64(10));

    // Each letter's number goes to its own field: V2 to the variation, C7 to the colour, A3 to the
    // finish, G1 to the grade, Q2 to the quantity.
    const auto detalhado = TProducao::InterpretarCodigoDeBarras(QStringLiteral("BI45V2C7A3G1Q2"));
    ASSERT_TRUE(detalhado.has_value());
    EXPECT_EQ(detalhado->CodigoItem, 45);
    EXPECT_EQ(detalhado->CodigoVariacao, 2);
    EXPECT_EQ(detalhado->CodigoCor, 7);
    EXPECT_EQ(detalhado->CodigoAcabamento, 3);
    EXPECT_EQ(detalhado->CodigoGrade, 1);
    EXPECT_EQ(detalhado->Quantidade, Currency::FromInt64(2));

    // A label's quantity takes either decimal mark and never a thousands separator: "2.5" is not 25.
    for (const char* decimal : {"BI45V0C0A0G0Q2.5", "BI45V0C0A0G0Q2,5", "BI45V0C0A0G0Q2.50000"}) {
        // Comma, point and trailing zeros all give the same value.
        const auto lida = TProducao::InterpretarCodigoDeBarras(QString::fromLatin1(decimal));
        ASSERT_TRUE(lida.has_value()) << decimal;
        // The test expects 2.5 as raw 25000, so Currency keeps four decimal places in its raw
        // value.
        EXPECT_EQ(lida->Quantidade, Currency::FromRaw(25000)) << decimal;
    }

    // Each malformed label must come back as an empty optional, not as a partial reading. The
    // inline notes say what breaks each one.
    for (const char* invalido : {
             "BI123V0C0A0G0Q",   // nothing after Q
             "BI0V1C1A1G1Q5",    // item 0
             "BI12V0C0A0G0Q0",   // quantity 0
             "IB123V0C0A0G0Q10", // letters out of place
             "BI123V0CA0G0Q10",  // colour empty
             "BI123V0C0A0G0Qx",  // quantity not a number
             "BI12xV0C0A0G0Q10", // item not a number
             "BI123C0V0A0G0Q10", // C before V
             "BI123V0C0A0G0Q1.5.3", // two marks
             "BI123V0C0A0G0Q1.000,5", // grouped thousands
             "BI123V0C0A0G0Q.5", "BI123V0C0A0G0Q5.", "BI123V0C0A0G0Q2 5", "BI123V0C0A0G0Q+5",
         })
        EXPECT_FALSE(TProducao::InterpretarCodigoDeBarras(QString::fromLatin1(invalido)).has_value()) << invalido;
}

// The fixture adds production-screen helpers to TelasCiclo. They open the screen from a cycle,
// create cycles to work on, read the stored rows straight from the database, and drive the item
// form and the picker the way a tap would.
class TelasProducao : public TelasCiclo
{
protected:
    // Tests below switch the quantity-fill setting on. A fatal assertion can leave a test before
    // it switches the setting back, so it is reset here, before the base teardown.
    void TearDown() override
    {
        ConfigApp()->SetPreencheQtdePrevAoAltItem(false);
        TelasCiclo::TearDown();
    }
    // Opens the cycle through the base helper and taps the production button on its started page.
    // It returns whatever production screen is then open. On failure it returns null and reports
    // the last dialog, so callers must assert non-null before using it.
    TProducao* AbrirProducao(int32_t codigo)
    {
        TFCicloProdutivo* ciclo = Abrir(codigo);
        ciclo->BtnProducao_IniciadoClick();
        auto* tela = Aberta<TProducao>();
        EXPECT_NE(tela, nullptr) << dialogos.UltimaMensagem().toStdString();
        return tela;
    }
    // A waiting cycle of today for this sector, order and lot.
    int32_t CicloNoSetor(int32_t setor, int32_t ordem = 1, int32_t lote = 1)
    {
        // A fresh TDM stores the cycle. The cycle form's data module is left out of it.
        TDM dm;
        TCicloProdutivo ciclo;
        ciclo.CentroDeTrabalho()->SetCodigo(setor);
        ciclo.OrdemDeProducao()->SetCodigo(ordem);
        ciclo.Lote()->SetCodigo(lote);
        ciclo.FormulaDeRateio()->SetCodigo(1);
        ciclo.SetDataDeExecucao(Hoje);
        ciclo.SetDataPrevista(Hoje);
        ciclo.SetQuantidadeDePessoas(1);
        // The sequential is the next free one for this sector and day, so the new cycle does not
        // collide with cycles that earlier tests created today.
        ciclo.SetSequencial(dm.BuscarProximoSequencial(setor, Hoje));
        // Gravar returns the new cycle's code, which the tests use for every database query.
        return dm.Gravar(&ciclo);
    }
    // A cycle of the production sector and order of company 1 with the most items planned.
    int32_t CicloComPrevistos()
    {
        // The query counts the planned pieces per sector, order and lot, for company 1 and for
        // sectors with the TIPO_SETOR and STATUS_SETOR filters. It sorts by count descending, then
        // by order and sector, so the same row is picked on every run.
        const auto linhas = servidor->Rows(QStringLiteral(
            "select P.SETOR_OPPECASETOR S, P.OP_OPPECASETOR O, OP.LOTE_OP L, count(*) N "
            "from PCP_ORDEMPRODUCAO_PECA_SETOR P join PCP_ORDEMPRODUCAO OP on OP.AUTOINC_OP = P.OP_OPPECASETOR "
            "join SETOR on SETOR.CODIGO_SETOR = P.SETOR_OPPECASETOR where OP.EMPRESA_OP = 1 and SETOR.TIPO_SETOR = 0 "
            "and SETOR.STATUS_SETOR = 0 group by 1, 2, 3 order by 4 desc, 2, 1"));
        // On an empty result the expectation fails and 0 is returned, so the caller fails on its
        // own checks instead of indexing an empty list.
        EXPECT_FALSE(linhas.isEmpty());
        if (linhas.isEmpty())
            return 0;
        return CicloNoSetor(linhas[0].value("S").ToInt(), linhas[0].value("O").ToInt(), linhas[0].value("L").ToInt());
    }
    // Returns the cycle form that home holds. The qobject_cast gives null if home holds some other
    // form.
    [[nodiscard]] TFCicloProdutivo* Ciclo() const { return qobject_cast<TFCicloProdutivo*>(home->FCicloProdutivo.data()); }
    using TelasCiclo::Ciclo;
    // The in-memory dataset of produced items in the cycle form's data module. The tests check it
    // to see that a refused row was discarded, not just left unsent.
    [[nodiscard]] TClientDataSet& Itens() const { return Ciclo()->DMCadastro->CDSItensProduzidos; }
    [[nodiscard]] QList<TestRow> Itens(int32_t codigo) const
    {
        // The stored rows of the cycle for processes 0 and 1, which the tests show as production
        // and rework. They are ordered by key, so index 0 is the earliest insert.
        return servidor->Rows(QStringLiteral("select * from PCP_APONTAMENTO where PROCESSO_APONT in (0, 1) and "
                                             "CICLOPRODUTIVO_APONT = %1 order by AUTOINC_APONT")
                                  .arg(codigo));
    }
    [[nodiscard]] QList<TestRow> NaoConformidades(int32_t codigo) const
    {
        // The non-conformity details of the cycle, reached through the item rows they belong to.
        // They are ordered by their own key, so a later save appears last.
        return servidor->Rows(QStringLiteral("select D.* from PCP_APONTAMENTO_DET D join PCP_APONTAMENTO A on "
                                             "A.AUTOINC_APONT = D.APONTAMENTO_APTDET where A.CICLOPRODUTIVO_APONT = %1 "
                                             "and A.PROCESSO_APONT in (0, 1) order by D.AUTOINC_APTDET")
                                  .arg(codigo));
    }
    // Requests sent so far; EmTrabalho first makes the device one already at work (a block of record
    // keys held, the descriptions of the methods used known), so counts show the action's own cost.
    [[nodiscard]] int64_t Pedidos() const { return principal->DMConexao().conServer().RequestsSent(); }
    // Call this just before taking the Pedidos baseline. Otherwise the first key fetch and method
    // lookups land inside the counted action and the expected counts are off.
    void EmTrabalho()
    {
        (void)ServidorDaSecao()->ProximoCodigo(QStringLiteral("PCP_APONTAMENTO"));
        // Asking for each method's description once caches it, so the later save and apportionment
        // do not send that lookup again.
        for (const char* metodo : {"TSMConexao.ExecutarLote", "TSMCadPCP_CicloProdutivo.DSPCadastro.ApplyUpdates",
                                   "TSMCadPCP_CicloProdutivo.CalcularFatorRateioItens"})
            (void)principal->DMConexao().conServer().MethodInfo(QString::fromLatin1(metodo));
    }
    // Behaves like a scanner: it types the whole text and presses Enter. The screen only acts on
    // Enter, and afterwards it clears the field for the next scan.
    void Ler(TProducao* tela, const QString& leitura)
    {
        tela->EdtLeituraCodBarras->SetText(leitura);
        tela->EdtLeituraCodBarras->Enter();
    }
    // What the picker row at this position offers: the item and what is still to be made.
    struct TPrevisto
    {
        // The item code shown in the picker row.
        int32_t Item = 0;
        // The row's QtdePrevista minus its QtdeApontada, read before the choice is made.
        Currency Restante;
    };
    TPrevisto Previsto(TFCons_ItemApontamento* seletor, int posicao)
    {
        // Any filter is turned off first, so Locate can find a row that the picker's current
        // filter would hide.
        TClientDataSet& ds = seletor->CDSItensPrevistos;
        ds.SetFiltered(false);
        EXPECT_TRUE(ds.Locate(QStringLiteral("posicao"), Variant(posicao)));
        // The values are read before the tap, because choosing a row can close the picker.
        return {ds.FieldByName(QStringLiteral("Item"))->AsInteger(),
                ds.FieldByName(QStringLiteral("QtdePrevista"))->AsCurrency() -
                    ds.FieldByName(QStringLiteral("QtdeApontada"))->AsCurrency()};
    }
    // Page 1: the item box opens the picker in one-item mode; the row at this position is chosen.
    TPrevisto EscolherItem(TProducao* tela, int posicao)
    {
        // Tapping the item box opens the picker, and this returns it.
        tela->InputItemEditClick();
        auto* seletor = Aberta<TFCons_ItemApontamento>();
        EXPECT_NE(seletor, nullptr) << dialogos.Erros().join('\n').toStdString();
        if (!seletor)
            return {};
        EXPECT_EQ(seletor->TipoDeConsultaCarregada(), TTipoDeConsulta::conUnicoItem);
        const TPrevisto previsto = Previsto(seletor, posicao);
        // The list is addressed by tag, not by index. IndexOfTag turns the dataset position into
        // the list row to click.
        seletor->LbxItensPrevistosItemClick(seletor->LbxItensPrevistos->IndexOfTag(posicao));
        // In one-item mode a choice closes the picker and returns to the same production screen.
        EXPECT_EQ(Aberta<TProducao>(), tela);
        return previsto;
    }
    // One item through the two-page form.
    TPrevisto Adicionar(TProducao* tela, int posicao, const QString& quantidade, bool retrabalho = false)
    {
        // Opens the add menu, then chooses the single-item form, which starts on page 1.
        tela->ImgBtnAddItemClick();
        tela->BtnAddItemClick();
        EXPECT_EQ(tela->TabControl->TabIndex(), TProducao::TabCadastroP1);
        const TPrevisto previsto = EscolherItem(tela, posicao);
        // The quantity is typed after the item is chosen, so it replaces anything the choice
        // filled in, whatever the fill setting is.
        tela->InputQtdeProduzida->SetText(quantidade);
        tela->BarraNav_CadItem1sbtnAvancarClick();
        EXPECT_EQ(tela->TabControl->TabIndex(), TProducao::TabCadastroP2);
        // The radio picks production or rework. The second forward tap then saves the row.
        tela->RbProcessoClick(retrabalho ? tela->rdRetrabalho : tela->rdProducao);
        tela->BarraNav_CadItem2sbtnAvancarClick();
        return previsto;
    }
};

// A new cycle opens the screen on an empty list. The bar-code panel is reached from the add menu,
// and readings are then stored one by one.
TEST_F(TelasProducao, BarCodeReadingsRecordIncrementConfirmAndRefuse)
{
    const int32_t codigo = NovoCiclo();
    TProducao* tela = AbrirProducao(codigo);
    ASSERT_NE(tela, nullptr);
    EXPECT_EQ(tela->TabControl->TabIndex(), TProducao::TabListaItensInformados);
    EXPECT_TRUE(tela->LbxItensInformados->Vazio());

    tela->ImgBtnAddItemClick();
    EXPECT_TRUE(tela->MenuAddItemVisivel());
    tela->BtnAddPorCodigoDeBarrasClick();
    EXPECT_FALSE(tela->MenuAddItemVisivel());
    EXPECT_TRUE(tela->LeituraCodBarrasAberta());

    // Warm-up first, then the baseline, so the difference counts only this reading's requests.
    EmTrabalho();
    const int64_t pedidos = Pedidos();
    Ler(tela, QStringLiteral("BI123V0C0A0G0Q10"));
    EXPECT_TRUE(dialogos.Caixas().isEmpty()) << dialogos.UltimaMensagem().toStdString();
    // One request asks the item's descriptions and forecast, one stores the row.
    EXPECT_EQ(Pedidos() - pedidos, 2);
    // The database, not the list, decides: one row with item 123, quantity 10 and process 0.
    auto itens = Itens(codigo);
    ASSERT_EQ(itens.size(), 1);
    EXPECT_EQ(itens[0].value("ITEM_APONT").ToInt(), 123);
    EXPECT_EQ(itens[0].value("QUANTIDADE_APONT").ToCurrency(), Currency::FromInt64(10));
    EXPECT_EQ(itens[0].value("PROCESSO_APONT").ToInt(), 0);
    EXPECT_EQ(itens[0].value("GRADE_APONT").ToInt(), 0);
    // The row takes the sector of the cycle made by NovoCiclo, which is 1.
    EXPECT_EQ(itens[0].value("SETOR_APONT").ToInt(), 1);
    EXPECT_EQ(itens[0].value("FLUXO_APONT").ToInt(), 0);
    EXPECT_EQ(tela->LbxItensInformados->Count(), 1);
    // The edit is cleared and the panel stays open, ready for the next scan.
    EXPECT_TRUE(tela->EdtLeituraCodBarras->Text().isEmpty());
    EXPECT_TRUE(tela->LeituraCodBarrasAberta());

    // The same item again adds to its row (item 123 is not planned here, so there is no limit to ask about).
    Ler(tela, QStringLiteral("BI123V0C0A0G0Q5"));
    EXPECT_TRUE(dialogos.Caixas().isEmpty()) << dialogos.UltimaMensagem().toStdString();
    itens = Itens(codigo);
    ASSERT_EQ(itens.size(), 1);
    EXPECT_EQ(itens[0].value("QUANTIDADE_APONT").ToCurrency(), Currency::FromInt64(15));
    EXPECT_EQ(tela->LbxItensInformados->Count(), 1);

    // Earlier dialogs are cleared, so UltimaMensagem can only come from the next reading.
    dialogos.Limpar();
    // With nothing after Q the parser refuses the label, and the screen shows its invalid-code
    // message.
    Ler(tela, QStringLiteral("BI123V0C0A0G0Q"));
    EXPECT_EQ(dialogos.UltimaMensagem(), QStringLiteral("Código de barras inválido"));

    // Well formed, but no such item in the ERP: refused and nothing stored.
    dialogos.Limpar();
    Ler(tela, QStringLiteral("BI987654V0C0A0G0Q3"));
    // A single warning box and no error: an unknown item is a normal refusal, not a failure.
    ASSERT_EQ(dialogos.Caixas().size(), 1);
    EXPECT_EQ(dialogos.Caixas()[0].Tipo, TMsgDlgType::mtWarning);
    EXPECT_TRUE(dialogos.UltimaMensagem().contains(QStringLiteral("não está cadastrado"))) << dialogos.UltimaMensagem().toStdString();
    EXPECT_TRUE(dialogos.Erros().isEmpty());
    EXPECT_EQ(Itens(codigo).size(), 1);
    // The in-memory dataset also still has one row, so the refused item was not left pending
    // there.
    EXPECT_EQ(Itens().RecordCount(), 1);

    // While the panel is open a tap on the list does nothing; "Voltar" closes the panel, then the screen.
    tela->LbxItensInformadosItemClick(0);
    EXPECT_EQ(tela->TabControl->TabIndex(), TProducao::TabListaItensInformados);
    // The first Voltar only closes the panel. The screen closes on the second.
    tela->BarraNav_ItensInformadossbtnVoltarClick();
    EXPECT_FALSE(tela->LeituraCodBarrasAberta());
    EXPECT_EQ(Aberta<TProducao>(), tela);
    tela->BarraNav_ItensInformadossbtnVoltarClick();
    EXPECT_EQ(Aberta<TFCicloProdutivo>(), Ciclo());
    // ContadorAguarde must be back to zero once the screen has closed.
    EXPECT_EQ(principal->ContadorAguarde(), 0);
}

// The same colour-7 reading is sent in two sectors. The stored colour depends on the sector's
// setting, so it survives only where the sector tells colours apart.
TEST_F(TelasProducao, ReadingDetailsAreKeptOnlyWhereTheSectorTellsThemApart)
{
    // Sector 1 tells colours apart, sector 2 does not.
    struct Caso
    {
        int32_t setor;
        int cor;
    };
    for (const Caso caso : {Caso{1, 7}, Caso{2, 0}}) {
        // Sector 1 is the one NovoCiclo uses. Sector 2 gets a waiting cycle of its own.
        const int32_t codigo = caso.setor == 1 ? NovoCiclo() : CicloNoSetor(caso.setor);
        TProducao* tela = AbrirProducao(codigo);
        ASSERT_NE(tela, nullptr);
        dialogos.Limpar();
        Ler(tela, QStringLiteral("BI123V0C7A0G0Q4"));
        EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
        const auto itens = Itens(codigo);
        ASSERT_EQ(itens.size(), 1) << "sector " << caso.setor;
        // Sector 1 keeps 7. Sector 2 stores 0 for the same label.
        EXPECT_EQ(itens[0].value("COR_APONT").ToInt(), caso.cor) << "sector " << caso.setor;
        EXPECT_EQ(itens[0].value("SETOR_APONT").ToInt(), caso.setor);
        // The screen is closed so the next pass opens a new one on its own cycle.
        tela->BarraNav_ItensInformadossbtnVoltarClick();
    }
}

TEST_F(TelasProducao, OneItemThroughThePickerSavedEditedRefusedAsDuplicateAndDeleted)
{
    // A cycle whose order has planned items, so the picker has rows to offer.
    const int32_t codigo = CicloComPrevistos();
    TProducao* tela = AbrirProducao(codigo);
    ASSERT_NE(tela, nullptr);

    // No item: refused on page 1.
    tela->ImgBtnAddItemClick();
    tela->BtnAddItemClick();
    // A new form starts with no item and no colour, both shown with code 0.
    EXPECT_EQ(tela->InputItem->Text(), QStringLiteral("[0] INDEFINIDO"));
    EXPECT_EQ(tela->LblCadCor->Text(), QStringLiteral("[0] INDEFINIDA"));
    tela->BarraNav_CadItem1sbtnAvancarClick();
    // Going forward without an item is refused, and the form stays on page 1.
    EXPECT_EQ(dialogos.UltimaMensagem(), QStringLiteral("Um item deve ser informado antes de continuar"));
    EXPECT_EQ(tela->TabControl->TabIndex(), TProducao::TabCadastroP1);

    // The planned-quantity fill: an untouched quantity takes what is still to be made; a typed one
    // stays unless the setting says to fill it anyway.
    struct Caso
    {
        const char* digitada;
        bool preencher;
        bool trocada;
    };
    // The three cases, traced: "0" untouched with the setting off becomes Restante; "5" with the
    // setting off stays 5; "5" with the setting on becomes Restante.
    for (const Caso caso : {Caso{"0", false, true}, Caso{"5", false, false}, Caso{"5", true, true}}) {
        ConfigApp()->SetPreencheQtdePrevAoAltItem(caso.preencher);
        tela->InputQtdeProduzida->SetText(QString::fromLatin1(caso.digitada));
        // The same picker row 1 is chosen in every case, so only the setting and the typed text
        // change.
        const TPrevisto previsto = EscolherItem(tela, 1);
        EXPECT_EQ(tela->InputQtdeProduzida->Text(),
                  caso.trocada ? previsto.Restante.ToString() : QString::fromLatin1(caso.digitada))
            << caso.digitada << " " << caso.preencher;
        EXPECT_TRUE(tela->InputItem->Text().startsWith(QStringLiteral("[") + QString::number(previsto.Item) + "] "));
    }
    // Turned off again before Adicionar, so the later items keep the quantities the test types.
    ConfigApp()->SetPreencheQtdePrevAoAltItem(false);
    // Going back from page 1 discards the form. No row is left in memory.
    tela->BarraNav_CadItem1sbtnVoltarClick();
    EXPECT_EQ(tela->TabControl->TabIndex(), TProducao::TabListaItensInformados);
    EXPECT_EQ(Itens().RecordCount(), 0);

    dialogos.Limpar();
    // Row 0 of the picker, quantity 4, production process.
    const TPrevisto previsto = Adicionar(tela, 0, QStringLiteral("4"));
    EXPECT_TRUE(dialogos.Caixas().isEmpty()) << dialogos.UltimaMensagem().toStdString();
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
    EXPECT_EQ(tela->TabControl->TabIndex(), TProducao::TabListaItensInformados);
    auto itens = Itens(codigo);
    ASSERT_EQ(itens.size(), 1);
    EXPECT_EQ(itens[0].value("ITEM_APONT").ToInt(), previsto.Item);
    EXPECT_EQ(itens[0].value("QUANTIDADE_APONT").ToCurrency(), Currency::FromInt64(4));
    EXPECT_EQ(itens[0].value("PROCESSO_APONT").ToInt(), 0);
    EXPECT_EQ(itens[0].value("CICLOPRODUTIVO_APONT").ToInt(), codigo);
    // The date is set when the row is saved.
    EXPECT_FALSE(itens[0].value("DATA_APONT").IsNull());
    // The variation and colour the save chose are kept, so the edit form can be checked against
    // them.
    const int variacao = itens[0].value("VARIACAO_APONT").ToInt();
    const int cor = itens[0].value("COR_APONT").ToInt();

    // Editing keeps the row's item, details and quantity in the form.
    tela->LbxItensInformadosItemClick(0);
    ASSERT_EQ(tela->TabControl->TabIndex(), TProducao::TabInformacoes);
    // With no non-conformities the count is 0 and the view button is hidden.
    EXPECT_EQ(tela->LblInfoQtdeNCs->Text(), QStringLiteral("0"));
    EXPECT_FALSE(tela->BtnInfoVisualizarNCs->Visible());
    // For this cycle the total-time label shows "---".
    EXPECT_EQ(tela->LblInfoTempoTotal->Text(), QStringLiteral("---"));
    EXPECT_TRUE(tela->LblInfoProducaoPrevista->Text().endsWith(QStringLiteral(" p/hora")));
    tela->ImgBtnEditarClick();
    ASSERT_EQ(tela->TabControl->TabIndex(), TProducao::TabCadastroP1);
    EXPECT_TRUE(tela->InputItem->Text().startsWith(QStringLiteral("[") + QString::number(previsto.Item) + "] "));
    EXPECT_TRUE(tela->LblCadVariacao->Text().startsWith(QStringLiteral("[") + QString::number(variacao) + "] "));
    EXPECT_TRUE(tela->LblCadCor->Text().startsWith(QStringLiteral("[") + QString::number(cor) + "] "));
    EXPECT_EQ(tela->InputQtdeProduzida->Text(), QStringLiteral("4"));
    // Change the quantity and save through both pages.
    tela->InputQtdeProduzida->SetText(QStringLiteral("6"));
    tela->BarraNav_CadItem1sbtnAvancarClick();
    tela->BarraNav_CadItem2sbtnAvancarClick();
    itens = Itens(codigo);
    ASSERT_EQ(itens.size(), 1);
    // The same single row now holds 6 and keeps its colour, so an edit updates the row in place.
    EXPECT_EQ(itens[0].value("QUANTIDADE_APONT").ToCurrency(), Currency::FromInt64(6));
    EXPECT_EQ(itens[0].value("COR_APONT").ToInt(), cor);

    // The same item and details for production again: refused, the row discarded.
    Adicionar(tela, 0, QStringLiteral("2"));
    EXPECT_EQ(dialogos.UltimaMensagem(),
              QStringLiteral("Este item/detalhamento já foi associado a este processo neste ciclo produtivo."));
    EXPECT_EQ(Itens(codigo).size(), 1);
    // The refused row is gone from memory too, not only kept out of the database.
    EXPECT_EQ(Itens().RecordCount(), 1);

    // As rework it is another process and is kept.
    dialogos.Limpar();
    // As rework the same item is a different process, so a second row is stored.
    Adicionar(tela, 0, QStringLiteral("2"), true);
    EXPECT_TRUE(dialogos.Caixas().isEmpty()) << dialogos.UltimaMensagem().toStdString();
    itens = Itens(codigo);
    ASSERT_EQ(itens.size(), 2);
    // Ordered by key, the rework row is second and has process 1.
    EXPECT_EQ(itens[1].value("PROCESSO_APONT").ToInt(), 1);
    EXPECT_EQ(tela->LbxItensInformados->Count(), 2);

    // Delete: asks first; "no" keeps the row.
    tela->LbxItensInformadosItemClick(0);
    ASSERT_EQ(tela->TabControl->TabIndex(), TProducao::TabInformacoes);
    // The queued answer is used by the next question only.
    dialogos.Responder(mrNo);
    tela->ImgBtnApagarClick();
    EXPECT_EQ(dialogos.UltimaMensagem(), QStringLiteral("Deseja excluir o item da lista de itens produzidos?"));
    EXPECT_EQ(Itens(codigo).size(), 2);
    // No answer is queued this time, so the dialog stub's default lets the delete go ahead.
    tela->ImgBtnApagarClick();
    EXPECT_EQ(Itens(codigo).size(), 1);
    EXPECT_EQ(tela->LbxItensInformados->Count(), 1);
    // After a delete the screen returns to the list.
    EXPECT_EQ(tela->TabControl->TabIndex(), TProducao::TabListaItensInformados);
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
    EXPECT_EQ(principal->ContadorAguarde(), 0);
}

// The multi-item picker adds several items in one action. An item already listed gets the
// remainder added to its row, and the new rows take keys in descending order.
TEST_F(TelasProducao, SeveralItemsMergeIntoTheirRowAndTakeKeysGoingDown)
{
    const int32_t codigo = CicloComPrevistos();
    TProducao* tela = AbrirProducao(codigo);
    ASSERT_NE(tela, nullptr);
    // The first item is logged by hand with 3, so its row exists before the multi-item pick.
    const TPrevisto primeiro = Adicionar(tela, 0, QStringLiteral("3"));
    ASSERT_EQ(Itens(codigo).size(), 1);

    tela->ImgBtnAddItemClick();
    // The several-items mode keeps the picker open while rows are ticked.
    tela->BtnAddVariosItensClick();
    auto* seletor = Aberta<TFCons_ItemApontamento>();
    ASSERT_NE(seletor, nullptr);
    EXPECT_EQ(seletor->TipoDeConsultaCarregada(), TTipoDeConsulta::conVariosItens);
    // The test needs at least three rows to pick.
    ASSERT_GE(seletor->LbxItensPrevistos->Count(), 3);
    QList<TPrevisto> marcados;
    for (int posicao = 0; posicao < 3; ++posicao) {
        // The remainders are read before ticking. In this mode the tap marks the row and does not
        // close the picker.
        marcados << Previsto(seletor, posicao);
        seletor->LbxItensPrevistosItemClick(seletor->LbxItensPrevistos->IndexOfTag(posicao));
    }
    // Warm-up, then the baseline, so only the apply action is counted.
    EmTrabalho();
    const int64_t pedidos = Pedidos();
    // Apply closes the picker and stores every ticked item.
    seletor->BtnAplicarClick();
    EXPECT_EQ(Aberta<TProducao>(), tela);
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
    // The keys, the order's lot and every row's forecast in one request; the rows in another.
    EXPECT_EQ(Pedidos() - pedidos, 2);

    const auto itens = Itens(codigo);
    ASSERT_EQ(itens.size(), 3);
    // The listed item got what was still to be made added to its row: 3 + (planned - 3 logged).
    EXPECT_EQ(itens[0].value("ITEM_APONT").ToInt(), primeiro.Item);
    // The remainder was read after the 3 were logged. For example, with 10 planned the remainder
    // is 7, and the row becomes 3 + 7 = 10.
    EXPECT_EQ(itens[0].value("QUANTIDADE_APONT").ToCurrency(), Currency::FromInt64(3) + marcados[0].Restante);
    // The new rows: the second picked item took a higher key than the third.
    const auto linha = [&](int32_t item) {
        for (const auto& r : itens)
            if (r.value("ITEM_APONT").ToInt() == item && r.value("AUTOINC_APONT").ToInt() != itens[0].value("AUTOINC_APONT").ToInt())
                return r;
        return TestRow();
    };
    const TestRow segundo = linha(marcados[1].Item);
    const TestRow terceiro = linha(marcados[2].Item);
    EXPECT_EQ(segundo.value("QUANTIDADE_APONT").ToCurrency(), marcados[1].Restante);
    EXPECT_EQ(terceiro.value("QUANTIDADE_APONT").ToCurrency(), marcados[2].Restante);
    // The second picked item's key is higher than the third's: keys are handed out going down the
    // list.
    EXPECT_GT(segundo.value("AUTOINC_APONT").ToInt(), terceiro.value("AUTOINC_APONT").ToInt());
    EXPECT_EQ(segundo.value("GRADE_APONT").ToInt(), 0);
    EXPECT_TRUE(segundo.value("OBSERVACAO_APONT").IsNull());
    EXPECT_EQ(tela->LbxItensInformados->Count(), 3);

    // The merged row now holds all that was planned: one more by bar code asks first; "no" records nothing.
    const TestRow& cheia = itens[0];
    // The sector's flags decide which details a reading keeps. A detail the sector does not tell
    // apart would be stored as 0 and would not match this row.
    const auto flags = servidor->Rows(QStringLiteral("select * from SETOR where CODIGO_SETOR = ") +
                                      QString::number(cheia.value("SETOR_APONT").ToInt()));
    ASSERT_EQ(flags.size(), 1);
    for (const char* detalhe : {"VARIACAO", "COR", "ACABAMENTO"})
        ASSERT_TRUE(cheia.value(QString::fromLatin1(detalhe) + "_APONT").ToInt() == 0 ||
                    flags[0].value(QStringLiteral("DIFERENCIA") + detalhe + "_SETOR").ToString() == "S")
            << detalhe << ": the reading would not name the row in this sector";
    // The reading names the merged row by its own item and details, with grade 0 and quantity 1.
    const QString leitura = QStringLiteral("BI%1V%2C%3A%4G0Q1")
                                .arg(cheia.value("ITEM_APONT").ToInt())
                                .arg(cheia.value("VARIACAO_APONT").ToInt())
                                .arg(cheia.value("COR_APONT").ToInt())
                                .arg(cheia.value("ACABAMENTO_APONT").ToInt());
    const QString acima = QStringLiteral("A quantidade apontada desse item será maior que a quantidade prevista. \r"
                                         "Deseja apontar esse item?");
    // The quantity before the readings is kept to compare against after each one.
    const Currency antes = cheia.value("QUANTIDADE_APONT").ToCurrency();
    dialogos.Limpar();
    // The first reading is answered no to the over-plan question.
    dialogos.Responder(mrNo);
    Ler(tela, leitura);
    // The question is asked because one more would exceed the planned quantity.
    EXPECT_EQ(dialogos.UltimaMensagem(), acima);
    EXPECT_EQ(Itens(codigo)[0].value("QUANTIDADE_APONT").ToCurrency(), antes);
    // Nothing is queued for the second reading, so the default answer accepts it and 1 is added.
    Ler(tela, leitura);
    EXPECT_EQ(Itens(codigo)[0].value("QUANTIDADE_APONT").ToCurrency(), antes + Currency::FromInt64(1));
    // Still three rows: the accepted reading was merged, not stored as a new row.
    EXPECT_EQ(Itens(codigo).size(), 3);
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
    EXPECT_EQ(principal->ContadorAguarde(), 0);
}

// The search box filters the listed items by item code or by a word of the description. Odd or
// hostile text matches nothing and raises no error.
TEST_F(TelasProducao, SearchFiltersByItemCodeOrDescriptionWord)
{
    const int32_t codigo = NovoCiclo();
    TProducao* tela = AbrirProducao(codigo);
    ASSERT_NE(tela, nullptr);
    // Item 11 is a "PE DE MESA", 12 an "ASSENTO"; 124 starts with 12 but is another item.
    for (const char* leitura : {"BI11V0C0A0G0Q1", "BI12V0C0A0G0Q1", "BI124V0C0A0G0Q1"})
        Ler(tela, QString::fromLatin1(leitura));
    ASSERT_EQ(Itens(codigo).size(), 3);
    struct Caso
    {
        const char* texto;
        QList<int> itens;
    };
    // 300 characters, longer than any code or description word the list holds.
    const std::string longo(300, 'x');
    // "12" matches only item 12, not 124, so a code search is exact. Blank text and spaces list
    // everything. Quotes, a minus sign, an oversized number and the long string match nothing.
    for (const Caso& caso : {Caso{"12", {12}}, Caso{"mesa", {11}}, Caso{"", {11, 12, 124}}, Caso{"o'", {}},
                             Caso{"   ", {11, 12, 124}}, Caso{"-12", {}}, Caso{"99999999999999999999", {}},
                             Caso{"' or ''='", {}}, Caso{longo.c_str(), {}}}) {
        tela->EdtPesquisaItensProduzidos->SetText(QString::fromLatin1(caso.texto));
        // Setting the text alone does not filter. The typing event applies it.
        tela->EdtPesquisaItensProduzidosTyping();
        QList<int> vistos;
        for (int i = 0; i < tela->LbxItensInformados->Count(); ++i)
            vistos << int(TFuncoesUI::ExtrairCod(tela->LbxItensInformados->Item(i).Elemento("item")));
        // Sorted, because only which items are shown matters, not their order.
        std::sort(vistos.begin(), vistos.end());
        EXPECT_EQ(vistos, caso.itens) << caso.texto;
    }
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
}

// Readings and quantities no operator meant: a warning each, nothing stored, and the screen goes on.
TEST_F(TelasProducao, BadReadingsAndQuantitiesStoreNothing)
{
    const int32_t codigo = CicloComPrevistos();
    TProducao* tela = AbrirProducao(codigo);
    ASSERT_NE(tela, nullptr);
    tela->ImgBtnAddItemClick();
    tela->BtnAddPorCodigoDeBarrasClick();
    // Blank text, a 300-digit item, free text, negative numbers, oversized numbers, a quote and a
    // quoted label.
    const QString leituras[] = {
        QStringLiteral("   "),
        QStringLiteral("BI") + QString(300, u'1') + QStringLiteral("V0C0A0G0Q1"),
        QStringLiteral("CODIGO QUALQUER"),
        QStringLiteral("BI-5V0C0A0G0Q1"),
        QStringLiteral("BI5V0C0A0G0Q-3"),
        QStringLiteral("BI99999999999V0C0A0G0Q1"),
        QStringLiteral("BI123V0C0A0G0Q99999999999999999999"),
        QStringLiteral("BI12'V0C0A0G0Q1"),
        QStringLiteral("\"BI123V0C0A0G0Q1\""),
    };
    for (const QString& leitura : leituras) {
        // Only the first 30 characters are traced, which keeps the 300-character case readable.
        SCOPED_TRACE(leitura.left(30).toStdString());
        dialogos.Limpar();
        Ler(tela, leitura);
        // A blank reading is no reading at all.
        EXPECT_EQ(dialogos.UltimaMensagem(),
                  leitura.trimmed().isEmpty() ? QString() : QStringLiteral("Código de barras inválido"));
        // Each refusal is a plain message, never an error.
        EXPECT_TRUE(dialogos.Erros().isEmpty());
    }
    EXPECT_TRUE(Itens(codigo).isEmpty());
    // Closes the panel before the typed-quantity checks.
    tela->BarraNav_ItensInformadossbtnVoltarClick();

    // The quantity of an item typed by hand is checked before the form moves on.
    tela->ImgBtnAddItemClick();
    tela->BtnAddItemClick();
    tela->InputItemEditClick();
    auto* seletor = Aberta<TFCons_ItemApontamento>();
    ASSERT_NE(seletor, nullptr);
    ASSERT_GE(seletor->LbxItensPrevistos->Count(), 1);
    // The first list row is chosen directly, without going through Previsto.
    seletor->LbxItensPrevistosItemClick(0);
    ASSERT_EQ(Aberta<TProducao>(), tela);
    // Every text here is refused by the form. That includes "2.5", which a label accepts, while
    // the non-conformity form later accepts "2,5".
    for (const QString& quantidade : {QString(), QStringLiteral("   "), QStringLiteral("doze"), QStringLiteral("-1"),
                                      QStringLiteral("99999999999999999999"), QString(300, u'9'),
                                      QStringLiteral("1'0"), QStringLiteral("\"2\""), QStringLiteral("2.5"),
                                      QStringLiteral("1.5.3")}) {
        SCOPED_TRACE(quantidade.left(30).toStdString());
        dialogos.Limpar();
        tela->InputQtdeProduzida->SetText(quantidade);
        tela->BarraNav_CadItem1sbtnAvancarClick();
        EXPECT_EQ(dialogos.UltimaMensagem(), QStringLiteral("Quantidade inválida."));
        // A refused quantity keeps the form on page 1.
        EXPECT_EQ(tela->TabControl->TabIndex(), TProducao::TabCadastroP1);
    }
    // Going back discards the form, so nothing is stored or kept in memory.
    tela->BarraNav_CadItem1sbtnVoltarClick();
    EXPECT_TRUE(Itens(codigo).isEmpty());
    EXPECT_EQ(Itens().RecordCount(), 0);
}

// A save the server refuses keeps page 2 filled in. The next save, once corrected, stores the row
// exactly once.
TEST_F(TelasProducao, AServerRefusalKeepsPageTwoForTheCorrectedSave)
{
    const int32_t codigo = CicloComPrevistos();
    TProducao* tela = AbrirProducao(codigo);
    ASSERT_NE(tela, nullptr);
    tela->ImgBtnAddItemClick();
    tela->BtnAddItemClick();
    EscolherItem(tela, 0);
    tela->InputQtdeProduzida->SetText(QStringLiteral("3"));
    tela->BarraNav_CadItem1sbtnAvancarClick();
    // Longer than the database's observation column: the server refuses the row.
    tela->memoObs->SetText(QString(1001, QLatin1Char('x')));
    tela->BarraNav_CadItem2sbtnAvancarClick();
    // Exactly one error, and it comes from the save.
    ASSERT_EQ(dialogos.Erros().size(), 1);
    EXPECT_TRUE(dialogos.Erros()[0].startsWith(QStringLiteral("Erro na tentativa de gravar o item"))) << dialogos.Erros()[0].toStdString();
    // The form stays on page 2 with what was entered, so the operator can fix it there.
    EXPECT_EQ(tela->TabControl->TabIndex(), TProducao::TabCadastroP2);
    // The refused row is not left behind in memory.
    EXPECT_EQ(Itens().RecordCount(), 0);
    EXPECT_TRUE(Itens(codigo).isEmpty());
    EXPECT_EQ(principal->ContadorAguarde(), 0);

    // The operator corrects the field and "Gravar" stores the row once.
    dialogos.Limpar();
    // Only the observation changes. The item and quantity kept from the refused attempt are saved
    // as they were.
    tela->memoObs->SetText(QStringLiteral("corrigido"));
    tela->BarraNav_CadItem2sbtnAvancarClick();
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
    EXPECT_EQ(tela->TabControl->TabIndex(), TProducao::TabListaItensInformados);
    const auto itens = Itens(codigo);
    // One row, showing the refused attempt left nothing that the retry could duplicate.
    ASSERT_EQ(itens.size(), 1);
    EXPECT_EQ(itens[0].value("QUANTIDADE_APONT").ToCurrency(), Currency::FromInt64(3));
    EXPECT_EQ(itens[0].value("OBSERVACAO_APONT").ToString(), QStringLiteral("corrigido"));
}

// A refusal while editing: the item form keeps its non-conformities and the forms stay alive; the
// corrected save changes the same rows, never adding a second one.
TEST_F(TelasProducao, ARefusedEditKeepsItsNonConformitiesAndStoresOnceCorrected)
{
    // A reading stores the item first, so the refusal below happens while editing an existing row.
    const int32_t codigo = NovoCiclo();
    TProducao* tela = AbrirProducao(codigo);
    ASSERT_NE(tela, nullptr);
    tela->ImgBtnAddItemClick();
    tela->BtnAddPorCodigoDeBarrasClick();
    Ler(tela, QStringLiteral("BI123V0C0A0G0Q10"));
    // Closes the bar-code panel. The screen stays open on the list.
    tela->BarraNav_ItensInformadossbtnVoltarClick();
    ASSERT_EQ(Itens(codigo).size(), 1);
    const QString longa(1001, QLatin1Char('x'));

    // The item edited with a non-conformity entered with it; the server refuses the item's observation.
    tela->LbxItensInformadosItemClick(0);
    tela->ImgBtnEditarClick();
    tela->InputQtdeProduzida->SetText(QStringLiteral("12"));
    tela->BarraNav_CadItem1sbtnAvancarClick();
    // Non-conformities entered from the item form are held until the item itself is saved.
    tela->InputNaoConformidadesEditClick();
    auto* nc = Aberta<TNaoConformidade>();
    ASSERT_NE(nc, nullptr);
    nc->btnInformarNaoConformidadeClick();
    // Page 1 goes forward with the default reason and sector. Only the quantity is typed.
    nc->BarraNavegacaoInferior1sbtnAvancarClick();
    nc->EdtQuantidade->SetText(QStringLiteral("2"));
    nc->BarraNavegacaoInferior2sbtnAvancarClick();
    // Back to the item form, with one pending non-conformity.
    nc->BarraNav_ListaNCsbtnVoltarClick();
    ASSERT_EQ(Aberta<TProducao>(), tela);
    tela->memoObs->SetText(longa);
    tela->BarraNav_CadItem2sbtnAvancarClick();
    ASSERT_EQ(dialogos.Erros().size(), 1);
    EXPECT_EQ(tela->TabControl->TabIndex(), TProducao::TabCadastroP2);
    // After the refusal the item form still counts its pending non-conformity.
    EXPECT_EQ(tela->InputNaoConformidades->Text(), QStringLiteral("1 não conformidade informada"));
    // Nothing was stored: the non-conformity waits for the item's save.
    EXPECT_TRUE(NaoConformidades(codigo).isEmpty());

    // "Não conformidades" still opens on the item's pending one; the corrected save stores both once.
    dialogos.Limpar();
    tela->InputNaoConformidadesEditClick();
    nc = Aberta<TNaoConformidade>();
    ASSERT_NE(nc, nullptr) << dialogos.Erros().join('\n').toStdString();
    // Reopening still shows the pending one, so the form survived the refused save.
    EXPECT_EQ(nc->lbxNaoConformidades->Count(), 1);
    nc->BarraNav_ListaNCsbtnVoltarClick();
    tela->memoObs->SetText(QStringLiteral("corrigido"));
    tela->BarraNav_CadItem2sbtnAvancarClick();
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
    auto itens = Itens(codigo);
    ASSERT_EQ(itens.size(), 1);
    // The corrected save changed the existing row to 12 and added no row.
    EXPECT_EQ(itens[0].value("QUANTIDADE_APONT").ToCurrency(), Currency::FromInt64(12));
    auto ncs = NaoConformidades(codigo);
    ASSERT_EQ(ncs.size(), 1);
    // The pending non-conformity is stored once, with its quantity 2.
    EXPECT_EQ(ncs[0].value("QUANTIDADE_APTDET").ToCurrency(), Currency::FromInt64(2));

    // The same non-conformity edited straight from the details page, refused, then corrected.
    tela->LbxItensInformadosItemClick(0);
    tela->BtnInfoVisualizarNCsClick();
    nc = Aberta<TNaoConformidade>();
    ASSERT_NE(nc, nullptr);
    // From the details page every save goes straight to the server.
    ASSERT_TRUE(nc->GravarDireto());
    nc->lbxNaoConformidadesItemClick(0);
    // Tapping the stored non-conformity and going forward opens it for editing.
    nc->BarraNav_InfoNaoConfsbtnAvancarClick();
    nc->BarraNavegacaoInferior1sbtnAvancarClick();
    nc->EdtQuantidade->SetText(QStringLiteral("4"));
    nc->MemoObs->SetText(longa);
    dialogos.Limpar();
    // The long observation makes the server refuse this direct save.
    nc->BarraNavegacaoInferior2sbtnAvancarClick();
    ASSERT_EQ(dialogos.Erros().size(), 1);
    // The refusal keeps the non-conformity form on page 2 for the correction.
    EXPECT_EQ(nc->TabControl->TabIndex(), TNaoConformidade::TabCadParte2);
    dialogos.Limpar();
    nc->MemoObs->SetText(QStringLiteral("ok"));
    nc->BarraNavegacaoInferior2sbtnAvancarClick();
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
    ncs = NaoConformidades(codigo);
    // Still one row, now holding 4: the retry edited the same row.
    ASSERT_EQ(ncs.size(), 1);
    EXPECT_EQ(ncs[0].value("QUANTIDADE_APTDET").ToCurrency(), Currency::FromInt64(4));
    EXPECT_EQ(nc->lbxNaoConformidades->Count(), 1);
    EXPECT_EQ(principal->ContadorAguarde(), 0);
}

// A reading on a finished cycle also spreads the cycle's working time over its items. The test
// checks the time stored on the new row.
TEST_F(TelasProducao, AReadingIntoAFinishedCycleGetsItsApportionedTime)
{
    // CicloFinalizado comes from the base fixture: a finished cycle with a known duration and
    // interruption.
    const int32_t codigo = CicloFinalizado();
    TFCicloProdutivo* ciclo = Abrir(codigo);
    // The finished page has no production button of its own: the screen is opened on its module.
    QPointer<TFPai> referencia;
    // The production screen is opened directly, with the cycle form as its parent, then loaded
    // with that form's data module.
    auto* tela = principal->MostrarForm<TProducao>(referencia, ciclo);
    tela->Carregar(ciclo->DMCadastro.get(), false);

    EmTrabalho();
    const int64_t pedidos = Pedidos();
    Ler(tela, QStringLiteral("BI123V0C0A0G0Q10"));
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
    // The descriptions and forecast, the apportionment's factors, then the row with the cycle's times.
    EXPECT_EQ(Pedidos() - pedidos, 3);
    const auto itens = Itens(codigo);
    ASSERT_EQ(itens.size(), 1);
    // The only item takes the whole producing time: 9 h less the 30 min interruption.
    EXPECT_EQ(Hms(itens[0].value("TEMPOTOTAL_APONT")), QStringLiteral("08:30:00"));
}

TEST_F(TelasProducao, NonConformitiesSavedWithTheItemOrDirectlyAndNeverWithoutAnAction)
{
    // A cycle with planned items, so the picker has a row 0 to choose.
    const int32_t codigo = CicloComPrevistos();
    TProducao* tela = AbrirProducao(codigo);
    ASSERT_NE(tela, nullptr);
    tela->ImgBtnAddItemClick();
    tela->BtnAddItemClick();
    EscolherItem(tela, 0);
    // The picker offers what is left of the plan, which earlier tests on this order may have used up.
    tela->InputQtdeProduzida->SetText(QStringLiteral("2"));
    tela->BarraNav_CadItem1sbtnAvancarClick();
    ASSERT_EQ(tela->TabControl->TabIndex(), TProducao::TabCadastroP2) << dialogos.UltimaMensagem().toStdString();
    // The item form starts with no non-conformities and shows that in its field.
    EXPECT_EQ(tela->InputNaoConformidades->Text(), QStringLiteral("Nenhuma não conformidade informada"));
    EXPECT_EQ(tela->InputNaoConformidades->Color(), QStringLiteral("#ffff0000"));

    // From the item form: saved with the item.
    tela->InputNaoConformidadesEditClick();
    auto* nc = Aberta<TNaoConformidade>();
    ASSERT_NE(nc, nullptr) << dialogos.Erros().join('\n').toStdString();
    // Opened from the item form, saves are kept in memory until the item is saved.
    EXPECT_FALSE(nc->GravarDireto());
    EXPECT_EQ(nc->LblTitulo->Text(), QStringLiteral("Não Conformidades"));
    EXPECT_TRUE(nc->LblInformacao->Text().startsWith(QStringLiteral("Item : "))) << nc->LblInformacao->Text().toStdString();
    EXPECT_TRUE(nc->lbxNaoConformidades->Vazio());

    // "Voltar" on page 1 of a new one leaves no row behind.
    nc->btnInformarNaoConformidadeClick();
    // A new non-conformity starts on its first page, under the registration title.
    ASSERT_EQ(nc->TabControl->TabIndex(), TNaoConformidade::TabcadParte1);
    EXPECT_EQ(nc->LblTitulo->Text(), QStringLiteral("Cadastro de Não Conformidades"));
    nc->BarraNavegacaoInferior1sbtnVoltarClick();
    EXPECT_EQ(nc->TabControl->TabIndex(), TNaoConformidade::TabListNCInformadas);
    // Going back from page 1 of a new one leaves no pending row in memory.
    EXPECT_EQ(Ciclo()->DMCadastro->CDSNaoConformidades.RecordCount(), 0);

    nc->btnInformarNaoConformidadeClick();
    // The defaults: no reason, code 0, and the rework action selected.
    EXPECT_EQ(nc->EdtMotivo->Text(), QStringLiteral("[0] INDEFINIDO"));
    EXPECT_TRUE(nc->rdRetrabalhar->IsChecked());
    // Enters the field, sets the text and leaves it, like a user would. The lookup runs when the
    // field is left.
    auto digitar = [&](TEditModel* campo, const QString& texto) {
        nc->EventoGenericoEditEnter(campo);
        campo->SetText(texto);
        campo->Exit();
    };
    dialogos.Limpar();
    digitar(nc->EdtMotivo, QStringLiteral("999"));
    // An unknown reason code is reported, and the field goes back to its previous value.
    EXPECT_EQ(dialogos.UltimaMensagem(), QStringLiteral("Não foi encontrado um motivo com o código 999"));
    EXPECT_EQ(nc->EdtMotivo->Text(), QStringLiteral("[0] INDEFINIDO"));
    // Both code fields get the same bad inputs, and the field text must be unchanged each time.
    for (TEditModel* campo : {nc->EdtMotivo, nc->EdtSetor})
        for (const QString& codigo : {QStringLiteral("3x"), QStringLiteral("-3"), QStringLiteral("99999999999"),
                                      QString(300, u'9'), QStringLiteral("3' or '1'='1"), QStringLiteral("\"3\"")}) {
            SCOPED_TRACE(campo->objectName().toStdString() + " <- " + codigo.left(20).toStdString());
            const QString antes = campo->Text();
            dialogos.Limpar();
            digitar(campo, codigo);
            // A number no code has is looked up, and not found.
            const QString naoEncontrado = campo == nc->EdtMotivo ? QStringLiteral("Não foi encontrado um motivo com o código ")
                                                                 : QStringLiteral("Não foi encontrado um setor com o código ");
            // Only "99999999999" is all digits, so it alone gets as far as the lookup and is not
            // found. The others, "-3" included, fail the digits-only check.
            EXPECT_EQ(dialogos.UltimaMensagem(), codigo == QStringLiteral("99999999999")
                                                     ? naoEncontrado + codigo
                                                     : QStringLiteral("O campo deve possuir apenas números"));
            EXPECT_EQ(campo->Text(), antes);
        }
    digitar(nc->EdtMotivo, QStringLiteral("31"));
    // Code 31 is found, and the field shows it in brackets.
    EXPECT_TRUE(nc->EdtMotivo->Text().startsWith(QStringLiteral("[31] "))) << nc->EdtMotivo->Text().toStdString();
    // The sector warning: another sector shows it, the cycle's own hides it.
    const int setor = Ciclo()->DMCadastro->CDSCadastro.FieldByName(QStringLiteral("SETOR_CICLOPCP"))->AsInteger();
    // Any sector other than the cycle's own, here 2 unless the cycle's own sector is 2, shows the
    // warning.
    digitar(nc->EdtSetor, QString::number(setor == 1 ? 2 : 1));
    EXPECT_TRUE(nc->LblMsgSetor->Visible());
    digitar(nc->EdtSetor, QString::number(setor));
    EXPECT_FALSE(nc->LblMsgSetor->Visible());
    EXPECT_TRUE(nc->EdtSetor->Text().startsWith(QStringLiteral("[") + QString::number(setor) + "] "));
    nc->BarraNavegacaoInferior1sbtnAvancarClick();
    ASSERT_EQ(nc->TabControl->TabIndex(), TNaoConformidade::TabCadParte2);
    // Each of these quantities is refused, and the form stays on page 2.
    for (const QString& quantidade : {QStringLiteral("abc"), QString(), QStringLiteral("   "), QStringLiteral("-2"),
                                      QStringLiteral("99999999999999999999"), QString(300, u'9'), QStringLiteral("1'0"),
                                      QStringLiteral("\"2\""), QStringLiteral("2.5")}) {
        SCOPED_TRACE(quantidade.left(20).toStdString());
        dialogos.Limpar();
        nc->EdtQuantidade->SetText(quantidade);
        nc->BarraNavegacaoInferior2sbtnAvancarClick();
        EXPECT_EQ(dialogos.UltimaMensagem(), QStringLiteral("Quantidade inválida."));
        EXPECT_EQ(nc->TabControl->TabIndex(), TNaoConformidade::TabCadParte2);
    }
    // A comma decimal is accepted here.
    nc->EdtQuantidade->SetText(QStringLiteral("2,5"));
    nc->BarraNavegacaoInferior2sbtnAvancarClick();
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
    // Saved into the list only. The database has nothing until the item is saved.
    EXPECT_EQ(nc->TabControl->TabIndex(), TNaoConformidade::TabListNCInformadas);
    ASSERT_EQ(nc->lbxNaoConformidades->Count(), 1);
    EXPECT_EQ(nc->lbxNaoConformidades->Item(0).Elemento("acao"), QStringLiteral("Retrabalhar"));
    EXPECT_TRUE(NaoConformidades(codigo).isEmpty());

    nc->BarraNav_ListaNCsbtnVoltarClick();
    ASSERT_EQ(Aberta<TProducao>(), tela);
    EXPECT_EQ(tela->InputNaoConformidades->Text(), QStringLiteral("1 não conformidade informada"));
    // Saving the item sends the pending non-conformity with it.
    tela->BarraNav_CadItem2sbtnAvancarClick();
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
    auto ncs = NaoConformidades(codigo);
    ASSERT_EQ(ncs.size(), 1);
    // The default rework action is stored as type 0.
    EXPECT_EQ(ncs[0].value("TIPO_APTDET").ToInt(), 0);
    EXPECT_EQ(ncs[0].value("MOTIVO_FALHA_APTDET").ToInt(), 31);
    EXPECT_EQ(ncs[0].value("SETOR_OCOR_APTDET").ToInt(), setor);
    // The stored quantity is exactly 2,5, so the decimal part survived.
    EXPECT_EQ(ncs[0].value("QUANTIDADE_APTDET").ToCurrency(), Currency::Parse(QStringLiteral("2,5")));

    // From the details page: each one goes to the server at once.
    tela->LbxItensInformadosItemClick(0);
    // The details page now counts one, and its view button appears.
    EXPECT_EQ(tela->LblInfoQtdeNCs->Text(), QStringLiteral("1"));
    ASSERT_TRUE(tela->BtnInfoVisualizarNCs->Visible());
    tela->BtnInfoVisualizarNCsClick();
    nc = Aberta<TNaoConformidade>();
    ASSERT_NE(nc, nullptr);
    // Opened from the details page, this form saves directly.
    EXPECT_TRUE(nc->GravarDireto());
    nc->lbxNaoConformidadesItemClick(0);
    ASSERT_EQ(nc->TabControl->TabIndex(), TNaoConformidade::TabInformacoes);
    // Tapping the stored one shows its action, quantity and reason as saved.
    EXPECT_EQ(nc->LblInfoAcao->Text(), QStringLiteral("[0] Retrabalhar"));
    EXPECT_EQ(nc->LblInfoQtde->Text(), QStringLiteral("2,5"));
    EXPECT_TRUE(nc->LblInfoMotivo->Text().startsWith(QStringLiteral("[31] ")));
    nc->BarraNav_InfoNaoConfsbtnVoltarClick();

    nc->btnInformarNaoConformidadeClick();
    // The scrap action is chosen. No reason is given, so it stays at 0.
    nc->RbAcaoClick(nc->rdRefugar);
    nc->BarraNavegacaoInferior1sbtnAvancarClick();
    nc->EdtQuantidade->SetText(QStringLiteral("1"));
    nc->BarraNavegacaoInferior2sbtnAvancarClick();
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
    ncs = NaoConformidades(codigo);
    // Saved directly, it is in the database at once, as a second row of type 2.
    ASSERT_EQ(ncs.size(), 2);
    EXPECT_EQ(ncs[1].value("TIPO_APTDET").ToInt(), 2);
    EXPECT_EQ(ncs[1].value("MOTIVO_FALHA_APTDET").ToInt(), 0);
    ASSERT_EQ(nc->lbxNaoConformidades->Count(), 2);
    EXPECT_EQ(nc->lbxNaoConformidades->Item(1).Elemento("acao"), QStringLiteral("Refulgar"));

    // Without an action it is refused: stored so, the server would never list it again.
    nc->btnInformarNaoConformidadeClick();
    // A null click clears every action.
    nc->RbAcaoClick(nullptr);
    nc->BarraNavegacaoInferior1sbtnAvancarClick();
    nc->EdtQuantidade->SetText(QStringLiteral("1"));
    nc->BarraNavegacaoInferior2sbtnAvancarClick();
    EXPECT_EQ(dialogos.UltimaMensagem(),
              QStringLiteral("Informe a ação da não conformidade: Retrabalhar, Reaproveitar ou Refugar."));
    EXPECT_EQ(nc->TabControl->TabIndex(), TNaoConformidade::TabCadParte2);
    // The refused one never reached the server.
    EXPECT_EQ(NaoConformidades(codigo).size(), 2);
    nc->BarraNavegacaoInferior2sbtnVoltarClick();
    nc->BarraNavegacaoInferior1sbtnVoltarClick();
    // After backing out of both pages the refused one is not left in memory either: two remain.
    EXPECT_EQ(Ciclo()->DMCadastro->CDSNaoConformidades.RecordCount(), 2);
    nc->BarraNav_ListaNCsbtnVoltarClick();
    ASSERT_EQ(Aberta<TProducao>(), tela);
    // The details page counts both stored non-conformities.
    EXPECT_EQ(tela->LblInfoQtdeNCs->Text(), QStringLiteral("2"));

    // A fresh load of the cycle shows both.
    TDM dm;
    ASSERT_TRUE(dm.AbrirRegistro(codigo));
    EXPECT_EQ(dm.CDSNaoConformidades.RecordCount(), 2);
    EXPECT_EQ(principal->ContadorAguarde(), 0);
}

// The earlier of two rows edited into a copy of the later one is a duplicate too.
TEST_F(TelasProducao, EditingTheEarlierRowIntoACopyOfTheLaterIsRefused)
{
    // Two rows of the same item, one for production and one for rework.
    const int32_t codigo = CicloComPrevistos();
    TProducao* tela = AbrirProducao(codigo);
    ASSERT_NE(tela, nullptr);
    Adicionar(tela, 0, QStringLiteral("2"));
    Adicionar(tela, 0, QStringLiteral("2"), true);
    ASSERT_EQ(Itens(codigo).size(), 2);
    // Tap each listed row until the current in-memory record is the production one. Back out of
    // the details page otherwise.
    for (int i = 0; i < tela->LbxItensInformados->Count(); ++i) {
        tela->LbxItensInformadosItemClick(i);
        if (Itens().FieldByName(QStringLiteral("PROCESSO_APONT"))->AsInteger() == 0)
            break;
        tela->BarraNavegacaoInferior1sbtnVoltarClick();
    }
    ASSERT_EQ(Itens().FieldByName(QStringLiteral("PROCESSO_APONT"))->AsInteger(), 0);
    // Editing the production row into rework would make it a copy of the rework row.
    tela->ImgBtnEditarClick();
    tela->BarraNav_CadItem1sbtnAvancarClick();
    tela->RbProcessoClick(tela->rdRetrabalho);
    dialogos.Limpar();
    // The save is refused with the duplicate message.
    tela->BarraNav_CadItem2sbtnAvancarClick();
    EXPECT_EQ(dialogos.UltimaMensagem(),
              QStringLiteral("Este item/detalhamento já foi associado a este processo neste ciclo produtivo."));
    const auto itens = Itens(codigo);
    ASSERT_EQ(itens.size(), 2);
    // Still one row of each process: the refused edit changed nothing.
    EXPECT_EQ(itens[0].value("PROCESSO_APONT").ToInt() + itens[1].value("PROCESSO_APONT").ToInt(), 1);
}

// "Finalizar ciclo" on the interrupted page stopped by the apportionment's own box (stops longer than
// the cycle): the box says why, no error is laid over it, and the page shows what is kept.
TEST_F(TelasProducao, AnApportionmentRefusalOnTheInterruptedPageIsNoError)
{
    const int32_t codigo = NovoCiclo();
    {
        TDM dm;
        ASSERT_TRUE(dm.AbrirRegistro(codigo));
        // Starts the cycle, then records a finished interruption on it.
        dm.IniciarCiclo(0);
        dm.IniciarInterrupcao(1, QStringLiteral("FALTA DE ENERGIA"), false);
        dm.FinalizarInterrupcao();
        // Recorded by hand elsewhere as five hours.
        dm.CDSInterrupcoes.First();
        dm.CDSInterrupcoes.Edit();
        dm.CDSInterrupcoes.FieldByName(QStringLiteral("TEMPOTOTAL_APONT"))->SetAsDateTime(Hr(5, 0));
        dm.CDSInterrupcoes.Post();
        // ApplyUpdates returns the number of failed changes, so 0 means the server took every
        // change.
        ASSERT_EQ(dm.CDSCadastro.ApplyUpdates(0), 0);
    }
    TProducao* producao = AbrirProducao(codigo);
    ASSERT_NE(producao, nullptr);
    // One item gives the apportionment something to spread time over.
    Ler(producao, QStringLiteral("BI123V0C0A0G0Q10"));
    producao->BarraNav_ItensInformadossbtnVoltarClick();
    TFCicloProdutivo* tela = Ciclo();
    ASSERT_EQ(Aberta<TFCicloProdutivo>(), tela);
    // A second interruption is started in the form's own data module. FormActivate then shows the
    // interrupted page.
    tela->DMCadastro->IniciarInterrupcao(1, QStringLiteral("FALTA DE ENERGIA"), false);
    tela->FormActivate();
    ASSERT_EQ(tela->TabControl->TabIndex(), TFCicloProdutivo::TbiInterrupcao);

    dialogos.Limpar();
    // The apportionment refuses because the stops exceed the cycle's time.
    tela->BtnFinalizarCiclo_InterrupcaoClick();
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
    EXPECT_TRUE(dialogos.UltimaMensagem().startsWith(QStringLiteral("Tempo a ratear pelos itens produzidos está negativo")))
        << dialogos.UltimaMensagem().toStdString();
    // The cycle is not finished: its end time is still empty.
    EXPECT_TRUE(Ciclo(codigo).value("HORARIO_TERMINO_CICLOPCP").IsNull());
    EXPECT_EQ(Aberta<TFCicloProdutivo>(), tela);
    // The form moves back to the started page.
    EXPECT_EQ(tela->TabControl->TabIndex(), TFCicloProdutivo::TbiIniciado);
    EXPECT_EQ(principal->ContadorAguarde(), 0);
}

// On a finished cycle a non-conformity saved from the details page re-runs the apportionment over all
// items: the page must still act on the item it shows, not on the last one of the walk.
TEST_F(TelasProducao, ANonConformityOnAFinishedCycleKeepsTheItemItWasSavedFor)
{
    // A finished cycle with three items, so saving a non-conformity directly re-runs the
    // apportionment over every item.
    const int32_t codigo = CicloFinalizado();
    TFCicloProdutivo* ciclo = Abrir(codigo);
    QPointer<TFPai> referencia;
    auto* tela = principal->MostrarForm<TProducao>(referencia, ciclo);
    tela->Carregar(ciclo->DMCadastro.get(), false);
    tela->ImgBtnAddItemClick();
    tela->BtnAddPorCodigoDeBarrasClick();
    // Three readings, three rows, with item 123 among them.
    for (const char* leitura : {"BI123V0C0A0G0Q10", "BI124V0C0A0G0Q2", "BI11V0C0A0G0Q1"})
        Ler(tela, QString::fromLatin1(leitura));
    ASSERT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
    tela->BarraNav_ItensInformadossbtnVoltarClick();
    ASSERT_EQ(Itens(codigo).size(), 3);
    // The key of item 123's row, which every non-conformity below must point to.
    int64_t primeiro = 0;
    for (const auto& r : Itens(codigo))
        if (r.value("ITEM_APONT").ToInt() == 123)
            primeiro = r.value("AUTOINC_APONT").ToInt64();
    // Taps the row of item 123. The ASSERT inside only returns from the lambda, but it still marks
    // the test as failed.
    const auto abrirPrimeiro = [&] {
        for (int i = 0; i < tela->LbxItensInformados->Count(); ++i)
            if (TFuncoesUI::ExtrairCod(tela->LbxItensInformados->Item(i).Elemento("item")) == 123)
                tela->LbxItensInformadosItemClick(i);
        ASSERT_EQ(tela->TabControl->TabIndex(), TProducao::TabInformacoes);
    };
    // Adds one non-conformity with default reason and sector, and the given quantity.
    const auto novaNaoConformidade = [&](TNaoConformidade* nc, const char* quantidade) {
        nc->btnInformarNaoConformidadeClick();
        nc->BarraNavegacaoInferior1sbtnAvancarClick();
        nc->EdtQuantidade->SetText(QString::fromLatin1(quantidade));
        nc->BarraNavegacaoInferior2sbtnAvancarClick();
        EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
    };

    // The first item gets a non-conformity with the item form.
    abrirPrimeiro();
    tela->ImgBtnEditarClick();
    tela->BarraNav_CadItem1sbtnAvancarClick();
    tela->InputNaoConformidadesEditClick();
    auto* nc = Aberta<TNaoConformidade>();
    ASSERT_NE(nc, nullptr);
    novaNaoConformidade(nc, "1");
    nc->BarraNav_ListaNCsbtnVoltarClick();
    // Saving the item stores the first non-conformity along with it.
    tela->BarraNav_CadItem2sbtnAvancarClick();
    ASSERT_EQ(NaoConformidades(codigo).size(), 1);

    // A second one straight from its details page; then the list and the page still show the first item.
    abrirPrimeiro();
    tela->BtnInfoVisualizarNCsClick();
    nc = Aberta<TNaoConformidade>();
    ASSERT_NE(nc, nullptr);
    // This time each save goes straight to the server and re-runs the apportionment.
    ASSERT_TRUE(nc->GravarDireto());
    novaNaoConformidade(nc, "2");
    EXPECT_EQ(nc->lbxNaoConformidades->Count(), 2);
    novaNaoConformidade(nc, "3");
    EXPECT_EQ(nc->lbxNaoConformidades->Count(), 3);
    // Every stored non-conformity belongs to item 123, not to the last item the apportionment
    // walked over.
    for (const auto& r : NaoConformidades(codigo))
        EXPECT_EQ(r.value("APONTAMENTO_APTDET").ToInt64(), primeiro) << r.value("QUANTIDADE_APTDET").ToString().toStdString();
    nc->BarraNav_ListaNCsbtnVoltarClick();
    ASSERT_EQ(Aberta<TProducao>(), tela);
    EXPECT_EQ(tela->LblInfoQtdeNCs->Text(), QStringLiteral("3"));
    // The current in-memory record is still item 123's row.
    EXPECT_EQ(Itens().FieldByName(QStringLiteral("AUTOINC_APONT"))->AsLargeInt(), primeiro);

    tela->BtnHistoricoClick();
    auto* historico = Aberta<TFHistorico>();
    ASSERT_NE(historico, nullptr);
    // The history opened is that of item 123's row, named by its key.
    EXPECT_EQ(historico->LblTitulo->Text(), QStringLiteral("Histórico do registro %1").arg(primeiro));
    historico->BtnVoltarClick();
    ASSERT_EQ(Aberta<TProducao>(), tela);

    // The delete acts on item 123. With no answer queued, the default answer confirms it.
    tela->ImgBtnApagarClick();
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
    const auto restantes = Itens(codigo);
    ASSERT_EQ(restantes.size(), 2);
    // The two rows left are the other items.
    for (const auto& r : restantes)
        EXPECT_NE(r.value("ITEM_APONT").ToInt(), 123);
}

// The item's details page opens the item's own history: the reading that added to its row is there.
TEST_F(TelasProducao, AnItemsDetailsPageOpensItsOwnHistory)
{
    // Two readings of the same item, merged into one row with two history entries.
    const int32_t codigo = NovoCiclo();
    TProducao* tela = AbrirProducao(codigo);
    ASSERT_NE(tela, nullptr);
    tela->ImgBtnAddItemClick();
    tela->BtnAddPorCodigoDeBarrasClick();
    Ler(tela, QStringLiteral("BI123V0C0A0G0Q10"));
    Ler(tela, QStringLiteral("BI123V0C0A0G0Q5"));
    tela->BarraNav_ItensInformadossbtnVoltarClick();
    ASSERT_EQ(Itens(codigo).size(), 1);
    // The row's key, which must appear in the history's title.
    const int64_t registro = Itens(codigo)[0].value("AUTOINC_APONT").ToInt64();
    tela->LbxItensInformadosItemClick(0);
    ASSERT_EQ(tela->TabControl->TabIndex(), TProducao::TabInformacoes);

    // The history is opened from the row's details page.
    tela->BtnHistoricoClick();
    auto* historico = Aberta<TFHistorico>();
    ASSERT_NE(historico, nullptr) << dialogos.Erros().join('\n').toStdString();
    EXPECT_EQ(historico->LblTitulo->Text(), QStringLiteral("Histórico do registro %1").arg(registro));
    QStringList linhas;
    // Each history entry's text is collected in list order.
    for (int i = 0; i < historico->LbxHistorico->Count(); ++i)
        linhas << historico->LbxHistorico->Item(i).Texto;
    // Newest first: the second reading's change, then the first reading's insert.
    ASSERT_EQ(linhas.size(), 2) << linhas.join('\n').toStdString();
    // The newest entry starts with the quantity change from 10 to 15, followed by the text the
    // test expects.
    EXPECT_TRUE(linhas[0].startsWith(QStringLiteral("Quantidade 10 → 15, TESTE, "))) << linhas[0].toStdString();
    historico->BtnVoltarClick();
    EXPECT_EQ(Aberta<TProducao>(), tela);
    // Closing the history returns to the same details page.
    EXPECT_EQ(tela->TabControl->TabIndex(), TProducao::TabInformacoes);
}

} // namespace
