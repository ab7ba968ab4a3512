/*
 * Checks the change log of client datasets, first flat and then nested through the cycle fixture.
 * Flat cases cover recording and cancelling edits, inserts and deletes. Nested cases cover how
 * details follow, open and close with their owner, and how a nested change puts its owners into
 * edit. They also check that ApplyUpdates sends the whole tree as one delta to the provider and
 * merges only on success. The nested tests start from Load(10): two items, two non-conformities
 * under the first item and one interruption.
 */
#include "CycleFixture.h"

#include <Exceptions.h>

#include <gtest/gtest.h>

TEST(DataChangeLog, ModifyInsertDeleteCancelAndMerge)
{
    TClientDataSet t("T");
    t.FieldDefs().Add("CODIGO", ftInteger);
    t.FieldDefs().Add("NOME", ftString, 20);
    t.CreateDataSet();
    for (int i = 1; i <= 3; ++i) {
        t.Append();
        t.FieldByName("CODIGO")->SetAsInteger(i);
        t.FieldByName("NOME")->SetAsString(QString("N%1").arg(i));
        t.Post();
    }
    // Each posted append counts as one change until the log is merged.
    EXPECT_EQ(t.ChangeCount(), 3);
    t.MergeChangeLog();
    EXPECT_EQ(t.ChangeCount(), 0);

    t.First();
    t.Edit();
    t.FieldByName("NOME")->SetAsString("mudou");
    t.Post();
    // OldValue holds the value from before the first edit since the merge.
    EXPECT_EQ(t.UpdateStatus(), usModified);
    EXPECT_EQ(t.FieldByName("NOME")->OldValue().ToString(), "N1");
    t.Edit(); // a second edit keeps the first original
    t.FieldByName("NOME")->SetAsString("de novo");
    t.Post();
    t.Next();
    t.Edit();
    t.Post(); // nothing changed: not logged
    EXPECT_EQ(t.UpdateStatus(), usUnmodified);
    t.Delete();
    t.Append();
    t.FieldByName("CODIGO")->SetAsInteger(4);
    t.Post();
    // Three changes: row 1, modified twice, counts once; row 2 is deleted; row 4 is inserted. The
    // unchanged post on row 2 added nothing.
    EXPECT_EQ(t.ChangeCount(), 3);

    const TDataPacket delta = t.Delta();
    ASSERT_EQ(delta.RowCount(), 3);
    QMap<int, TUpdateStatus> kinds;
    for (int r = 0; r < delta.RowCount(); ++r)
        kinds[delta.Value(r, "CODIGO").ToInt()] = delta.RowStatus(r);
    EXPECT_EQ(kinds, (QMap<int, TUpdateStatus>{{1, usModified}, {2, usDeleted}, {4, usInserted}}));
    // Row 0 of the delta is the modified row 1. It carries its latest value and, at field index 1
    // (NOME), its original value.
    EXPECT_EQ(delta.Value(0, "NOME").ToString(), "de novo");
    EXPECT_EQ(delta.OldValue(0, 1).ToString(), "N1");

    // Cancelling every update restores the merged state: row 1 goes back to N1, row 2 returns and
    // row 4 is gone.
    t.CancelUpdates();
    EXPECT_EQ(t.ChangeCount(), 0);
    QStringList names;
    for (t.First(); !t.Eof(); t.Next())
        names << t.FieldByName("NOME")->AsString();
    EXPECT_EQ(names, (QStringList{"N1", "N2", "N3"}));
}

