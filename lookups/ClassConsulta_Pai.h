#pragma once

#include <Variant.h>

#include <QList>
#include <QRgb>
#include <QString>
#include <QStringList>

// Positional parameters of a lookup query (company code, sector code, flags...).
using TArrayParametros = TVariantArray;

// A query builder, default or alternative: fills SQL for the parameters and the caller's extra
// conditions. The alternative builders are class procedures of the definitions (ConsultaAlt_...).
using TMetodoMontarConsulta = void (*)(QString& SQL, const TArrayParametros& Parametros, const QString& Condicionais);

// A column of the query result shown in one part of a list item: FStyleData "text" is the item's
// own main text, any other value names an element of the item's style.
class TMapeamnetoDeCampo
{
public:
    TMapeamnetoDeCampo(const QString& NomeCampo, const QString& StyleData)
        : FNomeCampo(NomeCampo), FStyleData(StyleData)
    {
    }
    QString FNomeCampo;
    QString FStyleData;
};

// A lookup definition: what the lookup screen shows for one kind of ERP record (title, colours,
// item style and mappings), the SQL that lists the records, their order and the search filter.
// It holds no data and never talks to the server.
class TClassConsulta_Pai
{
public:
    static constexpr QRgb CorToolbarPadrao = 0xFF808080;
    static inline const QString StyleItemPadrao = QStringLiteral("ListboxItemStyle_Consulta_Simples");

    TClassConsulta_Pai();
    virtual ~TClassConsulta_Pai();
    TClassConsulta_Pai(const TClassConsulta_Pai&) = delete;
    TClassConsulta_Pai& operator=(const TClassConsulta_Pai&) = delete;

    [[nodiscard]] const QString& Titulo() const { return FTitulo; }
    void SetTitulo(const QString& v) { FTitulo = v; }
    [[nodiscard]] const QString& SubTitulo() const { return FSubTitulo; }
    void SetSubTitulo(const QString& v) { FSubTitulo = v; }
    [[nodiscard]] QRgb CorToolbar() const { return FCorToolbar; }
    void SetCorToolbar(QRgb v) { FCorToolbar = v; }
    [[nodiscard]] const QString& ItemStylePadrao() const { return FStyleItemPadrao; }
    void SetItemStylePadrao(const QString& v) { FStyleItemPadrao = v; }
    [[nodiscard]] const QList<TMapeamnetoDeCampo>& ListaMapeamentos() const { return FListaMapeamentos; }
    [[nodiscard]] TMetodoMontarConsulta MetodoMontarConsultaSelecionado() const
    {
        return FMetodoMontarConsultaSelecionado;
    }

    void AdicionarMapeamento(const QString& NomeCampo, const QString& StyleData);
    // Replaces the item style and every mapping.
    void PersonalizarMapeamento(const QString& ListboxItemStyle, const QList<TMapeamnetoDeCampo>& Mapeamentos);
    // Throws when Metodo is empty.
    void UtilizarMetodoMontarConsultaAlternativo(TMetodoMontarConsulta Metodo);
    void UtilizarMetodoMontarConsultaPadrao();

    // The SQL for these parameters and extra conditions, by the selected builder (the default one
    // when none is selected). Wrong parameters throw before anything is built.
    [[nodiscard]] QString MontarConsulta(const TArrayParametros& Parametros, const QString& Condicionais) const;

    [[nodiscard]] virtual QString CampoIndice() const = 0;
    // The filter over the loaded rows for the operator's search text.
    [[nodiscard]] virtual QString MontarFiltro(const QString& Texto) const = 0;

protected:
    virtual void MontarConsultaPadrao(QString& SQL, const TArrayParametros& Parametros,
                                      const QString& Condicionais) const = 0;
    virtual void ConfigurarMapeamentos() = 0;
    // Called by each definition's constructor (virtual calls do not reach it from the base's).
    void Configurar(const QString& Titulo, const QString& SubTitulo);

    // The common search rule: a whole number compares the code column with the text as typed,
    // anything else is looked for, upper-cased, anywhere in the description column.
    [[nodiscard]] static QString FiltroPadrao(const QString& Texto, const QString& CampoCodigo,
                                              const QString& CampoDescricao);

private:
    QString FTitulo;
    QString FSubTitulo;
    TMetodoMontarConsulta FMetodoMontarConsultaSelecionado = nullptr;
    QRgb FCorToolbar = CorToolbarPadrao;
    QString FStyleItemPadrao = StyleItemPadrao;
    QList<TMapeamnetoDeCampo> FListaMapeamentos;
};

// Helpers the builders share.
namespace TConsultaSQL {

// The lines, each followed by CR LF.
[[nodiscard]] QString Texto(const QStringList& linhas);
// Select-list lines: two blanks, the column and a comma; the last one without the comma.
void Colunas(QStringList& linhas, const QStringList& colunas);
// The inactive status code of the signed-in session; throws without a session.
[[nodiscard]] int StatusInativo();
// Text trimmed of blanks and control characters at both ends.
[[nodiscard]] QString Aparar(const QString& texto);
// True when the trimmed text is a whole 32-bit number.
[[nodiscard]] bool EhNumero(const QString& texto);
// The operator's text upper-cased with the user's locale, its quotes doubled so that it never
// leaves the filter's text literal.
[[nodiscard]] QString TextoDePesquisa(const QString& texto);

// Integer, Boolean and date parameters; a missing parameter or a failed conversion throws
// Exception(mensagem + the conversion's message).
[[nodiscard]] int32_t Inteiro(const TArrayParametros& p, int indice, const QString& mensagem);
[[nodiscard]] bool Booleano(const TArrayParametros& p, int indice, const QString& mensagem);
[[nodiscard]] double Data(const TArrayParametros& p, int indice, const QString& mensagem);
// Throws Exception(mensagem + detail) when the count differs.
void ExigirQuantidade(const TArrayParametros& p, int quantidade, const QString& mensagem);

} // namespace TConsultaSQL
