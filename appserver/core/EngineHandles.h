#pragma once

// The engine's handles behind Qt's Firebird driver, for the calls the driver does not make itself.

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlResult>
#include <QVariant>

#include <ibase.h>

// The driver hands its handles out by value, under a type name that varies with the headers it was
// built with, so only the size is checked. Both give 0 when there is none.
inline isc_db_handle AttachmentHandleOf(const QSqlDatabase& db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || handle.metaType().sizeOf() != sizeof(isc_db_handle))
        return 0;
    return *static_cast<const isc_db_handle*>(handle.constData());
}

inline isc_stmt_handle StatementHandleOf(const QSqlQuery& q)
{
    const QVariant handle = q.result() ? q.result()->handle() : QVariant();
    if (!handle.isValid() || handle.metaType().sizeOf() != sizeof(isc_stmt_handle))
        return 0;
    return *static_cast<const isc_stmt_handle*>(handle.constData());
}