TEST(DataNested, DetailFollowsItsMasterAndOpensWithIt)
{
    TCycleClient c;
    // Code 99 matches no cycle, yet the details still open, empty. Appending to one with no master
    // row raises EDatabaseError.
    EXPECT_FALSE(c.Load(99)); // no such cycle: empty master
    EXPECT_TRUE(c.CDSItensProduzidos.Active());
    EXPECT_TRUE(c.CDSItensProduzidos.IsEmpty());
    EXPECT_THROW(c.CDSItensProduzidos.Append(), EDatabaseError); // no master record

    ASSERT_TRUE(c.Load(10));
    EXPECT_EQ(c.CDSItensProduzidos.RecordCount(), 2);
    EXPECT_EQ(c.CDSInterrupcoes.RecordCount(), 1);
    EXPECT_EQ(c.CDSAjustesMaq.RecordCount(), 0);
    c.CDSItensProduzidos.First();
    // The non-conformity count follows the current item: item 100 has two and item 101 none.
    EXPECT_EQ(c.CDSNaoConformidades.RecordCount(), 2);
    c.CDSItensProduzidos.Next();
    EXPECT_EQ(c.CDSItensProduzidos.FieldByName("DESCRICAO_ITEM")->AsString(), "CALCA");
    EXPECT_EQ(c.CDSNaoConformidades.RecordCount(), 0);
    // The last three key columns were never set in the fixture, so nulls are needed to match item
    // 100 (process 0, item 7). Locating it brings the non-conformities back to its two rows.
    EXPECT_TRUE(c.CDSItensProduzidos.Locate("PROCESSO_APONT;ITEM_APONT;VARIACAO_APONT;COR_APONT;ACABAMENTO_APONT",
                                            VarArrayOf({0, 7, Variant::Null(), Variant::Null(), Variant::Null()})));
    EXPECT_EQ(c.CDSNaoConformidades.RecordCount(), 2);

    // the provider flags set after the first fetch survive reloads
    EXPECT_EQ(c.CDSCadastro.FieldByName("CODIGO_CICLOPCP")->ProviderFlags(), pfInWhere | pfInKey);
    EXPECT_EQ(c.CDSItensProduzidos.FieldByName("QUANTIDADE_APONT")->ProviderFlags(), TProviderFlags(pfInUpdate));
    EXPECT_EQ(c.CDSItensProduzidos.FieldByName("DESCRICAO_ITEM")->ProviderFlags(), TProviderFlags());

    // Closing the master closes every nested level with it.
    c.CDSCadastro.Close();
    EXPECT_FALSE(c.CDSItensProduzidos.Active());
    EXPECT_FALSE(c.CDSNaoConformidades.Active());
}

TEST(DataNested, EditingADetailRowPutsItsOwnerInEditAndApplySendsTheWholeTree)
{
    TCycleClient c;
    ASSERT_TRUE(c.Load(10));
    c.CDSItensProduzidos.First();
    ASSERT_EQ(c.CDSItensProduzidos.State(), dsBrowse);

    // a new non-conformity: the item row and then the cycle go into edit mode first
    c.CDSNaoConformidades.Append();
    EXPECT_EQ(c.CDSItensProduzidos.State(), dsEdit);
    EXPECT_EQ(c.CDSCadastro.State(), dsEdit);
    c.CDSNaoConformidades.FieldByName("AUTOINC_APTDET")->SetAsInteger(502);
    c.CDSNaoConformidades.FieldByName("QUANTIDADE_APTDET")->SetAsCurrency(Currency(2));
    c.CDSNaoConformidades.FieldByName("DESCRICAO_MOTIVO")->SetAsString("MANCHA");
    c.CDSNaoConformidades.Post();
    EXPECT_EQ(c.CDSItensProduzidos.State(), dsEdit); // left in that mode for the caller to post
    c.CDSItensProduzidos.FieldByName("QUANTIDADE_APONT")->SetAsCurrency(Currency(12));
    c.CDSItensProduzidos.Post();

    c.CDSInterrupcoes.First();
    c.CDSInterrupcoes.Edit();
    c.CDSInterrupcoes.FieldByName("HORAFIM_APONT")->SetAsDateTime(TDateTime(9.0 / 24));
    c.CDSInterrupcoes.Post();
    // The master counts the whole tree: the modified item, the inserted non-conformity and the
    // modified interruption. The cycle row itself is unchanged. Each detail counts only its own
    // changes, so the interruptions have one.
    EXPECT_EQ(c.CDSCadastro.ChangeCount(), 3);
    EXPECT_EQ(c.CDSInterrupcoes.ChangeCount(), 1);

    ASSERT_EQ(c.CDSNaoConformidades.ApplyUpdates(0), 0); // from any dataset of the tree
    // A single apply sends the whole tree and merges the log on success.
    EXPECT_EQ(c.provider->ApplyCount(), 1);
    EXPECT_EQ(c.CDSCadastro.ChangeCount(), 0);
    EXPECT_EQ(c.CDSCadastro.State(), dsBrowse);

    const TDataPacket& delta = c.provider->LastDelta();
    ASSERT_EQ(delta.RowCount(), 1);
    // The master row travels only as the owner of changed rows, so it is unmodified. Only item 100
    // is sent, with new value 12 and old value 10; item 101 did not change.
    EXPECT_EQ(delta.RowStatus(0), usUnmodified);
    const TDataPacket items = delta.Detail(0, delta.FieldIndex("SQLDSItensProduzidos"));
    ASSERT_EQ(items.RowCount(), 1);
    EXPECT_EQ(items.RowStatus(0), usModified);
    EXPECT_EQ(items.Value(0, "QUANTIDADE_APONT").ToCurrency(), Currency(12));
    EXPECT_EQ(items.OldValue(0, items.FieldIndex("QUANTIDADE_APONT")).ToCurrency(), Currency(10));
    // The packet's field metadata carries the provider flags, here the empty set given to
    // DESCRICAO_ITEM.
    EXPECT_EQ(items.Fields()[size_t(items.FieldIndex("DESCRICAO_ITEM"))].ProviderFlags, TProviderFlags());
    const TDataPacket ncs = items.Detail(0, items.FieldIndex("SQLDSNaoConformidades"));
    ASSERT_EQ(ncs.RowCount(), 1);
    EXPECT_EQ(ncs.RowStatus(0), usInserted);

    // the server side now holds it: a fresh load shows the change
    ASSERT_TRUE(c.Load(10));
    c.CDSItensProduzidos.First();
    EXPECT_EQ(c.CDSItensProduzidos.FieldByName("QUANTIDADE_APONT")->AsCurrency(), Currency(12));
    // The two original non-conformities plus 502.
    EXPECT_EQ(c.CDSNaoConformidades.RecordCount(), 3);
    c.CDSInterrupcoes.First();
    EXPECT_EQ(c.CDSInterrupcoes.FieldByName("HORAFIM_APONT")->AsDateTime(), TDateTime(9.0 / 24));
}

