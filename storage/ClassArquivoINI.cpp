/*
 * Keeps at most one settings file in memory, as a resolved path plus a parsed IniDocument, shared
 * by every TArquivoINI operation. Each operation opens the file through a Bracket, which works on
 * the open file when it is asked for no file or the same path. For a different path it replaces
 * the open file, and it closes only what it opened itself. Reads use the cached document. Every
 * write changes the document and then saves the whole document before returning. Values are stored
 * as text: Booleans as S/N, floats with the current decimal separator, dates in the local formats.
 */
#include "ClassArquivoINI.h"

#include "AppFolders.h"
#include "Exceptions.h"
#include "IniDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

struct OpenFile
{
    QString path;
    IniDocument document;
};

// An empty optional means no file is open.
std::optional<OpenFile>& Current()
{
    static std::optional<OpenFile> file;
    return file;
}

// A file that does not exist gives an empty document with its path, so the first write creates the
// file. An existing file that cannot be opened throws.
OpenFile Load(const QString& path)
{
    OpenFile file;
    file.path = path;
    QFile disk(path);
    if (disk.exists()) {
        if (!disk.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(path, disk.errorString()));
        file.document = IniDocument::Parse(disk.readAll());
    }
    return file;
}

void Save(const OpenFile& file)
{
    // Written through a temporary file so that a failure never leaves a truncated settings file.
    QSaveFile disk(file.path);
    // The conditions short-circuit; any failed step throws with the device's error string and
    // nothing is committed.
    if (!disk.open(QIODevice::WriteOnly) || disk.write(file.document.Serialize()) < 0 || !disk.commit())
        throw Exception(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(file.path, disk.errorString()));
}

// Opens the file for one operation and closes it at the end only when this operation opened it.
class Bracket
{
public:
    // m_opened is Abrir's result: true only when this Bracket loaded the file.
    Bracket(const QString& sLocal, const QString& sArquivo) : m_opened(TArquivoINI::Abrir(sLocal, sArquivo)) {}
    ~Bracket()
    {
        // Fechar drops the document without saving; only Commit writes to disk.
        if (m_opened)
            TArquivoINI::Fechar();
    }
    Bracket(const Bracket&) = delete;
    Bracket& operator=(const Bracket&) = delete;

    // A file is always open here, because Abrir either finds one open or loads one.
    OpenFile& File() { return *Current(); }
    void Commit() { Save(*Current()); }

private:
    bool m_opened;
};

void CheckSection(const QString& sSecao)
{
    if (sSecao.isEmpty())
        throw Exception(QStringLiteral("Seção do ini não informado."));
}

void CheckKey(const QString& sIdentificacao)
{
    if (sIdentificacao.isEmpty())
        throw Exception(QStringLiteral("Identificação da seção do ini não informado."));
}

// Uses the shortest text that reads back as the same double, with '.' swapped for the locale
// separator. For example, 2.5 with ',' gives "2,5".
QString FloatToText(double value)
{
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    return text.replace(QLatin1Char('.'), TFormatSettings::Current().DecimalSeparator);
}

// With ',' as separator, "2,5" becomes "2.5" and parses as 2.5. "2.5" alone passes through
// unchanged. "1.234,5" is rejected because it holds both characters. Parsing always uses the C
// locale.
bool TextToFloat(QString text, double& out)
{
    text = text.trimmed();
    const QChar decimal = TFormatSettings::Current().DecimalSeparator;
    if (decimal != QLatin1Char('.')) {
        if (text.contains(QLatin1Char('.')) && text.contains(decimal))
            return false;
        text.replace(decimal, QLatin1Char('.'));
    }
    bool ok = false;
    out = QLocale::c().toDouble(text, &ok);
    // "nan" and "inf" parse, but no setting means them.
    return ok && std::isfinite(out);
}

// Names are checked before the file is opened, so a bad name never touches the file. Failures
// throw; the result is always true.
bool WriteText(const QString& sSecao, const QString& sIdentificacao, const QString& text, const QString& sLocal,
               const QString& sArquivo)
{
    CheckSection(sSecao);
    CheckKey(sIdentificacao);
    Bracket bracket(sLocal, sArquivo);
    bracket.File().document.SetValue(sSecao, sIdentificacao, text);
    bracket.Commit();
    return true;
}

