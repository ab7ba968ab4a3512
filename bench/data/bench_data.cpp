// The dataset engine against SQLite in memory (C API, prepared statements) doing the same work on
// 100,000 rows of 12 fields; each figure is printed as a ratio to its baseline of the same run.

#include <ClientDataSet.h>
#include <DataSetImpl.h>

#include <QCoreApplication>
#include <QJsonDocument>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

// Shared by both engines. The modified count times the step of 10 used by the edit loops covers
// every row: 10,000 × 10 = 100,000, so the last edit lands on CODIGO 99,991.
constexpr int kRows = 100000;
constexpr int kModified = 10000;

// One generated row held as plain values. The same rows are loaded into both the dataset and
// SQLite, so both start from equal data.
struct TRow
{
    int codigo, item, variacao, cor, setor;
    int64_t qtdeRaw, valorRaw;
    QString descricao, obs, referencia;
    double data, prevista;
};

// Builds kRows rows from a fixed seed of 7, so every run times the same values. CODIGO runs from 1
// to kRows in order; the other integers are rng() modulo a bound, e.g. ITEM in 0..4999 and SETOR
// in 0..39.
std::vector<TRow> MakeRows()
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> letter(0, 25);
    // Returns n letters, each drawn uniformly from A to Z. It uses the same generator as the
    // numbers, so the text also follows from the seed.
    auto text = [&](int n) {
        QString s(n, u' ');
        for (int i = 0; i < n; ++i)
            s[i] = QChar(u'A' + letter(rng));
        return s;
    };
    std::vector<TRow> rows;
    rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        TRow r;
        r.codigo = i + 1;
        r.item = int(rng() % 5000);
        r.variacao = int(rng() % 20);
        r.cor = int(rng() % 50);
        r.setor = int(rng() % 40);
        r.qtdeRaw = int64_t(rng() % 10000000);
        r.valorRaw = int64_t(rng() % 100000000);
        r.descricao = text(30);
        r.obs = text(20);
        r.referencia = text(10);
        // data gets a whole part of 46000 plus 0..399, and a fraction below 1 from a modulo of
        // 86,400,000 divided by that same number. prevista keeps only the whole part.
        r.data = 46000 + double(rng() % 400) + double(rng() % 86400000) / 86400000.0;
        r.prevista = 46000 + double(rng() % 400);
        rows.push_back(std::move(r));
    }
    return rows;
}

// Size of the values with no overhead: 5 ints of 4 bytes, two int64 and two doubles of 8 bytes,
// and 2 bytes per UTF-16 character. A row with 30+20+10 characters is 20+16+16+120 = 172 bytes, so
// 100,000 rows give 17.2 MB, the denominator of both memory ratios.
double RawBytes(const std::vector<TRow>& rows)
{
    double n = 0;
    for (const auto& r : rows)
        n += 5 * 4 + 2 * 8 + 2 * 8 + 2.0 * double(r.descricao.size() + r.obs.size() + r.referencia.size());
    return n;
}

// Declares the twelve fields in the order main fills them by index, so Fields(5) is QTDE and
// Fields(7) is DESCRICAO. Reordering here breaks those indexes.
void Define(TClientDataSet& t)
{
    t.FieldDefs().Add("CODIGO", ftInteger);
    t.FieldDefs().Add("ITEM", ftInteger);
    t.FieldDefs().Add("VARIACAO", ftInteger);
    t.FieldDefs().Add("COR", ftInteger);
    t.FieldDefs().Add("SETOR", ftInteger);
    t.FieldDefs().Add("QTDE", ftCurrency);
    t.FieldDefs().Add("VALOR", ftCurrency);
    t.FieldDefs().Add("DESCRICAO", ftString, 30);
    t.FieldDefs().Add("OBS", ftString, 20);
    t.FieldDefs().Add("REFERENCIA", ftString, 10);
    t.FieldDefs().Add("DATA", ftDateTime);
    t.FieldDefs().Add("DTPREVISTA", ftDate);
}

// Wall time of one call, taken on the monotonic clock so changes to the system clock don't skew
// it.
double Seconds(const std::function<void()>& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Median of several runs; prepare runs untimed before each.
double Median(int runs, const std::function<void()>& prepare, const std::function<void()>& work)
{
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        t.push_back(Seconds(work));
    }
    std::sort(t.begin(), t.end());
    // Takes the element at size/2 after sorting. Every call passes an odd count (3, 5 or 7), so
    // this is the middle run, e.g. index 2 of 5.
    return t[t.size() / 2];
}