TEST(DataNested, RefusedApplyMergesNothingAndCancelOfADetailLeavesTheMaster)
{
    TCycleClient c;
    ASSERT_TRUE(c.Load(10));
    c.CDSCadastro.Edit();
    c.CDSCadastro.FieldByName("OBSERVACOES_CICLOPCP")->SetAsString("obs");
    c.CDSCadastro.Post();
    c.CDSInterrupcoes.Append();
    c.CDSInterrupcoes.FieldByName("AUTOINC_APONT")->SetAsInteger(201);
    c.CDSInterrupcoes.FieldByName("PROCESSO_APONT")->SetAsInteger(2);
    c.CDSInterrupcoes.Post();
    c.CDSItensProduzidos.First();
    c.CDSItensProduzidos.Delete(); // with its two non-conformities
    // Three changes: the cycle's observation, the inserted interruption 201 and the deleted item
    // 100. Its two non-conformities go with the deletion and are not counted separately.
    EXPECT_EQ(c.CDSCadastro.ChangeCount(), 3);

    // The hook fails every inserted row, so interruption 201 fails. ApplyUpdates returns the error
    // count, 1.
    c.provider->BeforeApplyRow = [](const TDataPacket& delta, int row) {
        if (delta.RowStatus(row) == usInserted)
            throw EDatabaseError("violation of PRIMARY or UNIQUE KEY constraint");
    };
    EXPECT_EQ(c.CDSInterrupcoes.ApplyUpdates(0), 1);
    EXPECT_TRUE(c.CDSInterrupcoes.ApplyErrors().join("\n").contains("PRIMARY"));
    EXPECT_EQ(c.CDSCadastro.ChangeCount(), 3); // nothing merged
    // nothing stored either: the provider applies all or nothing
    EXPECT_EQ(c.provider->Table().ChangeCount(), 0);

    // The delta is still recorded for a refused apply and can be inspected.
    const TDataPacket delta = c.provider->LastDelta();
    const TDataPacket items = delta.Detail(0, delta.FieldIndex("SQLDSItensProduzidos"));
    ASSERT_EQ(items.RowCount(), 1);
    EXPECT_EQ(items.RowStatus(0), usDeleted);
    const TDataPacket ncs = items.Detail(0, items.FieldIndex("SQLDSNaoConformidades"));
    EXPECT_EQ(ncs.RowCount(), 2); // a deleted row's nested rows go as deleted
    EXPECT_EQ(ncs.RowStatus(1), usDeleted);

    // CancelUpdates on a detail undoes only that dataset's changes. The interruption insert goes,
    // while the cycle edit and item deletion stay, so the count falls from 3 to 2.
    c.CDSInterrupcoes.CancelUpdates();
    EXPECT_EQ(c.CDSInterrupcoes.RecordCount(), 1);
    EXPECT_EQ(c.CDSCadastro.FieldByName("OBSERVACOES_CICLOPCP")->AsString(), "obs");
    EXPECT_EQ(c.CDSCadastro.ChangeCount(), 2);
    // Restoring the deleted item also restores its two non-conformities.
    c.CDSItensProduzidos.CancelUpdates();
    EXPECT_EQ(c.CDSItensProduzidos.RecordCount(), 2);
    c.CDSItensProduzidos.First();
    EXPECT_EQ(c.CDSNaoConformidades.RecordCount(), 2);
    EXPECT_EQ(c.CDSCadastro.ChangeCount(), 1);
    c.CDSCadastro.CancelUpdates();
    EXPECT_EQ(c.CDSCadastro.ChangeCount(), 0);
    EXPECT_TRUE(c.CDSCadastro.FieldByName("OBSERVACOES_CICLOPCP")->IsNull());

    // With the hook removed, deleting interruption 200 applies, and a reload shows it gone from
    // the server table.
    c.provider->BeforeApplyRow = nullptr;
    c.CDSInterrupcoes.First();
    c.CDSInterrupcoes.Delete();
    ASSERT_EQ(c.CDSInterrupcoes.ApplyUpdates(0), 0);
    ASSERT_TRUE(c.Load(10));
    EXPECT_EQ(c.CDSInterrupcoes.RecordCount(), 0);
}

