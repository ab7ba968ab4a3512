/*
 * Creates a user or refreshes an existing one found by login, then rewrites the list of companies
 * that user may sign in to. It checks that the default company exists and stores the password
 * hash. A new login takes its code from GEN_USUARIO. An existing login keeps its code, is marked
 * active again, and has its USUARIO_EMPRESA rows deleted and inserted again, so the list ends up
 * matching the arguments exactly.
 */
#include "Users.h"

#include "Database.h"
#include "Passwords.h"

int AddOrUpdateUser(QSqlDatabase& db, const QString& login, const QString& plainPassword, const QString& fullName,
                    int defaultCompany, const QList<int>& otherCompanies)
{
    // Logins are matched after trimming and upper-casing, so " admin" and "ADMIN" are the same
    // user.
    const QString name = login.trimmed().toUpper();
    if (name.isEmpty() || plainPassword.isEmpty())
        throw Exception("Usuário e senha são obrigatórios.");
    if (Database::Scalar(db, "select count(*) from EMPRESA where CODIGO_EMP = ?", {defaultCompany}).ToInt() == 0)
        throw Exception(QString("Empresa %1 não encontrada.").arg(defaultCompany));
    const QString hash = HashPassword(EncipherPassword(plainPassword));
    const QString full = fullName.isEmpty() ? name : fullName;
    const Variant existing = Database::Scalar(db, "select CODIGO_USUARIO from USUARIO where NOME_USUARIO = ?", {name});
    int code = 0;
    if (existing.IsNull()) {
        code = int(Database::Scalar(db, "select gen_id(GEN_USUARIO, 1) from RDB$DATABASE").ToInt64());
        (void)Database::Exec(db,
                             "insert into USUARIO (CODIGO_USUARIO, NOME_USUARIO, NOMECOMPLETO_USUARIO, SENHA_USUARIO, "
                             "ATIVO_USUARIO, EMPRESAPADRAO_USUARIO) values (?, ?, ?, ?, 'S', ?)",
                             {code, name, full, hash, defaultCompany});
    }
    else {
        code = existing.ToInt();
        (void)Database::Exec(db,
                             "update USUARIO set NOMECOMPLETO_USUARIO = ?, SENHA_USUARIO = ?, ATIVO_USUARIO = 'S', "
                             "EMPRESAPADRAO_USUARIO = ? where CODIGO_USUARIO = ?",
                             {full, hash, defaultCompany, code});
        (void)Database::Exec(db, "delete from USUARIO_EMPRESA where USUARIO_USUEMP = ?", {code});
    }
    // The default company goes first and repeats are dropped: default 1 with others {2, 1, 2}
    // inserts rows for companies 1 and 2 only.
    QList<int> companies{defaultCompany};
    for (int c : otherCompanies)
        if (!companies.contains(c))
            companies.append(c);
    for (int c : companies)
        (void)Database::Exec(db, "insert into USUARIO_EMPRESA (USUARIO_USUEMP, EMPRESA_USUEMP) values (?, ?)", {code, c});
    return code;
}
