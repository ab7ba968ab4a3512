/*
 * Implements the work post. The code and description setters store and then notify. Assign copies
 * those two fields through the setters, and copies the responsible employee and the sector only
 * where the source has them. The property table lists both links as read-only Object entries.
 */
#include "ERP.PCP.PostoDeTrabalho.h"

void TPostoDeTrabalho::SetCodigo(int32_t Value)
{
    FCodigo = Value;
    Notify(QStringLiteral("Codigo"));
}

void TPostoDeTrabalho::SetDescricao(const QString& Value)
{
    FDescricao = Value;
    Notify(QStringLiteral("Descricao"));
}

void TPostoDeTrabalho::Assign(TClasseBase* AObj) const
{
    auto* target = AssignTarget<TPostoDeTrabalho>(AObj);
    target->SetCodigo(FCodigo);
    target->SetDescricao(FDescricao);
    if (FPessoaResponsavel.Existe())
        FPessoaResponsavel.Get()->Assign(target->PessoaResponsavel());
    // The sector is a TSetor, so this calls the Assign that TSetor inherits from
    // TCentroDeTrabalho.
    if (FSetor.Existe())
        FSetor.Get()->Assign(target->Setor());
}

const TPropertyTable& TPostoDeTrabalho::TabelaDePropriedades()
{
    using T = TPostoDeTrabalho;
    static const TPropertyTable table = TPropertyTableBuilder<T>(&TClasseBase::TabelaDePropriedades())
                                            .Integer("Codigo", &T::Codigo, &T::SetCodigo)
                                            .Text("Descricao", &T::Descricao, &T::SetDescricao)
                                            .Object("PessoaResponsavel", &T::PessoaResponsavel)
                                            .Object("Setor", &T::Setor)
                                            .Build();
    return table;
}