TEST(DataNested, CancellingAnInsertedOwnerDropsItsNestedRows)
{
    TCycleClient c;
    ASSERT_TRUE(c.Load(10));
    // Item 150 stays in insert mode, unposted, while a non-conformity is posted under it.
    c.CDSItensProduzidos.Append();
    c.CDSItensProduzidos.FieldByName("AUTOINC_APONT")->SetAsInteger(150);
    c.CDSNaoConformidades.Append();
    c.CDSNaoConformidades.FieldByName("AUTOINC_APTDET")->SetAsInteger(600);
    c.CDSNaoConformidades.Post();
    EXPECT_EQ(c.CDSItensProduzidos.State(), dsInsert);
    // Cancelling the unposted insert drops its nested row too, so nothing reaches the log.
    c.CDSItensProduzidos.Cancel();
    EXPECT_EQ(c.CDSItensProduzidos.RecordCount(), 2);
    EXPECT_EQ(c.CDSItensProduzidos.ChangeCount(), 0);
    // The nested append had put the master into edit; cancelling it leaves an empty delta.
    c.CDSCadastro.Cancel();
    EXPECT_EQ(c.CDSCadastro.ChangeCount(), 0);
    EXPECT_EQ(c.CDSCadastro.Delta().RowCount(), 0);
}