// Maps a value the same way the single-value Gravar overloads do. For example, true becomes "S",
// and Currency is written as a double.
QString ValueText(const Variant& value)
{
    switch (value.Type()) {
    case TVarType::Bool:
        return value.ToBool() ? QStringLiteral("S") : QStringLiteral("N");
    case TVarType::Double:
    case TVarType::Currency:
        return FloatToText(value.ToDouble());
    case TVarType::DateTime:
        return DateTimeToStr(value.ToDateTime());
    default:
        return value.ToString();
    }
}

} // namespace

// Empty arguments fall back to the executable's base name plus ".ini" and the data folder.
// Trailing slashes are chopped but one character is kept, so "/" stays "/" and "C:\Dados\" becomes
// "C:\Dados". The folder is created if missing, so even resolving a path can throw.
QString TArquivoINI::ArquivoIni(const QString& sLocal, const QString& sArquivo)
{
    QString name = sArquivo.trimmed();
    if (name.isEmpty())
        name = AppFolders::ExecutableBaseName() + QStringLiteral(".ini");
    QString folder = sLocal.trimmed();
    if (folder.isEmpty())
        folder = AppFolders::DataFolder();
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/'))))
        folder.chop(1);
    if (!QDir().mkpath(folder))
        throw Exception(QStringLiteral("Não foi possível criar a pasta %1").arg(folder));
    return QDir(folder).filePath(name);
}

// Compares paths case-insensitively, so "A.ini" matches an open "a.ini" and returns false. With
// both arguments empty, whatever file is open is used even if it is not the default.
bool TArquivoINI::Abrir(const QString& sLocal, const QString& sArquivo)
{
    auto& current = Current();
    if (current) {
        if (sLocal.isEmpty() && sArquivo.isEmpty())
            return false;
        const QString path = ArquivoIni(sLocal, sArquivo);
        if (path.toUpper() == current->path.toUpper())
            return false;
        // Closing before loading means that if Load throws, no file is left open rather than the
        // old one.
        Fechar();
        current = Load(path);
        return true;
    }
    current = Load(ArquivoIni(sLocal, sArquivo));
    return true;
}

void TArquivoINI::Fechar()
{
    Current().reset();
}

QString TArquivoINI::ArquivoAberto()
{
    return Current() ? Current()->path : QString();
}

bool TArquivoINI::Ler_Secao(const QString& sSecao, QStringList& SL, const QString& sLocal, const QString& sArquivo)
{
    CheckSection(sSecao);
    Bracket bracket(sLocal, sArquivo);
    // SL is replaced, not appended to.
    SL = bracket.File().document.SectionValues(sSecao);
    return true;
}

QString TArquivoINI::Ler(const QString& sSecao, const QString& sIdentificacao, const QString& ValorDefault,
                         const QString& sLocal, const QString& sArquivo)
{
    CheckSection(sSecao);
    CheckKey(sIdentificacao);
    Bracket bracket(sLocal, sArquivo);
    // The default applies only when the document reports no value for the key.
    return bracket.File().document.Value(sSecao, sIdentificacao).value_or(ValorDefault);
}

int TArquivoINI::Ler_Integer(const QString& sSecao, const QString& sIdentificacao, int ValorDefault,
                             const QString& sLocal, const QString& sArquivo)
{
    // The default goes in as text, so an absent key parses back to it. Unparsable text such as
    // "12a" also gives ValorDefault. Surrounding spaces are trimmed.
    const QString text = Ler(sSecao, sIdentificacao, QString::number(ValorDefault), sLocal, sArquivo);
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : ValorDefault;
}

double TArquivoINI::Ler_Float(const QString& sSecao, const QString& sIdentificacao, double ValorDefault,
                              const QString& sLocal, const QString& sArquivo)
{
    // Only the offered text is rounded to four decimals. With ',' as separator, an absent key with
    // default 1.23456 offers "1,2346" and returns 1.2346. Stored text that does not parse returns
    // the unrounded 1.23456.
    const double offered = std::round(ValorDefault * 10000.0) / 10000.0;
    const QString text = Ler(sSecao, sIdentificacao, FloatToText(offered), sLocal, sArquivo);
    double value = 0;
    return TextToFloat(text, value) ? value : ValorDefault;
}

