#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

// Adds a user (or replaces the password, full name and companies of an existing login) who may sign in
// to defaultCompany and otherCompanies. The login is kept in upper case, the password as the salted
// hash of its enciphered form. Returns the user's code. Runs on db in the caller's transaction.
int AddOrUpdateUser(QSqlDatabase& db, const QString& login, const QString& plainPassword, const QString& fullName,
                    int defaultCompany, const QList<int>& otherCompanies = {});