TEST(DataNested, ScratchCopyWithUnsentChangesFiltersLikeTheOriginal)
{
    TCycleClient c;
    ASSERT_TRUE(c.Load(10));
    // Process 1 tells item 151 apart from the loaded items, which have process 0.
    c.CDSItensProduzidos.Append();
    c.CDSItensProduzidos.FieldByName("AUTOINC_APONT")->SetAsInteger(151);
    c.CDSItensProduzidos.FieldByName("PROCESSO_APONT")->SetAsInteger(1);
    c.CDSItensProduzidos.FieldByName("ITEM_APONT")->SetAsInteger(7);
    c.CDSItensProduzidos.FieldByName("GRADE_APONT")->SetAsInteger(0);
    c.CDSItensProduzidos.Post();

    TClientDataSet scratch("Copia");
    scratch.SetData(c.CDSItensProduzidos.Data()); // one call, unsent changes included
    // Three items, one of them logged as an insert.
    EXPECT_EQ(scratch.RecordCount(), 3);
    EXPECT_EQ(scratch.ChangeCount(), 1);
    scratch.SetFilter("PROCESSO_APONT = 1 and ITEM_APONT = 7 and GRADE_APONT = 0");
    scratch.SetFiltered(true);
    ASSERT_EQ(scratch.RecordCount(), 1);
    EXPECT_EQ(scratch.FieldByName("AUTOINC_APONT")->AsInteger(), 151);
    scratch.First();
    // The copy has its own nested dataset, reached through its own field.
    auto* ncs = static_cast<TDataSetField*>(scratch.FieldByName("SQLDSNaoConformidades"))->NestedDataSet();
    scratch.SetFiltered(false);
    scratch.First();
    // Back on item 100: its two non-conformities came along with the copy.
    EXPECT_EQ(ncs->RecordCount(), 2); // nested rows come along
    // Cancelling in the copy drops item 151 there only.
    scratch.CancelUpdates();
    EXPECT_EQ(scratch.RecordCount(), 2);
    EXPECT_EQ(c.CDSItensProduzidos.RecordCount(), 3); // the original is untouched
    // Loading a packet into a dataset bound to a nested field raises EDatabaseError.
    EXPECT_THROW(c.CDSItensProduzidos.SetData(scratch.Data()), EDatabaseError);
}

TEST(DataNested, DetailsKeepTheirRecordAcrossPostApplyAndCancel)
{
    TCycleClient c;
    ASSERT_TRUE(c.Load(10));
    c.CDSItensProduzidos.First();
    // Last is non-conformity 501.
    c.CDSNaoConformidades.Last();
    c.CDSNaoConformidades.Edit();
    c.CDSNaoConformidades.FieldByName("QUANTIDADE_APTDET")->SetAsCurrency(Currency(4));
    c.CDSNaoConformidades.Post();
    // The nested change had put item 100 into edit, and it is posted here before the apply.
    c.CDSItensProduzidos.Post();
    EXPECT_EQ(c.CDSNaoConformidades.RecNo(), 2);
    // Applying keeps both cursors in place: item 1 and non-conformity 2, which is still row 501.
    ASSERT_EQ(c.CDSNaoConformidades.ApplyUpdates(0), 0);
    EXPECT_EQ(c.CDSItensProduzidos.RecNo(), 1);
    EXPECT_EQ(c.CDSNaoConformidades.RecNo(), 2);
    EXPECT_EQ(c.CDSNaoConformidades.FieldByName("AUTOINC_APTDET")->AsInteger(), 501);

    c.CDSItensProduzidos.Last();
    c.CDSItensProduzidos.Edit();
    c.CDSItensProduzidos.FieldByName("QUANTIDADE_APONT")->SetAsCurrency(Currency(1));
    c.CDSItensProduzidos.Post();
    // CancelUpdates restores item 101's quantity of 20 and keeps the cursor on the second record.
    c.CDSItensProduzidos.CancelUpdates();
    EXPECT_EQ(c.CDSItensProduzidos.RecNo(), 2);
    EXPECT_EQ(c.CDSItensProduzidos.FieldByName("QUANTIDADE_APONT")->AsCurrency(), Currency(20));
}