// Accepts OK, DONE and ROW, the codes that exec and step return on success. On any other code it
// prints SQLite's last message for db and ends the process with code 2.
void Check(int rc, sqlite3* db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(2);
    }
}

// Runs SQL with no row callback; used for table setup and for transaction control.
void Exec(sqlite3* db, const char* sql) { Check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db); }

// Prints both times in milliseconds and the quotient ours/base, so a ratio below 1 means the
// dataset was faster. target is only printed text.
void Report(const char* what, double ours, double base, const char* target)
{
    std::printf("%-44s %9.2f ms vs %9.2f ms  ratio %5.2fx  %s\n", what, ours * 1000, base * 1000, ours / base, target);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const std::vector<TRow> rows = MakeRows();

    // ---- the same rows in a dataset and as a packet text
    TClientDataSet source("Fonte");
    Define(source);
    source.CreateDataSet();
    source.DisableControls();
    for (const auto& r : rows) {
        source.Append();
        source.Fields(0)->SetAsInteger(r.codigo);
        source.Fields(1)->SetAsInteger(r.item);
        source.Fields(2)->SetAsInteger(r.variacao);
        source.Fields(3)->SetAsInteger(r.cor);
        source.Fields(4)->SetAsInteger(r.setor);
        source.Fields(5)->SetAsCurrency(Currency::FromRaw(r.qtdeRaw));
        source.Fields(6)->SetAsCurrency(Currency::FromRaw(r.valorRaw));
        source.Fields(7)->SetAsString(r.descricao);
        source.Fields(8)->SetAsString(r.obs);
        source.Fields(9)->SetAsString(r.referencia);
        source.Fields(10)->SetAsDateTime(TDateTime(r.data));
        source.Fields(11)->SetAsDateTime(TDateTime(r.prevista));
        source.Post();
    }
    // The change log is merged before Data(false), so the packet text is taken after the appended
    // rows are merged. The load test below parses this text.
    source.MergeChangeLog();
    source.EnableControls();
    const QByteArray text = source.Data(false).ToJsonText();

    // ---- SQLite in memory with the same rows
    sqlite3* db = nullptr;
    // ":memory:" keeps the SQLite database in RAM, like the dataset's rows.
    Check(sqlite3_open(":memory:", &db), db);
    Exec(db, "create table T (CODIGO integer primary key, ITEM integer, VARIACAO integer, COR integer, SETOR integer,"
             " QTDE integer, VALOR integer, DESCRICAO text, OBS text, REFERENCIA text, DATA real, DTPREVISTA real)");
    Exec(db, "create table LOG (CODIGO integer, QTDE integer, VALOR integer, DESCRICAO text)");
    // Copies the old values of each updated row into LOG. This is the SQLite side's record of
    // changed rows, read back in the delta test.
    Exec(db, "create trigger T_LOG after update on T begin insert into LOG values (old.CODIGO, old.QTDE, old.VALOR,"
             " old.DESCRICAO); end");
    {
        // One transaction around all inserts; without it each insert would commit on its own.
        Exec(db, "begin");
        sqlite3_stmt* ins = nullptr;
        Check(sqlite3_prepare_v2(db, "insert into T values (?,?,?,?,?,?,?,?,?,?,?,?)", -1, &ins, nullptr), db);
        for (const auto& r : rows) {
            sqlite3_bind_int(ins, 1, r.codigo);
            sqlite3_bind_int(ins, 2, r.item);
            sqlite3_bind_int(ins, 3, r.variacao);
            sqlite3_bind_int(ins, 4, r.cor);
            sqlite3_bind_int(ins, 5, r.setor);
            sqlite3_bind_int64(ins, 6, r.qtdeRaw);
            sqlite3_bind_int64(ins, 7, r.valorRaw);
            // The byte length is size*2 because each UTF-16 unit is two bytes. SQLITE_TRANSIENT
            // makes SQLite copy the text during the bind.
            sqlite3_bind_text16(ins, 8, r.descricao.utf16(), int(r.descricao.size() * 2), SQLITE_TRANSIENT);
            sqlite3_bind_text16(ins, 9, r.obs.utf16(), int(r.obs.size() * 2), SQLITE_TRANSIENT);
            sqlite3_bind_text16(ins, 10, r.referencia.utf16(), int(r.referencia.size() * 2), SQLITE_TRANSIENT);
            sqlite3_bind_double(ins, 11, r.data);
            sqlite3_bind_double(ins, 12, r.prevista);
            Check(sqlite3_step(ins), db);
            // Reset lets the one prepared statement be stepped again for the next row; each bind
            // overwrites the previous value.
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
        Exec(db, "commit");
    }

    std::printf("rows %d, fields 12, packet text %.1f MB\n", kRows, double(text.size()) / 1e6);

    // 1. loading a packet vs parsing the same text into a bare JSON document
    const double parse = Median(5, nullptr, [&] {
        const QJsonDocument doc = QJsonDocument::fromJson(text);
        if (doc.isNull())
            std::exit(3);
    });
    TClientDataSet ds("CDS");
    // Close runs untimed before each load, so every timed SetData fills a closed dataset rather
    // than one still holding the previous load.
    const double load = Median(5, [&] { ds.Close(); }, [&] { ds.SetData(TDataPacket::FromJsonText(text)); });
    Report("load from packet text / QJsonDocument parse", load, parse, "(target <= 1.5)");
    const double raw = RawBytes(rows);
    // Adds the store's reported bytes to four bytes per reserved view slot, measured after the
    // last timed load.
    const auto stored = double(ds.Impl().store->MemoryBytes() + ds.Impl().view.capacity() * 4);
    std::printf("%-44s %9.1f MB vs %9.1f MB  ratio %5.2fx  (target <= 2.0)\n", "memory of the loaded rows / raw values",
                stored / 1e6, raw / 1e6, stored / raw);

    // 2. filter + order by two fields + first page of 30 rows
    int64_t checksum = 0;
    // Sets the filter, enables it and orders by SETOR then ITEM, then reads at most 30 rows.
    // Because these settings are made inside the timed lambda, filtering and sorting count in the
    // time.
    auto walkOurs = [&] {
        ds.SetFilter("DESCRICAO LIKE '%ABC%'");
        ds.SetFiltered(true);
        ds.SetIndexFieldNames("SETOR;ITEM");
        int n = 0;
        for (ds.First(); !ds.Eof() && n < 30; ds.Next(), ++n) {
            for (int f = 0; f < 12; ++f)
                checksum += ds.Fields(f)->Value().IsNull() ? 0 : 1;
            checksum += ds.Fields(0)->AsInteger();
        }
    };
    // Runs untimed before each walk, so each timed walk starts from an unfiltered, unordered
    // dataset.
    auto resetOurs = [&] {
        ds.SetFiltered(false);
        ds.SetIndexFieldNames("");
        ds.First();
    };
    // Prepared once outside the timing, so the SQLite figure excludes compiling the SQL.
    sqlite3_stmt* sel = nullptr;
    Check(sqlite3_prepare_v2(db, "select * from T where DESCRICAO like '%ABC%' order by SETOR, ITEM", -1, &sel,
                             nullptr),
          db);
    auto walkSqlite = [&] {
        int n = 0;
        while (n < 30 && sqlite3_step(sel) == SQLITE_ROW) {
            for (int c = 0; c < 12; ++c)
                checksum += sqlite3_column_type(sel, c) == SQLITE_NULL ? 0 : 1;
            (void)sqlite3_column_text16(sel, 7);
            checksum += sqlite3_column_int(sel, 0);
            ++n;
        }
        // Reset rewinds the statement so the next run executes the query from the start.
        sqlite3_reset(sel);
    };
    const double oursFilter = Median(7, resetOurs, walkOurs);
    const double sqliteFilter = Median(7, nullptr, walkSqlite);
    Report("filter LIKE + order by 2 + first 30 rows", oursFilter, sqliteFilter, "(target <= 1.0)");
    // Clears the filter and the order so the edit tests walk every row.
    resetOurs();

    // 3. modify 10,000 rows and build their delta; 4. cancel them
    sqlite3_stmt* upd = nullptr;
    Check(sqlite3_prepare_v2(db, "update T set QTDE = ?, DESCRICAO = ? where CODIGO = ?", -1, &upd, nullptr), db);
    sqlite3_stmt* logSel = nullptr;
    Check(sqlite3_prepare_v2(db, "select L.*, T.* from LOG L join T on T.CODIGO = L.CODIGO", -1, &logSel, nullptr), db);
    const QString changed = "ALTERADO";
    int deltaRows = 0;
    // Each run edits QTDE and DESCRICAO of every tenth row from the first, builds the delta and
    // cancels. The next run therefore starts from unedited rows; deltaRows keeps the count from
    // the last run.
    const double oursDelta = Median(3, nullptr, [&] {
        ds.DisableControls();
        ds.First();
        for (int i = 0; i < kModified; ++i) {
            ds.Edit();
            ds.Fields(5)->SetAsCurrency(Currency(i));
            ds.Fields(7)->SetAsString(changed);
            ds.Post();
            ds.MoveBy(10);
        }
        ds.EnableControls();
        deltaRows = ds.Delta().RowCount();
        ds.CancelUpdates();
    });
    // Updates the same rows by CODIGO 1 + i*10, which is row index 10i since CODIGO = index + 1.
    // It then reads the LOG rows the trigger wrote, joined to T, and rolls back. The rollback
    // removes both the updates and the LOG rows before the next run.
    const double sqliteDelta = Median(3, nullptr, [&] {
        Exec(db, "begin");
        for (int i = 0; i < kModified; ++i) {
            sqlite3_bind_int64(upd, 1, int64_t(i) * 10000);
            // SQLITE_STATIC: SQLite uses the buffer without copying it. changed lives until main
            // returns, so the buffer stays valid.
            sqlite3_bind_text16(upd, 2, changed.utf16(), int(changed.size() * 2), SQLITE_STATIC);
            sqlite3_bind_int(upd, 3, 1 + i * 10);
            Check(sqlite3_step(upd), db);
            sqlite3_reset(upd);
        }
        while (sqlite3_step(logSel) == SQLITE_ROW)
            checksum += sqlite3_column_int(logSel, 0);
        sqlite3_reset(logSel);
        Exec(db, "rollback");
    });
    Report("10,000 edits + delta (+cancel) / updates+log", oursDelta, sqliteDelta, "(no target)");

    // The same edit walk without DESCRICAO. It is used untimed as the prepare step, so only
    // building the delta or the cancel is timed.
    auto modify = [&] {
        ds.DisableControls();
        ds.First();
        for (int i = 0; i < kModified; ++i) {
            ds.Edit();
            ds.Fields(5)->SetAsCurrency(Currency(i));
            ds.Post();
            ds.MoveBy(10);
        }
        ds.EnableControls();
    };
    // modify runs before each of the three runs with no cancel between them, so later runs edit
    // rows that were already edited.
    const double oursDeltaOnly = Median(3, modify, [&] {
        deltaRows = ds.Delta().RowCount();
    });
    // Undoes the edits left by the delta-only runs before the cancel test starts.
    ds.CancelUpdates();
    const double oursCancel = Median(3, modify, [&] { ds.CancelUpdates(); });
    // The begin and the 10,000 updates run untimed; only the rollback is timed.
    const double sqliteRollback = Median(
        3,
        [&] {
            Exec(db, "begin");
            for (int i = 0; i < kModified; ++i) {
                sqlite3_bind_int64(upd, 1, int64_t(i) * 10000);
                sqlite3_bind_text16(upd, 2, changed.utf16(), int(changed.size() * 2), SQLITE_STATIC);
                sqlite3_bind_int(upd, 3, 1 + i * 10);
                Check(sqlite3_step(upd), db);
                sqlite3_reset(upd);
            }
        },
        [&] { Exec(db, "rollback"); });
    // Reuses sqliteDelta as the baseline, which also timed the updates themselves.
    Report("build delta of 10,000 modified rows / log select", oursDeltaOnly, sqliteDelta, "(no target)");
    Report("CancelUpdates of 10,000 rows / rollback", oursCancel, sqliteRollback, "(no target)");

    // Measured after CancelUpdates, so it shows what the store holds once the edits are undone.
    const auto after = double(ds.Impl().store->MemoryBytes() + ds.Impl().view.capacity() * 4);
    std::printf("%-44s %9.1f MB vs %9.1f MB  ratio %5.2fx  (after the edits above)\n",
                "memory of the rows / raw values", after / 1e6, raw / 1e6, after / raw);
    std::printf("(delta rows %d, checksum %lld)\n", deltaRows, static_cast<long long>(checksum));

    // Statements are finalized before the connection is closed.
    sqlite3_finalize(sel);
    sqlite3_finalize(upd);
    sqlite3_finalize(logSel);
    sqlite3_close(db);
    return 0;
}
