// The lookups an operator waits for, each against a baseline measured in the same run:
//  - opening a lookup of 5,000 rows (query, packet, first page of 30) against the bare reader call
//    of the same SQL with its packet decoded (target <= 1.3);
//  - a search refill over those rows against SQLite in memory running the same LIKE and ORDER BY
//    over the same rows (target <= 1.0);
//  - the item picker's load, several-items mode, for an order with 200 planned items, in round
//    trips (target <= 3).
// The demo has 2,400 items and no order with 200 planned items: the setup adds them to this run's
// own copy of the database (items 2,401 to 5,000 copy the demo's, and 200 planned variants of order 1).
#include "ConsultasNoServidor.h"

#include <ClassConsulta_Item.h>
#include <ClassSecaoAtual.h>
#include <ClientDataSet.h>
#include <UConsulta.h>
#include <UFCons_GenericaApontamento.h>
#include <UFCons_ItemApontamento.h>
#include <UPaiPrincipal.h>

#include <QGuiApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

constexpr int Linhas = 5000;
constexpr int Rodadas = 15;
// Must cover the same codes as Linhas: the rows the setup brings to 5,000 are items 1 to 5,000,
// and the check after the first timing expects exactly that many rows.
const QString CondicaoItens = QStringLiteral("ITEM.CODIGO_ITEM between 1 and 5000");
constexpr int SetorPicker = 1;
constexpr int OrdemPicker = 1;

// Any failing statement throws with the database's error text and the SQL itself; the exception
// ends the run through main's catch.
void Executar(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw std::runtime_error(("setup: " + q.lastError().text() + "\n" + sql).toStdString());
}