// What the production screen does: an item is edited together with its non-conformities, and the
// operator gives up. Cancelling the item takes back every non-conformity change made meanwhile; a
// cycle cancelled while an item and its rows changed under it goes back as a whole.
TEST(DataNested, CancellingAnEditedOwnerTakesBackItsNestedRows)
{
    TCycleClient c;
    ASSERT_TRUE(c.Load(10));
    // Serializes the whole cycle tree, so a cancelled edit can be compared in full with the state
    // before it.
    auto pacote = [&c] { return c.CDSCadastro.Data().ToJson(); };
    c.CDSItensProduzidos.First();
    // an unsent change from before the edit stays: only what the edit did is taken back
    c.CDSNaoConformidades.Last();
    c.CDSNaoConformidades.Edit();
    c.CDSNaoConformidades.FieldByName("QUANTIDADE_APTDET")->SetAsCurrency(Currency(3));
    c.CDSNaoConformidades.Post();
    c.CDSItensProduzidos.Post();
    c.CDSCadastro.Post();
    // Snapshot taken after non-conformity 501 was set to 3 and posted up the tree; each case must
    // come back to it.
    const auto antes = pacote();
    const int mudancas = c.CDSCadastro.ChangeCount();

    struct Caso
    {
        const char* nome;
        bool editarAntes; // the item edited first, or put into edit mode by its first nested change
        TClientDataSet* cancelar;
    } casos[] = {
        {"item editado", true, &c.CDSItensProduzidos},
        {"item posto em edicao pela nao conformidade", false, &c.CDSItensProduzidos},
        {"ciclo inteiro", false, &c.CDSCadastro},
    };
    // The cases run in turn on the same client, so each starts from what the previous one
    // restored. A change left behind would also show up in the next case.
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        c.CDSItensProduzidos.First();
        if (caso.editarAntes)
            c.CDSItensProduzidos.Edit();
        // Each case inserts non-conformity 700, edits the first row to 9, deletes the last row and
        // sets the item's quantity to 99, which leaves two rows.
        c.CDSNaoConformidades.Append();
        c.CDSNaoConformidades.FieldByName("AUTOINC_APTDET")->SetAsInteger(700);
        c.CDSNaoConformidades.Post();
        c.CDSNaoConformidades.First();
        c.CDSNaoConformidades.Edit();
        c.CDSNaoConformidades.FieldByName("QUANTIDADE_APTDET")->SetAsCurrency(Currency(9));
        c.CDSNaoConformidades.Post();
        c.CDSNaoConformidades.Last();
        c.CDSNaoConformidades.Delete();
        c.CDSItensProduzidos.FieldByName("QUANTIDADE_APONT")->SetAsCurrency(Currency(99));
        EXPECT_EQ(c.CDSItensProduzidos.State(), dsEdit);
        EXPECT_EQ(c.CDSNaoConformidades.RecordCount(), 2);

        caso.cancelar->Cancel();
        // Cancelling an item does not cancel the cycle that went into edit with it, so the cycle
        // is cancelled here as well.
        if (caso.cancelar != &c.CDSCadastro)
            c.CDSCadastro.Cancel();
        EXPECT_EQ(c.CDSItensProduzidos.State(), dsBrowse);
        // Everything done since the edit is taken back, down to the serialized packet. The change
        // posted before the edit stays.
        EXPECT_EQ(c.CDSItensProduzidos.FieldByName("QUANTIDADE_APONT")->AsCurrency(), Currency(10));
        EXPECT_EQ(c.CDSNaoConformidades.RecordCount(), 2);
        EXPECT_EQ(c.CDSCadastro.ChangeCount(), mudancas);
        EXPECT_EQ(pacote(), antes);
    }

    // Posted, the changes stay; a later edit cancelled does not take them back.
    c.CDSItensProduzidos.First();
    // Non-conformity 701, posted together with its item, survives a later item edit that is
    // cancelled, so three rows remain.
    c.CDSNaoConformidades.Append();
    c.CDSNaoConformidades.FieldByName("AUTOINC_APTDET")->SetAsInteger(701);
    c.CDSNaoConformidades.Post();
    c.CDSItensProduzidos.Post();
    c.CDSItensProduzidos.Edit();
    c.CDSItensProduzidos.Cancel();
    EXPECT_EQ(c.CDSNaoConformidades.RecordCount(), 3);

    // CancelUpdates of the rows under an edited item is their new starting point.
    c.CDSNaoConformidades.Append();
    c.CDSNaoConformidades.FieldByName("AUTOINC_APTDET")->SetAsInteger(702);
    c.CDSNaoConformidades.Post();
    // CancelUpdates reverts every logged non-conformity change, including 701 and the earlier
    // quantity of 3. The item's cancel that follows does not bring them back.
    c.CDSNaoConformidades.CancelUpdates();
    c.CDSItensProduzidos.Cancel();
    EXPECT_EQ(c.CDSNaoConformidades.RecordCount(), 2);
    EXPECT_EQ(c.CDSNaoConformidades.ChangeCount(), 0);

    // No change is left anywhere in the tree, so the provider is not called.
    ASSERT_EQ(c.CDSCadastro.ApplyUpdates(0), 0);
    EXPECT_EQ(c.provider->ApplyCount(), 0); // nothing left to send
}

