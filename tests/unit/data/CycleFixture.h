/*
 * Builds the fixture for a production cycle. MakeCycleTable fills a server-side table whose rows
 * hold three nested datasets, and the item level has a further nested level. TCycleClient connects
 * client datasets to that table through a TMemoryProvider. Its constructor fetches once to learn
 * the structure, binds each detail to its owner's dataset field, makes the fields persistent, sets
 * provider flags and closes; tests then call Load to open a given cycle. Applied updates land in
 * the same table, so a later Load reads them back.
 */
#pragma once

// The stored cycle's shape: a master row with nested produced items (each with nested
// non-conformities), interruptions and machine adjustments, served by an in-memory provider.

#include <ClientDataSet.h>
#include <MemoryProvider.h>

#include <gtest/gtest.h>

#include <memory>

// Adds the columns shared by the three nested levels, and gives only the produced-items level the
// nested non-conformity dataset. The suffixes matter: ApplyPolicy flags the _APONT and _APTDET
// columns for update and leaves DESCRICAO_ITEM and DESCRICAO_MOTIVO with no flags.
inline void AddApontamentoFields(TFieldDef& nested, bool withNaoConformidades)
{
    nested.AddChild("AUTOINC_APONT", ftInteger, 0, true);
    nested.AddChild("PROCESSO_APONT", ftSmallint);
    nested.AddChild("ITEM_APONT", ftInteger);
    nested.AddChild("VARIACAO_APONT", ftInteger);
    nested.AddChild("COR_APONT", ftInteger);
    nested.AddChild("ACABAMENTO_APONT", ftInteger);
    nested.AddChild("GRADE_APONT", ftInteger);
    nested.AddChild("QUANTIDADE_APONT", ftCurrency);
    nested.AddChild("HORAINICIO_APONT", ftTime);
    nested.AddChild("HORAFIM_APONT", ftTime);
    nested.AddChild("DESCRICAO_ITEM", ftString, 60);
    if (withNaoConformidades) {
        TFieldDef& nc = nested.AddChild("SQLDSNaoConformidades", ftDataSet);
        nc.AddChild("AUTOINC_APTDET", ftInteger, 0, true);
        nc.AddChild("MOTIVO_FALHA_APTDET", ftInteger);
        nc.AddChild("QUANTIDADE_APTDET", ftCurrency);
        nc.AddChild("DESCRICAO_MOTIVO", ftString, 60);
    }
}

// The server's side: a table of cycles with their nested rows.
inline std::shared_ptr<TClientDataSet> MakeCycleTable()
{
    auto t = std::make_shared<TClientDataSet>("PCP_CICLO_PRODUTIVO");
    t->FieldDefs().Add("CODIGO_CICLOPCP", ftInteger, 0, true);
    t->FieldDefs().Add("EMPRESA_CICLOPCP", ftInteger);
    t->FieldDefs().Add("SETOR_CICLOPCP", ftInteger);
    t->FieldDefs().Add("DTEXECUCAO_CICLOPCP", ftDateTime);
    t->FieldDefs().Add("HORARIO_INICIO_CICLOPCP", ftTime);
    t->FieldDefs().Add("OBSERVACOES_CICLOPCP", ftMemo);
    t->FieldDefs().Add("DESCRICAO_SETOR", ftString, 60);
    AddApontamentoFields(t->FieldDefs().Add("SQLDSItensProduzidos", ftDataSet), true);
    AddApontamentoFields(t->FieldDefs().Add("SQLDSInterrupcoes", ftDataSet), false);
    AddApontamentoFields(t->FieldDefs().Add("SQLDSAjustesMaq", ftDataSet), false);
    t->CreateDataSet();

    // Nested datasets follow the master's current record. itens and interr therefore show cycle
    // 10's rows once First positions on it, and ncs shows the current item's rows.
    auto items = t->FieldByName("SQLDSItensProduzidos");
    TClientDataSet* itens = static_cast<TDataSetField*>(items)->NestedDataSet();
    TClientDataSet* ncs = static_cast<TDataSetField*>(itens->FieldByName("SQLDSNaoConformidades"))->NestedDataSet();
    TClientDataSet* interr = static_cast<TDataSetField*>(t->FieldByName("SQLDSInterrupcoes"))->NestedDataSet();

    // Cycles 10 and 11 both belong to company 1. Cycle 11 gets no nested rows, and no cycle gets
    // machine adjustments.
    for (int codigo : {10, 11}) {
        t->Append();
        t->FieldByName("CODIGO_CICLOPCP")->SetAsInteger(codigo);
        t->FieldByName("EMPRESA_CICLOPCP")->SetAsInteger(1);
        t->FieldByName("SETOR_CICLOPCP")->SetAsInteger(5);
        t->FieldByName("DESCRICAO_SETOR")->SetAsString("CORTE");
        t->Post();
    }
    t->First(); // cycle 10: two items (the first with two non-conformities) and one interruption
    // Items 100 and 101, with ITEM 7 and 8, get quantities 10 and 20.
    for (int i = 0; i < 2; ++i) {
        itens->Append();
        itens->FieldByName("AUTOINC_APONT")->SetAsInteger(100 + i);
        itens->FieldByName("PROCESSO_APONT")->SetAsInteger(0);
        itens->FieldByName("ITEM_APONT")->SetAsInteger(7 + i);
        itens->FieldByName("QUANTIDADE_APONT")->SetAsCurrency(Currency(10 * (i + 1)));
        itens->FieldByName("DESCRICAO_ITEM")->SetAsString(i == 0 ? "CAMISA" : "CALCA");
        itens->Post();
    }
    // Moves back to item 100, so non-conformities 500 and 501 both go under it and item 101 has
    // none.
    itens->First();
    for (int n = 0; n < 2; ++n) {
        ncs->Append();
        ncs->FieldByName("AUTOINC_APTDET")->SetAsInteger(500 + n);
        ncs->FieldByName("MOTIVO_FALHA_APTDET")->SetAsInteger(3);
        ncs->FieldByName("QUANTIDADE_APTDET")->SetAsCurrency(Currency(1));
        ncs->Post();
    }
    interr->Append();
    interr->FieldByName("AUTOINC_APONT")->SetAsInteger(200);
    interr->FieldByName("PROCESSO_APONT")->SetAsInteger(2);
    interr->FieldByName("HORAINICIO_APONT")->SetAsDateTime(TDateTime(8.0 / 24));
    interr->Post();
    // Merging leaves the server table with an empty change log, so tests can tell whether a
    // refused apply stored anything.
    t->MergeChangeLog();
    return t;
}

