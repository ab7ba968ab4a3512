/*
 * Tests TDataSetListModel, which turns the rows of a TClientDataSet into list items through
 * field-to-element mappings. PreencherLista fills the first page of up to thirty rows. When rows
 * remain, it appends a thirty-first load-more item, which CarregarMaisItens replaces with the next
 * rows. AplicarFiltro filters the dataset and refills the list from its start. Item tags are
 * record numbers unless a tag field is set. An AoCriarItem callback can add elements, marks and
 * colours to each item as it is built.
 */
#include <ClassCaixasDeDialogos.h>
#include <ClientDataSet.h>
#include <DataSetListModel.h>

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

// Rows 1..n: CODIGO, DESCRICAO "ITEM <n>" (even ones "PINO <n>"), POSICAO = n - 1.
void Preencher(TClientDataSet& ds, int n)
{
    // The field definitions must be added before CreateDataSet, so this helper expects a dataset
    // with none defined yet.
    ds.FieldDefs().Add("CODIGO", ftInteger);
    ds.FieldDefs().Add("DESCRICAO", ftString, 40);
    ds.FieldDefs().Add("POSICAO", ftInteger);
    ds.CreateDataSet();
    for (int i = 1; i <= n; ++i) {
        ds.Append();
        ds.FieldByName("CODIGO")->SetAsInteger(i);
        // Odd i gives "ITEM i" and even i gives "PINO i": row 3 reads "ITEM 3", row 4 "PINO 4".
        ds.FieldByName("DESCRICAO")->SetAsString(QString(i % 2 ? "ITEM %1" : "PINO %1").arg(i));
        // Set one below the record number so a tag read from this field can be told apart from a
        // default tag.
        ds.FieldByName("POSICAO")->SetAsInteger(i - 1);
        ds.Post();
    }
}

// A dataset of n rows bound to a model that maps DESCRICAO to the text element and CODIGO to the
// detail element.
struct Lista
{
    explicit Lista(int linhas)
    {
        Preencher(ds, linhas);
        // The model holds the dataset's address. ds is declared before modelo, so it is built
        // first and destroyed last, outliving the model that points to it.
        modelo.SetDataSet(&ds);
        modelo.SetMapeamentos({{"DESCRICAO", "text"}, {"CODIGO", "detail"}});
    }
    TClientDataSet ds{"CDSConsulta"};
    TDataSetListModel modelo{"LbxConsulta"};
};

TEST(ListaDataSet, PagesOfThirtyWithTheLoadMoreItem)
{
    struct Caso
    {
        int linhas;
        int itens;
        bool carregarMais;
    };
    // With 0 rows the list is empty. 30 rows fill one page exactly, with no extra item. 31 and 45
    // rows both show 30 rows plus the load-more item, 31 items in all.
    for (const Caso c : {Caso{0, 0, false}, Caso{30, 30, false}, Caso{31, 31, true}, Caso{45, 31, true}}) {
        Lista l(c.linhas);
        l.modelo.PreencherLista();
        SCOPED_TRACE(c.linhas);
        EXPECT_EQ(l.modelo.Count(), c.itens);
        EXPECT_EQ(l.modelo.TemCarregarMais(), c.carregarMais);
        EXPECT_EQ(l.modelo.Vazio(), c.linhas == 0);
        if (c.carregarMais) {
            // The load-more item always follows the 30 row items, at index 30.
            const auto& mais = l.modelo.Item(30);
            EXPECT_EQ(mais.Tag, TDataSetListModel::TagCarregarMais);
            EXPECT_EQ(mais.Estilo, "ListboxItemStyle_Consulta_CarregarMais");
        }
    }

    Lista l(31);
    l.modelo.PreencherLista();
    const auto& primeiro = l.modelo.Item(0);
    EXPECT_EQ(primeiro.Texto, "ITEM 1");
    EXPECT_EQ(primeiro.Elemento("detail"), "1");
    EXPECT_EQ(primeiro.Tag, 1); // record number
    EXPECT_EQ(primeiro.Estilo, "ListboxItemStyle_Consulta_Simples");
    // With 31 rows, the load-more item is replaced by row 31 alone, so the count stays at 31 and
    // no further load-more is added.
    l.modelo.CarregarMaisItens();
    EXPECT_EQ(l.modelo.Count(), 31);
    EXPECT_FALSE(l.modelo.TemCarregarMais());
    EXPECT_EQ(l.modelo.Item(30).Texto, "ITEM 31");
    EXPECT_EQ(l.modelo.Item(30).Tag, 31);
}

TEST(ListaDataSet, LoadMoreRefusesWhenThereIsNothingMore)
{
    Lista l(30);
    l.modelo.PreencherLista();
    try {
        l.modelo.CarregarMaisItens();
        FAIL();
    } catch (const EDozEvuridException& e) {
        EXPECT_EQ(e.Message(), "A lista não paresenta a opção de mostrar mais itens em seu ultimo indice");
    }
    // The refused call leaves the 30 items as they were.
    EXPECT_EQ(l.modelo.Count(), 30);

    // A load-more item left over after the rows went away (filter switched on behind the list).
    Lista m(40);
    m.modelo.PreencherLista();
    // The filter is set on the dataset directly, so the model still shows 30 rows and the
    // load-more item, though only five rows remain.
    m.ds.SetFilter("CODIGO <= 5");
    m.ds.SetFiltered(true);
    try {
        m.modelo.CarregarMaisItens();
        FAIL();
    } catch (const EDozEvuridException& e) {
        EXPECT_EQ(e.Message(), "Não existem mais itens para serem apresentados na lista");
    }
    // The refusal keeps all 31 items, including the load-more item.
    EXPECT_EQ(m.modelo.Count(), 31);
}

