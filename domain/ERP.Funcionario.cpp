/*
 * Setters that notify observers by property name, a copy that runs the TPessoa copy first, and a
 * property table that adds Matricula and PIS to TPessoa's.
 */
#include "ERP.Funcionario.h"

void TFuncionario::SetMatricula(const QString& Value)
{
    FMatricula = Value;
    Notify(QStringLiteral("Matricula"));
}

void TFuncionario::SetPIS(const QString& Value)
{
    FPIS = Value;
    Notify(QStringLiteral("PIS"));
}

void TFuncionario::Assign(TClasseBase* AObj) const
{
    // Each Set call below fires the target's observers for that name, Matricula before PIS.
    auto* target = AssignTarget<TFuncionario>(AObj);
    TPessoa::Assign(target);
    target->SetMatricula(FMatricula);
    target->SetPIS(FPIS);
}

const TPropertyTable& TFuncionario::TabelaDePropriedades()
{
    static const TPropertyTable table =
        TPropertyTableBuilder<TFuncionario>(&TPessoa::TabelaDePropriedades())
            .Text("Matricula", &TFuncionario::Matricula, &TFuncionario::SetMatricula)
            .Text("PIS", &TFuncionario::PIS, &TFuncionario::SetPIS)
            .Build();
    return table;
}
