/*
 * Resolves the dialog service from the dialog layer at each call and turns an unset one into an
 * Exception naming it.
 */
#include "Servicos.h"

#include "ClassCaixasDeDialogos.h"
#include "Exceptions.h"

IDialogService& TServicos::Dialogos() const
{
    IDialogService* servico = TCaixasDeDialogo::Servico();
    if (!servico)
        Ausente("Dialogos");
    return *servico;
}

void TServicos::Ausente(const char* nome)
{
    throw Exception(QStringLiteral("Serviço %1 não configurado").arg(QLatin1String(nome)));
}