// The client's side, as the cycle data module builds it.
struct TCycleClient
{
    // Declared first so the table already exists when the constructor builds the provider over it.
    std::shared_ptr<TClientDataSet> table = MakeCycleTable();
    std::shared_ptr<TMemoryProvider> provider;
    TClientDataSet CDSCadastro{"CDSCadastro"};
    TClientDataSet CDSItensProduzidos{"CDSItensProduzidos"};
    TClientDataSet CDSNaoConformidades{"CDSNaoConformidades"};
    TClientDataSet CDSInterrupcoes{"CDSInterrupcoes"};
    TClientDataSet CDSAjustesMaq{"CDSAjustesMaq"};

    TCycleClient()
    {
        // Parameter order matters: the selector reads EMPRESA as p[0] and CODIGO as p[1], and Load
        // sets them by the same indices.
        TParams params;
        params.Add("EMPRESA", ftInteger);
        params.Add("CODIGO", ftInteger);
        provider = std::make_shared<TMemoryProvider>(table, params);
        provider->Selector = [](const TClientDataSet& row, const TParams& p) {
            return row.FieldByName("EMPRESA_CICLOPCP")->AsInteger() == p[0].AsInteger() &&
                   row.FieldByName("CODIGO_CICLOPCP")->AsInteger() == p[1].AsInteger();
        };
        CDSCadastro.SetProvider(provider);
        // Code -1 matches neither cycle, so this fetches the structure with an empty master and
        // the dataset fields exist for the bindings below.
        Load(-1);
        CDSItensProduzidos.SetDataSetField(CDSCadastro.FieldByName("SQLDSItensProduzidos"));
        CDSNaoConformidades.SetDataSetField(CDSItensProduzidos.FieldByName("SQLDSNaoConformidades"));
        CDSInterrupcoes.SetDataSetField(CDSCadastro.FieldByName("SQLDSInterrupcoes"));
        CDSAjustesMaq.SetDataSetField(CDSCadastro.FieldByName("SQLDSAjustesMaq"));
        CDSCadastro.MakeFieldsPersistent(); // after binding: the nested datasets' fields stay too
        // Flags are set once, here after persistence, and they carry over the later Close and Load
        // pairs.
        ApplyPolicy(CDSCadastro, "CODIGO_CICLOPCP", "_CICLOPCP");
        ApplyPolicy(CDSItensProduzidos, "AUTOINC_APONT", "_APONT");
        ApplyPolicy(CDSNaoConformidades, "AUTOINC_APTDET", "_APTDET");
        ApplyPolicy(CDSInterrupcoes, "AUTOINC_APONT", "_APONT");
        ApplyPolicy(CDSAjustesMaq, "AUTOINC_APONT", "_APONT");
        // Left closed so each test chooses the cycle it opens.
        CDSCadastro.Close();
    }

    // Sets each field's provider flags by name. The key field, compared ignoring case, is used in
    // the WHERE clause and as the key. Fields whose names end with suffix, compared
    // case-sensitively, are only updated. All others, such as DESCRICAO_ITEM or a nested dataset
    // field, get none. The key check comes first, so AUTOINC_APONT gets key flags even though it
    // ends in _APONT.
    static void ApplyPolicy(TClientDataSet& ds, const QString& key, const QString& suffix)
    {
        for (TField* f : ds.FieldList()) {
            if (f->FieldName().compare(key, Qt::CaseInsensitive) == 0)
                f->SetProviderFlags(pfInWhere | pfInKey);
            else if (f->FieldName().endsWith(suffix))
                f->SetProviderFlags(pfInUpdate);
            else
                f->SetProviderFlags({});
        }
    }

    // Reopens the master for company 1 and the given code, fetching the parameter list again each
    // time. Returns true only when exactly one cycle matched, so Load(99) opens an empty master
    // and returns false.
    bool Load(int codigo)
    {
        CDSCadastro.Close();
        CDSCadastro.Params().Clear();
        CDSCadastro.FetchParams();
        CDSCadastro.Params()[0].SetAsInteger(1);
        CDSCadastro.Params()[1].SetAsInteger(codigo);
        CDSCadastro.Open();
        return CDSCadastro.RecordCount() == 1;
    }
};