bool TArquivoINI::Ler_Boolean(const QString& sSecao, const QString& sIdentificacao, bool ValorDefault,
                              const QString& sLocal, const QString& sArquivo)
{
    const QString text = Ler(sSecao, sIdentificacao, ValorDefault ? QStringLiteral("S") : QStringLiteral("N"),
                             sLocal, sArquivo);
    // Only an exact "S" is true: "s", "1" and "true" all read as false, even when the default is
    // true.
    return text == QLatin1String("S");
}

TDateTime TArquivoINI::Ler_Date(const QString& sSecao, const QString& sIdentificacao, TDateTime ValorDefault,
                                const QString& sLocal, const QString& sArquivo)
{
    // An absent key reads as empty text rather than a formatted default. The result is
    // ValorDefault whenever the text does not parse, and the parsed value goes through DateOf.
    const QString text = Ler(sSecao, sIdentificacao, QString(), sLocal, sArquivo);
    TDateTime value;
    return TryStrToDateTime(text, value) ? DateOf(value) : ValorDefault;
}

TDateTime TArquivoINI::Ler_DateTime(const QString& sSecao, const QString& sIdentificacao, TDateTime ValorDefault,
                                    const QString& sLocal, const QString& sArquivo)
{
    const QString text = Ler(sSecao, sIdentificacao, QString(), sLocal, sArquivo);
    TDateTime value;
    return TryStrToDateTime(text, value) ? value : ValorDefault;
}

TDateTime TArquivoINI::Ler_Time(const QString& sSecao, const QString& sIdentificacao, TDateTime ValorDefault,
                                const QString& sLocal, const QString& sArquivo)
{
    const QString text = Ler(sSecao, sIdentificacao, QString(), sLocal, sArquivo);
    TDateTime value;
    return TryStrToTime(text, value) ? value : ValorDefault;
}

// Takes no location arguments, so it reads the open file or the default one. Holding this Bracket
// across the loop lets each nested Ler find the file open and reuse the document.
QString TArquivoINI::Ler_Memo(const QString& sSecao, const QString& sIdentificacao)
{
    Bracket bracket({}, {});
    // A count edited beyond the lines the section can hold would read (and wait for) that many
    // missing keys: a memo never has more lines than its section has keys.
    const int count = std::min<qsizetype>(Ler_Integer(sSecao, sIdentificacao, 0),
                                          bracket.File().document.Keys(sSecao).size());
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines.append(Ler(sSecao, sIdentificacao + QString::number(i)));
    return lines.join(QLatin1Char('\n'));
}

bool TArquivoINI::Gravar(const QString& sSecao, const QString& sIdentificacao, const QString& ValorConteudo,
                         const QString& sLocal, const QString& sArquivo)
{
    return WriteText(sSecao, sIdentificacao, ValorConteudo, sLocal, sArquivo);
}

bool TArquivoINI::Gravar(const QString& sSecao, const QString& sIdentificacao, const char* ValorConteudo,
                         const QString& sLocal, const QString& sArquivo)
{
    // The literal is taken as UTF-8.
    return WriteText(sSecao, sIdentificacao, QString::fromUtf8(ValorConteudo), sLocal, sArquivo);
}

bool TArquivoINI::Gravar(const QString& sSecao, const QString& sIdentificacao, int ValorConteudo,
                         const QString& sLocal, const QString& sArquivo)
{
    return WriteText(sSecao, sIdentificacao, QString::number(ValorConteudo), sLocal, sArquivo);
}

bool TArquivoINI::Gravar(const QString& sSecao, const QString& sIdentificacao, int64_t ValorConteudo,
                         const QString& sLocal, const QString& sArquivo)
{
    return WriteText(sSecao, sIdentificacao, QString::number(ValorConteudo), sLocal, sArquivo);
}

bool TArquivoINI::Gravar(const QString& sSecao, const QString& sIdentificacao, long long ValorConteudo,
                         const QString& sLocal, const QString& sArquivo)
{
    return WriteText(sSecao, sIdentificacao, QString::number(ValorConteudo), sLocal, sArquivo);
}

bool TArquivoINI::Gravar(const QString& sSecao, const QString& sIdentificacao, double ValorConteudo,
                         const QString& sLocal, const QString& sArquivo)
{
    return WriteText(sSecao, sIdentificacao, FloatToText(ValorConteudo), sLocal, sArquivo);
}

