#pragma once

#include <Variant.h>

#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <vector>

class TClientDataSet;

// The link to the device's own SQLite file (the "conLocal" of the connection data module):
// a query into a memory table, a script in one transaction, the stored schema version, and
// parameterised statements for the cached-update queries. Errors of the link come out as
// EDatabaseError with the driver's message.
class LocalDatabase
{
public:
    static constexpr const char* FileName = "VIDAVA_MOBILE_DB";

    // An empty path means the file beside the executable (or in the user's data folder when the
    // executable's folder cannot be written).
    explicit LocalDatabase(const QString& filePath = {});
    ~LocalDatabase();
    LocalDatabase(const LocalDatabase&) = delete;
    LocalDatabase& operator=(const LocalDatabase&) = delete;

    // Opens on first use; the file is created when missing.
    void Open();
    void Close();
    [[nodiscard]] bool IsOpen() const;
    [[nodiscard]] QString FilePath() const;
    [[nodiscard]] QSqlDatabase conLocal();

    // Structure and every row of the query's result, in a memory table the caller owns.
    [[nodiscard]] std::unique_ptr<TClientDataSet> ExecuteReader_DBLocal(const QString& SQL);
    // Runs every statement of the script in one transaction; any failure rolls back and fails
    // with "Falha ao executar Script".
    void ExecutaScriptLocal(const QString& Script);
    // VERSAO_CVDB of the first row of CONTROLE_VERSAO_DB; empty when there is none or on failure.
    [[nodiscard]] QString GetVersaoSchemaDBLocal();

    // One statement with named parameters (":NAME" in the text, keys without the colon); values
    // are always bound, never spliced into the text. Answers the number of rows changed.
    int Execute(const QString& sql, const QVariantMap& params = {});
    // First column of the first row, or a null QVariant when there is no row.
    [[nodiscard]] QVariant Scalar(const QString& sql, const QVariantMap& params = {});
    // Every row as column values, for callers that need no dataset.
    [[nodiscard]] std::vector<QVariantList> Rows(const QString& sql, const QVariantMap& params = {});
    [[nodiscard]] QVariant LastInsertId() const { return m_lastInsertId; }

    void BeginTransaction();
    void Commit();
    void Rollback();

    // Splits a script into statements at semicolons outside quotes and comments.
    [[nodiscard]] static QStringList SplitStatements(const QString& script);

private:
    QString m_connectionName;
    QString m_filePath;
    QVariant m_lastInsertId;
};

// Variant <-> QVariant for values read from or bound to the local database.
[[nodiscard]] Variant FromSqlValue(const QVariant& value);
[[nodiscard]] QVariant ToSqlValue(const Variant& value);