// Adds the benchmark's rows to the stopped server's database file, then starts it again.
void AcrescentarLinhas(TestAppServer& servidor)
{
    // The database file is written directly through the Firebird driver below, so the server is
    // stopped first and restarted once the connection is gone.
    servidor.Stop();
    {
        // A named connection, so that removeDatabase can drop it once the inner block has
        // destroyed every handle to it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("bench_lookups"));
        db.setDatabaseName(servidor.DatabasePath());
        db.setUserName(QStringLiteral("SYSDBA"));
        if (!db.open())
            throw std::runtime_error(("setup: " + db.lastError().text()).toStdString());
        // All the inserts share one transaction, committed only after the planned rows are in.
        db.transaction();
        QStringList colunas;
        {
            QSqlQuery q(db);
            // The ITEM columns in table order, so the copy below names every column, whatever the
            // table holds.
            q.exec(QStringLiteral("select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = "
                                  "'ITEM' order by RDB$FIELD_POSITION"));
            while (q.next())
                colunas << q.value(0).toString();
        }
        // Two copies: with offset 2400, items 1 to 2400 become 2401 to 4800; with offset 4800,
        // items 1 to 200 become 4801 to 5000. Each select is bounded to the original codes, so the
        // second pass never copies first-pass rows.
        for (const auto& [deslocamento, ate] : {std::pair{2400, 2400}, std::pair{4800, 200}}) {
            QStringList valores;
            for (const QString& c : colunas) {
                // The code is shifted, the reference is rebuilt from the new code so that copies
                // do not repeat the original's, and every other column is copied as it stands.
                if (c == QLatin1String("CODIGO_ITEM"))
                    valores << QStringLiteral("CODIGO_ITEM + %1").arg(deslocamento);
                else if (c == QLatin1String("REFERENCIA_ITEM"))
                    valores << QStringLiteral("'BEN-' || (CODIGO_ITEM + %1)").arg(deslocamento);
                else
                    valores << c;
            }
            Executar(db, QStringLiteral("insert into ITEM (%1) select %2 from ITEM where CODIGO_ITEM between 1 and %3")
                             .arg(colunas.join(", "), valores.join(", "))
                             .arg(ate));
        }
        // One planned row per item 4801 to 5000 (keys 904801 to 905000, quantity 10) for order
        // OrdemPicker in sector SetorPicker. The lot comes from the order by the join, so if that
        // order is missing nothing is inserted and the picker's check of 200 fails.
        Executar(db, QStringLiteral("insert into PCP_ORDEMPRODUCAO_PECA_SETOR (AUTOINC_OPPECASETOR, OP_OPPECASETOR, "
                                    "LOTE_OPPECASETOR, SETOR_OPPECASETOR, ITEM_OPPECASETOR, QUANTIDADE_OPPECASETOR, "
                                    "STATUS_OPPECASETOR) select 900000 + CODIGO_ITEM, OP.AUTOINC_OP, OP.LOTE_OP, %1, "
                                    "CODIGO_ITEM, 10, 0 from ITEM join PCP_ORDEMPRODUCAO OP on OP.AUTOINC_OP = %2 "
                                    "where CODIGO_ITEM between 4801 and 5000")
                         .arg(SetorPicker)
                         .arg(OrdemPicker));
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench_lookups"));
    servidor.Restart();
}

// Milliseconds on the steady clock; only differences between two readings mean anything.
double Agora()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// With an even count this takes the upper of the two middle values; with Rodadas = 15 it is index
// 7.
double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Times a and b in turns (so the machine's load falls on both alike), each after its own untimed
// preparation; returns the medians.
std::pair<double, double> EmTurnos(const std::function<void()>& prepararA, const std::function<void()>& a,
                                   const std::function<void()>& prepararB, const std::function<void()>& b)
{
    std::vector<double> ta, tb;
    // Rodadas + 2 turns, the first two discarded, so each median is over 15 timings.
    for (int i = 0; i < Rodadas + 2; ++i) {
        prepararA();
        double t0 = Agora();
        a();
        const double da = Agora() - t0;
        // B's preparation runs after a is timed, so it can tidy up what a left, as the lookup
        // comparison does by closing the form a opened.
        prepararB();
        t0 = Agora();
        b();
        const double db = Agora() - t0;
        if (i >= 2) { // two warm-up turns
            ta.push_back(da);
            tb.push_back(db);
        }
    }
    return {Mediana(ta), Mediana(tb)};
}

void Relatar(const char* nome, double medido, double base, const char* baseNome, double meta)
{
    // The ratio is measured over baseline: for example 13 ms against 10 ms gives 1.30, which still
    // passes a target of 1.3.
    std::printf("%s: %.2f ms, %s %.2f ms, ratio=%.2f (target <= %.1f) %s\n", nome, medido, baseNome, base,
                medido / base, meta, medido / base <= meta ? "ok" : "ABOVE TARGET");
}

} // namespace

int main(int argc, char** argv)
{
    // Offscreen is only the default; a platform already set in the environment is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    int status = 0;
    try {
        ConsultasNoServidor ambiente(AcrescentarLinhas);
        TFPaiPrincipal principal;
        // Global lookup settings; the main form is cleared again before it goes out of scope.
        TConsulta::SetFormPrincipal(&principal);
        TConsulta::SetTipoFormConsulta<TFCons_GenericaApontamento>();
        TClassConsulta_Item item;
        // The same SQL the lookup builds from the same condition, so the baseline reads exactly
        // the same rows.
        const QString sql = item.MontarConsulta({}, CondicaoItens);

        // Opening the lookup against the bare reader call with its packet decoded.
        int itensNaLista = 0;
        int linhasNoPacote = 0;
        const auto [abrir, leitor] = EmTurnos(
            [] {}, [&] { TConsulta::Abrir(item, {}, CondicaoItens, nullptr); },
            [&] {
                // The form that Abrir showed: its list count is read, then it is closed, so every
                // turn opens a fresh lookup.
                auto* tela = principal.Instancia<TFConsulta>();
                itensNaLista = tela->LbxConsulta->Count();
                principal.FecharForm(tela, false);
            },
            [&] {
                const Variant v = TConsulta::Servidor()->ExecuteReader(sql);
                linhasNoPacote = TDataPacket::FromVariant(v).RowCount();
            });
        // Both figures are checked so the two timings are known to have handled the full 5,000
        // rows; 31 is the list count the lookup shows for them.
        if (linhasNoPacote != Linhas || itensNaLista != 31)
            throw std::runtime_error("the lookup did not list 5,000 rows");
        Relatar("lookup_open_5000_rows", abrir, leitor, "bare ExecuteReader+decode", 1.3);

        // A search refill over the loaded rows against SQLite in memory.
        TConsulta::Abrir(item, {}, CondicaoItens, nullptr);
        auto* tela = qobject_cast<TFCons_GenericaApontamento*>(principal.Instancia<TFConsulta>());
        TClientDataSet& cds = tela->CDSConsulta;
        QSqlDatabase mem = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_mem"));
        mem.setDatabaseName(QStringLiteral(":memory:"));
        mem.open();
        QStringList colunas, marcas;
        for (TField* f : cds.FieldList()) {
            colunas << f->FieldName();
            marcas << QStringLiteral("?");
        }
        // Columns without types, named as the lookup's dataset fields, so SQLite's LIKE and ORDER
        // BY run over the same names and values.
        Executar(mem, QStringLiteral("create table ITEM (%1)").arg(colunas.join(", ")));
        mem.transaction();
        QSqlQuery ins(mem);
        ins.prepare(QStringLiteral("insert into ITEM values (%1)").arg(marcas.join(", ")));
        for (cds.First(); !cds.Eof(); cds.Next()) {
            for (int i = 0; i < cds.FieldCount(); ++i) {
                TField* f = cds.Fields(i);
                QVariant valor;
                // A null field binds an empty QVariant, which is null; strings and dates go in as
                // text, doubles and currency as floats, and everything else as a 64-bit integer.
                if (!f->IsNull()) {
                    const Variant v = f->Value();
                    if (v.Type() == TVarType::String || v.Type() == TVarType::DateTime)
                        valor = f->AsString();
                    else if (v.Type() == TVarType::Double || v.Type() == TVarType::Currency)
                        valor = f->AsFloat();
                    else
                        valor = qlonglong(f->AsLargeInt());
                }
                ins.bindValue(i, valor);
            }
            ins.exec();
        }
        mem.commit();
        const QString pesquisa = QStringLiteral("porta");
        // The search text is uppercased into the pattern, giving like '%PORTA%' in code order.
        const QString filtroSql = QStringLiteral("select * from ITEM where DESCRICAO_ITEM like '%%1%' order by "
                                                 "CODIGO_ITEM")
                                      .arg(pesquisa.toUpper());
        int achadosSqlite = 0;
        const auto [refill, sqlite] = EmTurnos(
            [&] {
                // Untimed: an empty search first resets the list, then the text is typed; only the
                // Enter below is timed.
                tela->EditPesquisar_Apont->SetText(QString());
                tela->EditPesquisar_ApontKeyDown(TFConsulta::vkReturn);
                tela->EditPesquisar_Apont->SetText(pesquisa);
            },
            [&] { tela->EditPesquisar_ApontKeyDown(TFConsulta::vkReturn); }, [] {},
            [&] {
                QSqlQuery q(mem);
                q.setForwardOnly(true);
                q.exec(filtroSql);
                achadosSqlite = 0;
                while (q.next())
                    achadosSqlite += q.value(0).isValid() ? 1 : 0;
            });
        // After the last refill the dataset holds what the search found, so its record count must
        // match SQLite's.
        if (achadosSqlite != cds.RecordCount())
            throw std::runtime_error("the search and SQLite found different rows");
        Relatar("search_refill_5000_rows", refill, sqlite, "SQLite in memory", 1.0);
        std::printf("  (the search finds %d of the %d rows; the refill shows the first page of them)\n",
                    achadosSqlite, Linhas);
        principal.FecharForm(tela, false);

        // The picker's load in several-items mode.
        QPointer<TFCons_ItemApontamento> ref;
        auto* seletor = principal.MostrarForm<TFCons_ItemApontamento>(ref, nullptr);
        // The lot is read from the order itself, matching the lot the setup's join gave the
        // planned rows.
        const auto lote = ambiente.Servidor.Rows(
            QStringLiteral("select LOTE_OP from PCP_ORDEMPRODUCAO where AUTOINC_OP = %1").arg(OrdemPicker));
        // The counter is zeroed just before the load, so Chamadas counts only Carregar's round
        // trips.
        ambiente.Contado->Zerar();
        const double t0 = Agora();
        seletor->Carregar(SetorPicker, OrdemPicker, lote.first().value("LOTE_OP").ToInt(), nullptr,
                          TTipoDeConsulta::conVariosItens);
        const double ms = Agora() - t0;
        const int idas = ambiente.Contado->Chamadas;
        const int previstos = seletor->LbxItensPrevistos->Count();
        // Fewer than 200 means the setup's planned rows did not reach the picker.
        if (previstos < 200)
            throw std::runtime_error("the order has fewer than 200 planned items");
        std::printf("picker_load_several_items: planned_items=%d round_trips=%d (target <= 3) %.2f ms %s\n", previstos,
                    idas, ms, idas <= 3 ? "ok" : "ABOVE TARGET");
        TConsulta::SetFormPrincipal(nullptr);
        mem.close();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_lookups: %s\n", e.what());
        status = 1;
    }
    // Runs after the try block has destroyed mem, so the connection is no longer in use when it is
    // removed.
    QSqlDatabase::removeDatabase(QStringLiteral("bench_mem"));
    return status;
}
