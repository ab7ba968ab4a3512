/*
 * Reads and writes the system defaults of table PADROES_SISTEMA through one buffer,
 * qryPadroesSistema, whose provider stores edits with the four statements given in the
 * constructor. Both accessors open the buffer on first use and work on its first row.
 * SetPadraoSistema appends that row on an empty table, applies the change at once and reopens the
 * buffer while the new row's key is still null.
 */
#include "UDMPrincipal.h"

#include <ClassCaixasDeDialogos.h>
#include <SqliteProvider.h>

// The insert names only SETORCICLO_PDSIS, so ID_PDSIS is left to the database; update, delete and
// fetch find the row by it.
TDMPrincipal::TDMPrincipal(LocalDatabase& conLocal) : qryPadroesSistema(QStringLiteral("qryPadroesSistema"))
{
    qryPadroesSistema.SetProvider(std::make_shared<SqliteProvider>(
        conLocal, QStringLiteral("select * from PADROES_SISTEMA"),
        TUpdateStatements{
            QStringLiteral("insert into PADROES_SISTEMA(SETORCICLO_PDSIS)\nvalues (:NEW_SETORCICLO_PDSIS)"),
            QStringLiteral("update PADROES_SISTEMA\nset SETORCICLO_PDSIS = :NEW_SETORCICLO_PDSIS\n"
                           "where ID_PDSIS = :OLD_ID_PDSIS"),
            QStringLiteral("DELETE FROM PADROES_SISTEMA\nWHERE ID_PDSIS = :OLD_ID_PDSIS"),
            QStringLiteral("select ID_PDSIS, SETORCICLO_PDSIS\nfrom PADROES_SISTEMA\nwhere ID_PDSIS = :ID_PDSIS"),
        }));
}

TDMPrincipal::~TDMPrincipal() = default;

void TDMPrincipal::AbrirSeFechada()
{
    // Only a closed buffer is opened and moved to its first row, so repeated calls do not move the
    // cursor.
    if (!qryPadroesSistema.Active()) {
        qryPadroesSistema.Open();
        qryPadroesSistema.First();
    }
}

Variant TDMPrincipal::GetPadraoSistema(TPadroesSistema campo)
{
    AbrirSeFechada();
    switch (campo) {
    case psSetorCiclo:
        return Variant(qryPadroesSistema.FieldByName(QStringLiteral("SETORCICLO_PDSIS"))->AsInteger());
    }
    // A value the switch does not handle returns an empty Variant.
    return {};
}

void TDMPrincipal::SetPadraoSistema(TPadroesSistema campo, const Variant& valor)
{
    try {
        AbrirSeFechada();
        if (qryPadroesSistema.IsEmpty())
            qryPadroesSistema.Append();
        else
            qryPadroesSistema.Edit();
        switch (campo) {
        case psSetorCiclo:
            qryPadroesSistema.FieldByName(QStringLiteral("SETORCICLO_PDSIS"))->SetAsInteger(valor.ToInt());
            break;
        }
        qryPadroesSistema.Post();
        if (qryPadroesSistema.ApplyUpdates(0) > 0) {
            const QString motivo = qryPadroesSistema.ApplyErrors().join(QLatin1Char('\n'));
            qryPadroesSistema.CancelUpdates();
            throw EDatabaseError(motivo);
        }
        // The new row's key is the database's; reading again keeps the next update on the right row.
        if (qryPadroesSistema.FieldByName(QStringLiteral("ID_PDSIS"))->IsNull()) {
            qryPadroesSistema.Close();
            qryPadroesSistema.Open();
        }
        qryPadroesSistema.First();
    } catch (const EDozEvuridException&) {
        throw;
    } catch (const std::exception& e) {
        // Any other std::exception takes the buffer out of insert or edit and is shown in a dialog
        // rather than rethrown.
        if (qryPadroesSistema.Active() && qryPadroesSistema.State() != dsBrowse)
            qryPadroesSistema.Cancel();
        TCaixasDeDialogo::Erro(QStringLiteral("Erro na gravação de um padrão do sistema"), ExceptionMessage(e));
    }
}
