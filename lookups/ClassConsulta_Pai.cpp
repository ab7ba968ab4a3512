/*
 * Implements the base lookup definition and the SQL helpers shared by every builder. A
 * definition's constructor calls Configurar, which fills the mappings and selects the default
 * builder. MontarConsulta later runs the selected builder, and the builders use the helpers to
 * check parameters, read the session's inactive status and assemble lines.
 */
#include "ClassConsulta_Pai.h"

#include <ClassSecaoAtual.h>
#include <ClientDataSet.h>

#include <QLocale>

TClassConsulta_Pai::TClassConsulta_Pai() = default;

TClassConsulta_Pai::~TClassConsulta_Pai() = default;

// Order matters: mappings are cleared before the override adds them, so a second call does not
// duplicate them, and any alternative builder chosen earlier is dropped.
void TClassConsulta_Pai::Configurar(const QString& Titulo, const QString& SubTitulo)
{
    FListaMapeamentos.clear();
    ConfigurarMapeamentos();
    UtilizarMetodoMontarConsultaPadrao();
    FTitulo = Titulo;
    FSubTitulo = SubTitulo;
}

void TClassConsulta_Pai::AdicionarMapeamento(const QString& NomeCampo, const QString& StyleData)
{
    FListaMapeamentos.append(TMapeamnetoDeCampo(NomeCampo, StyleData));
}

// The whole list is replaced, not merged; an empty list leaves no mappings.
void TClassConsulta_Pai::PersonalizarMapeamento(const QString& ListboxItemStyle,
                                                const QList<TMapeamnetoDeCampo>& Mapeamentos)
{
    FStyleItemPadrao = ListboxItemStyle;
    FListaMapeamentos.clear();
    FListaMapeamentos = Mapeamentos;
}

// The choice stays until UtilizarMetodoMontarConsultaPadrao or Configurar resets it.
void TClassConsulta_Pai::UtilizarMetodoMontarConsultaAlternativo(TMetodoMontarConsulta Metodo)
{
    if (!Metodo)
        throw Exception(QStringLiteral("O método de montar consulta alteranativo não pode ser igual a NIL"));
    FMetodoMontarConsultaSelecionado = Metodo;
}

void TClassConsulta_Pai::UtilizarMetodoMontarConsultaPadrao()
{
    FMetodoMontarConsultaSelecionado = nullptr;
}

// The builder fills an empty string; its exceptions pass to the caller, and no partial SQL is
// returned.
QString TClassConsulta_Pai::MontarConsulta(const TArrayParametros& Parametros, const QString& Condicionais) const
{
    QString sql;
    if (FMetodoMontarConsultaSelecionado)
        FMetodoMontarConsultaSelecionado(sql, Parametros, Condicionais);
    else
        MontarConsultaPadrao(sql, Parametros, Condicionais);
    return sql;
}

// The numeric path keeps Texto untrimmed and the text path trims it: "d'agua" gives the
// description column LIKE '%D''AGUA%'.
QString TClassConsulta_Pai::FiltroPadrao(const QString& Texto, const QString& CampoCodigo,
                                         const QString& CampoDescricao)
{
    if (TConsultaSQL::EhNumero(Texto))
        return CampoCodigo + QStringLiteral(" = ") + Texto;
    return CampoDescricao + QStringLiteral(" LIKE '%") + TConsultaSQL::TextoDePesquisa(TConsultaSQL::Aparar(Texto)) +
           QStringLiteral("%'");
}

namespace TConsultaSQL {

// An empty list gives an empty string; the last line also ends in CR LF.
QString Texto(const QStringList& linhas)
{
    QString r;
    for (const QString& l : linhas)
        r += l + QStringLiteral("\r\n");
    return r;
}

// ["A.X", "A.Y"] appends "  A.X," and "  A.Y"; an empty list appends nothing.
void Colunas(QStringList& linhas, const QStringList& colunas)
{
    for (qsizetype i = 0; i < colunas.size(); ++i)
        linhas << QStringLiteral("  ") + colunas.at(i) + (i + 1 < colunas.size() ? QStringLiteral(",") : QString());
}

int StatusInativo()
{
    TSecaoAtual* secao = SecaoAtual();
    if (!secao)
        throw Exception(QStringLiteral("Não há uma seção aberta para informar o status inativo"));
    return secao->ConfigSistema()->Status()->Inaivo();
}

// Every character up to U+0020 counts as blank, so tabs, CR and LF are removed too; a text made
// only of such characters gives an empty string.
QString Aparar(const QString& texto)
{
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && texto.at(inicio).unicode() <= 0x20)
        ++inicio;
    while (fim > inicio && texto.at(fim - 1).unicode() <= 0x20)
        --fim;
    return texto.mid(inicio, fim - inicio);
}

// Parses base 10 on the trimmed text: "-7" is true, while "", "12a" and values beyond 32 bits are
// false.
bool EhNumero(const QString& texto)
{
    bool ok = false;
    (void)Aparar(texto).toInt(&ok, 10);
    return ok;
}

QString TextoDePesquisa(const QString& texto)
{
    QString r = QLocale().toUpper(texto);
    r.replace(u'\'', QStringLiteral("''"));
    return r;
}

namespace {

// The reported position is one-based: index 3 of a three-element array throws "O parâmetro 4 não
// foi informado".
const Variant& Parametro(const TArrayParametros& p, int indice, const QString& mensagem)
{
    if (indice >= p.size())
        throw Exception(mensagem + QStringLiteral("O parâmetro %1 não foi informado").arg(indice + 1));
    return p.at(indice);
}

// Only Exception is caught and rethrown with mensagem before its message; other exception types
// pass unchanged.
template <class F>
auto Converter(const TArrayParametros& p, int indice, const QString& mensagem, F conversao)
{
    const Variant& v = Parametro(p, indice, mensagem);
    try {
        return conversao(v);
    } catch (const Exception& e) {
        throw Exception(mensagem + e.Message());
    }
}

} // namespace

int32_t Inteiro(const TArrayParametros& p, int indice, const QString& mensagem)
{
    return Converter(p, indice, mensagem, [](const Variant& v) { return v.ToInt(); });
}

bool Booleano(const TArrayParametros& p, int indice, const QString& mensagem)
{
    return Converter(p, indice, mensagem, [](const Variant& v) { return v.ToBool(); });
}

double Data(const TArrayParametros& p, int indice, const QString& mensagem)
{
    return Converter(p, indice, mensagem, [](const Variant& v) { return v.ToDateTime().Value(); });
}

// Exact count, so both missing and extra parameters throw.
void ExigirQuantidade(const TArrayParametros& p, int quantidade, const QString& mensagem)
{
    if (p.size() != quantidade)
        throw Exception(mensagem + QStringLiteral("Foram informados %1 parâmetros").arg(p.size()));
}

} // namespace TConsultaSQL
