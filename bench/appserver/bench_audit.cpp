// What the audit trail costs an apply: two demo servers, one with the trail's triggers and one
// without them, each applying the same 201-row deltas (a cycle's change and 200 new records; then
// the cycle's change and the 200 records deleted), alternating, medians compared.
#include "ClientDataSet.h"
#include "Audit.h"
#include "Database.h"
#include "TestAppServer.h"
#include "WireProvider.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

struct Server
{
    TestAppServer Http;
    QString Token;
    int Cycle = 0;
    std::vector<double> InsertMs, DeleteMs;
};

void Start(Server& s, bool trail)
{
    s.Http.Start({.demo = true, .extraArgs = {}});
    if (!trail) {
        (void)s.Http.Stop();
        {
            DatabaseSettings settings;
            settings.Path = s.Http.DatabasePath();
            Database db(settings);
            DropAuditTriggers(db);
            db.CloseThreadConnection();
        }
        s.Http.Restart();
    }
    s.Token = s.Http.SignIn("OPERADOR", "1234", 1);
    s.Cycle = s.Http.Scalar("select min(CODIGO_CICLOPCP) from PCP_CICLO_PRODUTIVO c where EMPRESA_CICLOPCP = 1 and exists "
                            "(select 1 from PCP_APONTAMENTO a where a.CICLOPRODUTIVO_APONT = c.CODIGO_CICLOPCP and "
                            "a.PROCESSO_APONT = 0)")
                  .ToInt();
}

// One round: 200 records added with a change of the cycle, then removed with another change.
void Round(Server& s, int round)
{
    TClientDataSet cadastro("CDSCadastro");
    cadastro.SetProvider(std::make_shared<WireProvider>(s.Http, s.Token));
    cadastro.FetchParams();
    cadastro.Params()[0].SetValue(1);
    cadastro.Params()[1].SetValue(s.Cycle);
    cadastro.Open();
    TClientDataSet* items = dynamic_cast<TDataSetField*>(cadastro.FieldByName("SQLDSItensProduzidos"))->NestedDataSet();
    items->First();
    TVariantArray model;
    for (TField* f : items->FieldList())
        model.push_back(f->Value());
    const int64_t first = s.Http.Call("TSMConexao.ProximoCodigoAcrescimo", {"PCP_APONTAMENTO", 0, 200}, s.Token).value().ToInt64() - 199;
    cadastro.Edit();
    cadastro.FieldByName("OBSERVACOES_CICLOPCP")->SetValue(QString("rodada %1").arg(round));
    cadastro.Post();
    for (int i = 0; i < 200; ++i) {
        items->Append();
        const std::vector<TField*> fields = items->FieldList();
        for (size_t c = 0; c < fields.size(); ++c)
            if (fields[c]->DataType() != ftDataSet && fields[c]->FieldName().endsWith("_APONT"))
                fields[c]->SetValue(model[c]);
        items->FieldByName("AUTOINC_APONT")->SetValue(first + i);
        items->FieldByName("QUANTIDADE_APONT")->SetValue(Currency(i + 1));
        items->Post();
    }
    auto t0 = Clock::now();
    if (cadastro.ApplyUpdates(0) != 0)
        throw std::runtime_error("insert apply failed: " + cadastro.ApplyErrors().join("; ").toStdString());
    s.InsertMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());

    cadastro.Edit();
    cadastro.FieldByName("OBSERVACOES_CICLOPCP")->SetValue(QString("rodada %1 desfeita").arg(round));
    cadastro.Post();
    for (int i = 0; i < 200; ++i) {
        if (!items->Locate("AUTOINC_APONT", Variant(first + i)))
            throw std::runtime_error("record not found");
        items->Delete();
    }
    t0 = Clock::now();
    if (cadastro.ApplyUpdates(0) != 0)
        throw std::runtime_error("delete apply failed: " + cadastro.ApplyErrors().join("; ").toStdString());
    s.DeleteMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Server with, without;
    Start(with, true);
    Start(without, false);
    const int rounds = 25;
    Round(with, 0); // warm-up, not counted
    Round(without, 0);
    with.InsertMs.clear(), with.DeleteMs.clear(), without.InsertMs.clear(), without.DeleteMs.clear();
    for (int r = 1; r <= rounds; ++r) {
        // Alternating, so a busy moment of the machine falls on both.
        if (r % 2) {
            Round(with, r);
            Round(without, r);
        } else {
            Round(without, r);
            Round(with, r);
        }
    }
    // Each round's pair ran back to back, so its ratio is what the trail added at that moment of
    // the machine; the median of those ratios is the figure, the medians of the times beside it.
    auto paired = [](const std::vector<double>& a, const std::vector<double>& b) {
        std::vector<double> ratios;
        for (size_t i = 0; i < a.size(); ++i)
            ratios.push_back(a[i] / b[i]);
        return Median(ratios);
    };
    std::printf("apply 201 rows (cycle + 200 new records): with trail %.1f ms, without %.1f ms, ratio %.2f "
                "(paired rounds %.2f, target <= 1.30)\n",
                Median(with.InsertMs), Median(without.InsertMs), Median(with.InsertMs) / Median(without.InsertMs),
                paired(with.InsertMs, without.InsertMs));
    std::printf("apply 201 rows (cycle + 200 records deleted): with trail %.1f ms, without %.1f ms, ratio %.2f "
                "(paired rounds %.2f, target <= 1.30)\n",
                Median(with.DeleteMs), Median(without.DeleteMs), Median(with.DeleteMs) / Median(without.DeleteMs),
                paired(with.DeleteMs, without.DeleteMs));
    return 0;
}
