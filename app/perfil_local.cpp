// Writes a connection profile into the client's local database when it has none, so a first run
// finds its server already offered. Usage: varizo-perfil-local <client folder> <description> <host> <port>
#include "AppFolders.h"
#include "ClassControladorVersao.h"
#include "Exceptions.h"
#include "LocalDatabase.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // Expects exactly four arguments after the program name; any other count prints the usage line
    // and exits with 2.
    if (args.size() != 5) {
        std::fprintf(stderr, "uso: varizo-perfil-local <pasta do cliente> <descrição> <servidor> <porta>\n");
        return 2;
    }
    try {
        // Both are set before the database is opened below; a relative client folder is made
        // absolute first.
        AppFolders::SetExecutableFolder(QDir(args.at(1)).absolutePath());
        AppFolders::SetExecutableBaseName(QStringLiteral("Varizo"));
        LocalDatabase db;
        // Runs before PERFIL is queried, as TFPrincipal also does on its own local database at
        // start-up.
        TControladorVersaoApontamento(db).Atualizar();
        // Any existing profile, not only a matching one, leaves the database untouched and still
        // exits with 0.
        if (db.Scalar(QStringLiteral("select count(*) from PERFIL")).toInt() > 0)
            return 0;
        // The port goes through toInt, so a non-numeric port is stored as 0; the other columns
        // take fixed values.
        db.Execute(QStringLiteral("insert into PERFIL (DESCRICAO_PERF, IP_PERF, PORTA_PERF, EMPRESA_PERF, "
                                  "FILTRAR_OP_POR_CODIGO_PERF, FILTRAR_OP_POR_LOTE_PERF, "
                                  "FILTRAR_OP_POR_REFERENCIA_PERF, FILTRAR_OP_POR_TURNO_PERF, "
                                  "TURNO_UNICO_OP_APONTAMENTO_PERF) values (:D, :S, :P, 0, 1, 0, 0, 0, -1)"),
                   {{QStringLiteral("D"), args.at(2)}, {QStringLiteral("S"), args.at(3)},
                    {QStringLiteral("P"), args.at(4).toInt()}});
        std::printf("perfil \"%s\" gravado em %s\n", qUtf8Printable(args.at(2)), qUtf8Printable(db.FilePath()));
        return 0;
    } catch (const std::exception& e) {
        // Any failure, from opening the database to the insert, prints its message and exits with
        // 1.
        std::fprintf(stderr, "%s\n", qUtf8Printable(ExceptionMessage(e)));
        return 1;
    }
}