bool TArquivoINI::Gravar(const QString& sSecao, const QString& sIdentificacao, bool ValorConteudo,
                         const QString& sLocal, const QString& sArquivo)
{
    return WriteText(sSecao, sIdentificacao, ValorConteudo ? QStringLiteral("S") : QStringLiteral("N"), sLocal,
                     sArquivo);
}

bool TArquivoINI::Gravar(const QString& sSecao, const QString& sIdentificacao, TDateTime ValorConteudo,
                         const QString& sLocal, const QString& sArquivo)
{
    return WriteText(sSecao, sIdentificacao, DateTimeToStr(ValorConteudo), sLocal, sArquivo);
}

bool TArquivoINI::Gravar_Date(const QString& sSecao, const QString& sIdentificacao, TDateTime ValorConteudo,
                              const QString& sLocal, const QString& sArquivo)
{
    return WriteText(sSecao, sIdentificacao, DateToStr(ValorConteudo), sLocal, sArquivo);
}

bool TArquivoINI::Gravar_Time(const QString& sSecao, const QString& sIdentificacao, TDateTime ValorConteudo,
                              const QString& sLocal, const QString& sArquivo)
{
    return WriteText(sSecao, sIdentificacao, TimeToStr(ValorConteudo), sLocal, sArquivo);
}

bool TArquivoINI::Gravar(const QString& sSecao, const QString& sIdentificacao, const QStringList& ValorConteudo,
                         const QString& sLocal, const QString& sArquivo)
{
    CheckSection(sSecao);
    CheckKey(sIdentificacao);
    Bracket bracket(sLocal, sArquivo);
    IniDocument& document = bracket.File().document;
    // For example, ["a","b"] under "Obs" writes Obs=2, Obs0=a, Obs1=b and saves once. Keys beyond
    // the new count, such as Obs2 from a longer earlier list, are not removed.
    document.SetValue(sSecao, sIdentificacao, QString::number(ValorConteudo.size()));
    for (qsizetype i = 0; i < ValorConteudo.size(); ++i)
        document.SetValue(sSecao, sIdentificacao + QString::number(i), ValorConteudo[i]);
    bracket.Commit();
    return true;
}

bool TArquivoINI::Gravar(const QStringList& sSecao, const QStringList& sIdentificacao,
                         const TVariantArray& ValorConteudo, const QString& sLocal, const QString& sArquivo)
{
    // All sizes and names are checked before the file is opened, so one bad triple means nothing
    // is written. The triples then go out in a single save.
    if (sSecao.size() != sIdentificacao.size() || sSecao.size() != ValorConteudo.size())
        throw Exception(QStringLiteral("As listas de seções, identificações e valores devem ter o mesmo tamanho."));
    for (qsizetype i = 0; i < sSecao.size(); ++i) {
        CheckSection(sSecao[i]);
        CheckKey(sIdentificacao[i]);
    }
    Bracket bracket(sLocal, sArquivo);
    IniDocument& document = bracket.File().document;
    for (qsizetype i = 0; i < sSecao.size(); ++i)
        document.SetValue(sSecao[i], sIdentificacao[i], ValueText(ValorConteudo[i]));
    bracket.Commit();
    return true;
}

bool TArquivoINI::Gravar(const QString& sSecao, const QStringList& ValorConteudo, const QString& sLocal,
                         const QString& sArquivo)
{
    CheckSection(sSecao);
    Bracket bracket(sLocal, sArquivo);
    IniDocument& document = bracket.File().document;
    QStringList names;
    // The name is the trimmed text before the first '='. A line without '=' sets an empty value, a
    // line with an empty name is skipped, and the value after '=' keeps its spaces.
    for (const QString& pair : ValorConteudo) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        const QString name = (eq < 0 ? pair : pair.left(eq)).trimmed();
        if (name.isEmpty())
            continue;
        names.append(name.toUpper());
        document.SetValue(sSecao, name, eq < 0 ? QString() : pair.mid(eq + 1));
    }
    // Removal compares names case-insensitively. For example, a section holding X and Y given
    // ["x=1"] keeps X and drops Y. An empty list removes every key of the section.
    for (const QString& key : document.Keys(sSecao))
        if (!names.contains(key.toUpper()))
            document.RemoveKey(sSecao, key);
    bracket.Commit();
    return true;
}
