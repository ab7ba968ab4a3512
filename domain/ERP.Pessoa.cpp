/*
 * Implements the person record. Its setters store and notify. ConverterTipoDePessoa maps a
 * one-letter code to tpsJuridica or tpsFisica. Assign copies the four fields through the setters,
 * and ToString joins the code with NomeRazao.
 */
#include "ERP.Pessoa.h"

void TPessoa::SetCodigo(int32_t Value)
{
    FCodigo = Value;
    Notify(QStringLiteral("Codigo"));
}

void TPessoa::SetNomeRazao(const QString& Value)
{
    FNomeRazao = Value;
    Notify(QStringLiteral("NomeRazao"));
}

void TPessoa::SetApelidoNomeFantasia(const QString& Value)
{
    FApelidoNomeFantasia = Value;
    Notify(QStringLiteral("ApelidoNomeFantasia"));
}

void TPessoa::SetTipo(TTipoDePessoa Value)
{
    FTipo = Value;
    Notify(QStringLiteral("Tipo"));
}

TTipoDePessoa TPessoa::ConverterTipoDePessoa(QChar Tipo)
{
    // Both cases are accepted: 'j' and 'J' give tpsJuridica, and 'f' and 'F' give tpsFisica.
    if (Tipo == u'J' || Tipo == u'j')
        return tpsJuridica;
    if (Tipo == u'F' || Tipo == u'f')
        return tpsFisica;
    // Any other character, including a space, throws an Exception whose message repeats the
    // character, so there is no fallback kind.
    throw Exception(QString(Tipo) + QStringLiteral(" não represent um tipo de pessoa. Utilize J ou F"));
}

void TPessoa::Assign(TClasseBase* AObj) const
{
    auto* target = AssignTarget<TPessoa>(AObj);
    target->SetCodigo(FCodigo);
    target->SetNomeRazao(FNomeRazao);
    target->SetApelidoNomeFantasia(FApelidoNomeFantasia);
    target->SetTipo(FTipo);
}

QString TPessoa::ToString() const
{
    return TextoCodigoDescricao(FCodigo, FNomeRazao);
}

const TPropertyTable& TPessoa::TabelaDePropriedades()
{
    static const TPropertyTable table = TPropertyTableBuilder<TPessoa>(&TClasseBase::TabelaDePropriedades())
                                            .Integer("Codigo", &TPessoa::Codigo, &TPessoa::SetCodigo)
                                            .Text("NomeRazao", &TPessoa::NomeRazao, &TPessoa::SetNomeRazao)
                                            .Text("ApelidoNomeFantasia", &TPessoa::ApelidoNomeFantasia,
                                                  &TPessoa::SetApelidoNomeFantasia)
                                            .Enumeration("Tipo", &TPessoa::Tipo, &TPessoa::SetTipo)
                                            .Build();
    return table;
}
