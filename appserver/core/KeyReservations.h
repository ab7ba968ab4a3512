#pragma once

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <cstdint>

class CallContext;

// Keys of new records come from the tables' sequences (GEN_<table>) through the key methods; each
// block handed out is written to APPSERVER_RESERVA with who reserved it, so that
// - a new record is never stored under another company's key or a key not handed out yet, and
// - a session reserves at most a budget of keys in a period, and no key past a code's 32-bit range
//   is ever handed out (a sequence cannot be pushed to the end of the range).

// The largest block one call may reserve, the keys one session may reserve in a period, and the
// highest code a key column holds.
constexpr int MaxKeyBlock = 5000;
constexpr int64_t SessionKeyBudget = 100000;
constexpr int64_t KeyBudgetPeriodMs = 3600LL * 1000;
constexpr int64_t MaxKeyValue = 2147483647;
// How long a reservation is kept, so a key reserved before a device went offline can still be stored.
constexpr int64_t ReservationLifetimeMs = 30LL * 24 * 3600 * 1000;

// Reserves `increment` keys of the table for the calling session and answers the highest; the block is
// that key and the ones below it. Throws the message for the caller when refused.
[[nodiscard]] int64_t ReserveKeys(const CallContext& ctx, const QString& table, int increment);

// Keys of new rows an apply stores, by table; Check refuses (EDatabaseError) a key not handed out yet
// (past the sequence) or reserved by another company only. Checked once per table in the apply's
// transaction. A key no block here covers is taken: a device keeps its blocks across sign-ins and may
// hold blocks reserved before this record of them (or on a copy of the database).
class NewKeys
{
public:
    void Add(const QString& table, int64_t key) { m_keys[table].append(key); }
    void Check(QSqlDatabase& db, const CallContext& ctx) const;

private:
    QHash<QString, QList<int64_t>> m_keys;
};
