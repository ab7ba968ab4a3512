/*
 * TCentroDeTrabalho setters store the value and notify observers by property name. Assign copies
 * through those setters, so the target's observers hear Codigo, Descricao and QuantidadeDePessoas,
 * in that order. TProcesso extends both the copy and the property table with its own Setor
 * sub-object. TSetor's constructor and destructor are defaulted here.
 */
#include "ERP.PCP.CentroDeTrabalho.h"

void TCentroDeTrabalho::SetCodigo(int32_t Value)
{
    FCodigo = Value;
    Notify(QStringLiteral("Codigo"));
}

void TCentroDeTrabalho::SetDescricao(const QString& Value)
{
    FDescricao = Value;
    Notify(QStringLiteral("Descricao"));
}

void TCentroDeTrabalho::SetQuantidadeDePessoas(int32_t Value)
{
    FQuantidadeDePessoas = Value;
    Notify(QStringLiteral("QuantidadeDePessoas"));
}

void TCentroDeTrabalho::Assign(TClasseBase* AObj) const
{
    auto* target = AssignTarget<TCentroDeTrabalho>(AObj);
    target->SetCodigo(FCodigo);
    target->SetDescricao(FDescricao);
    target->SetQuantidadeDePessoas(FQuantidadeDePessoas);
    // PessoaResponsavel and FormulaDeRateio are copied only when the source created them.
    if (FPessoaResponsavel.Existe())
        FPessoaResponsavel.Get()->Assign(target->PessoaResponsavel());
    if (FFormulaDeRateio.Existe())
        FFormulaDeRateio.Get()->Assign(target->FormulaDeRateio());
}

const TPropertyTable& TCentroDeTrabalho::TabelaDePropriedades()
{
    using T = TCentroDeTrabalho;
    static const TPropertyTable table =
        TPropertyTableBuilder<T>(&TClasseBase::TabelaDePropriedades())
            .Integer("Codigo", &T::Codigo, &T::SetCodigo)
            .Text("Descricao", &T::Descricao, &T::SetDescricao)
            .Integer("QuantidadeDePessoas", &T::QuantidadeDePessoas, &T::SetQuantidadeDePessoas)
            .Object("PessoaResponsavel", &T::PessoaResponsavel)
            .Object("FormulaDeRateio", &T::FormulaDeRateio)
            .Build();
    return table;
}

TSetor::TSetor() = default;
TSetor::~TSetor() = default;

void TProcesso::Assign(TClasseBase* AObj) const
{
    auto* target = AssignTarget<TProcesso>(AObj);
    // Copies the TCentroDeTrabalho fields first, notifying the target's observers. Then it copies
    // the Setor sub-object, if the source created one.
    TCentroDeTrabalho::Assign(target);
    if (FSetor.Existe())
        FSetor.Get()->Assign(target->Setor());
}

const TPropertyTable& TProcesso::TabelaDePropriedades()
{
    // Starts from the TCentroDeTrabalho table, so a TProcesso answers to all of that table's names
    // plus Setor.
    static const TPropertyTable table =
        TPropertyTableBuilder<TProcesso>(&TCentroDeTrabalho::TabelaDePropriedades())
            .Object("Setor", &TProcesso::Setor)
            .Build();
    return table;
}