TEST(ListaDataSet, FilterPagesWithinTheFilteredRowsAndABadOneKeepsTheItems)
{
    Lista l(100);
    l.modelo.PreencherLista();
    // Odd codes below 91 are 1, 3 and so on up to 89, 45 rows, so the first page shows 30 of them
    // plus the load-more item.
    l.modelo.AplicarFiltro("DESCRICAO LIKE '%ITEM%' and CODIGO < 91"); // 45 rows
    ASSERT_EQ(l.modelo.Count(), 31);
    // The 30th odd code is 2 × 30 − 1 = 59.
    EXPECT_EQ(l.modelo.Item(29).Texto, "ITEM 59");
    l.modelo.CarregarMaisItens();
    // The remaining 15 filtered rows replace the load-more item: 30 + 15 = 45.
    ASSERT_EQ(l.modelo.Count(), 45);
    EXPECT_EQ(l.modelo.Item(44).Texto, "ITEM 89");
    EXPECT_EQ(l.modelo.Item(44).Tag, 45); // record number within the filtered rows
    l.ds.SetRecNo(45);
    // Record 45 of the filtered view is code 89, so a tag can be passed to SetRecNo while the
    // filter is on.
    EXPECT_EQ(l.ds.FieldByName("CODIGO")->AsInteger(), 89);

    // The unquoted ITEM makes the filter invalid. It throws, and the 45 items already shown stay.
    EXPECT_ANY_THROW(l.modelo.AplicarFiltro("DESCRICAO = ITEM"));
    EXPECT_EQ(l.modelo.Count(), 45);

    // A blank filter turns filtering off, so the list starts again from the full dataset, where
    // item 1 is row 2.
    l.modelo.AplicarFiltro("  ");
    EXPECT_FALSE(l.ds.Filtered());
    EXPECT_EQ(l.modelo.Item(1).Texto, "PINO 2");

    // No row matches, so no items and no load-more item are shown.
    l.modelo.AplicarFiltro("CODIGO = 1000");
    EXPECT_EQ(l.modelo.Count(), 0);
    EXPECT_TRUE(l.modelo.Vazio());
}

TEST(ListaDataSet, TagsFromAFieldItemsDressedByTheOwnerAndMarks)
{
    Lista l(5);
    l.modelo.SetTamanhoPagina(0);
    // Tags now come from POSICAO, so the item at index 2 (CODIGO 3) carries tag 2 rather than its
    // record number 3.
    l.modelo.SetCampoTag("POSICAO");
    l.modelo.SetEstiloPadrao("ListboxItemStyle_ItemProducao");
    l.modelo.SetElementoDestaque("quantidade");
    l.modelo.SetMapeamentos({{"DESCRICAO", "item"}});
    QList<int> marcados{2};
    // Runs for each item after its tag is set. Here it adds a quantity of CODIGO × 10, so row 3
    // gets "30", and it marks items whose tag is in marcados.
    l.modelo.AoCriarItem = [&](const TClientDataSet& row, TDataSetListModel::TItem& item) {
        item.SetElemento("quantidade", QString::number(row.FieldByName("CODIGO")->AsInteger() * 10));
        item.Marcado = marcados.contains(item.Tag);
        item.CorFundo = item.Marcado ? "#FFDDDDDD" : "#FFFFFFFF";
    };
    l.modelo.SetMarcavel(true);
    l.modelo.PreencherLista();
    ASSERT_EQ(l.modelo.Count(), 5);
    const QModelIndex i2 = l.modelo.index(2);
    EXPECT_EQ(l.modelo.data(i2, TDataSetListModel::TagRole).toInt(), 2);
    EXPECT_TRUE(l.modelo.data(i2, TDataSetListModel::MarcadoRole).toBool());
    EXPECT_EQ(l.modelo.data(i2, TDataSetListModel::CorFundoRole).toString(), "#FFDDDDDD");
    // The element named by SetElementoDestaque is served through DestaqueRole.
    EXPECT_EQ(l.modelo.data(i2, TDataSetListModel::DestaqueRole).toString(), "30");
    // Without a main text the first element names the item (and is not repeated among the details).
    EXPECT_EQ(l.modelo.data(i2, TDataSetListModel::TextoPrincipalRole).toString(), "ITEM 3");
    EXPECT_TRUE(l.modelo.data(i2, TDataSetListModel::DetalhesRole).toStringList().isEmpty());

    QSignalSpy mudou(&l.modelo, &QAbstractItemModel::dataChanged);
    l.modelo.SetMarcado(0, true);
    // Setting the same mark a second time emits no dataChanged, so the spy counts one signal.
    l.modelo.SetMarcado(0, true);
    EXPECT_EQ(mudou.count(), 1);
    EXPECT_TRUE(l.modelo.Item(0).Marcado);
}

} // namespace
