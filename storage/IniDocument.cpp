#include "IniDocument.h"

#include <QStringDecoder>

namespace {

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString DecodeText(const QByteArray& bytes, bool& bom)
{
    bom = false;
    // One mark is the file's; a second one right after it is text and stays (the decoders would
    // otherwise drop it, and every write would lose one more).
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bom = true;
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
        return decoder(bytes.mid(3));
    }
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        auto encoding = bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE;
        QStringDecoder decoder(encoding, QStringConverter::Flag::ConvertInitialBom);
        return decoder(bytes.mid(2));
    }
    QStringDecoder decoder(QStringConverter::Utf8);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return QString::fromLatin1(bytes);
    return text;
}

// Whitespace and stray byte-order marks around a line, a name or a value are not part of them (a mark
// left at the start of a key would otherwise be read as the file's own on the next write).
QString Aparado(const QString& texto)
{
    auto branco = [](QChar c) { return c.isSpace() || c == QChar(0xFEFF); };
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && branco(texto[inicio]))
        ++inicio;
    while (fim > inicio && branco(texto[fim - 1]))
        --fim;
    return texto.mid(inicio, fim - inicio);
}

} // namespace

IniDocument IniDocument::Parse(const QByteArray& bytes)
{
    IniDocument doc;
    const QString text = DecodeText(bytes, doc.m_bom);
    doc.m_crlf = text.contains(QLatin1String("\r\n"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString raw = lines[i];
        // Stray carriage returns at a line's end are line-end noise: a file written back must not
        // grow a CR LF out of them and change its line ends on the next write.
        while (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        if (i == lines.size() - 1 && raw.isEmpty())
            break; // the line break that ends the file
        const QString trimmed = Aparado(raw);
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.contains(QLatin1Char(']'))) {
            Section section;
            section.name = Aparado(trimmed.mid(1, trimmed.indexOf(QLatin1Char(']')) - 1));
            section.header = raw;
            doc.m_sections.append(section);
            continue;
        }
        Line line;
        line.text = raw;
        const qsizetype eq = raw.indexOf(QLatin1Char('='));
        if (eq > 0 && !trimmed.startsWith(QLatin1Char(';')) && !Aparado(raw.left(eq)).isEmpty()) {
            line.isEntry = true;
            line.key = Aparado(raw.left(eq));
            line.value = Aparado(raw.mid(eq + 1));
        }
        doc.m_sections.last().lines.append(line);
    }
    return doc;
}

QByteArray IniDocument::Serialize() const
{
    const QString eol = m_crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString out;
    for (const Section& section : m_sections) {
        if (!section.header.isEmpty())
            out += section.header + eol;
        for (const Line& line : section.lines)
            out += (line.isEntry ? line.key + QLatin1Char('=') + line.value : line.text) + eol;
    }
    QByteArray bytes = out.toUtf8();
    if (m_bom)
        bytes.prepend("\xEF\xBB\xBF");
    return bytes;
}

QString IniDocument::EncodeValue(const QString& value)
{
    QString text = value;
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (text.isEmpty())
        return text;
    const bool edgeBlank = Aparado(text).size() != text.size();
    const bool looksQuoted = text.size() >= 2 && text.front() == QLatin1Char('"') && text.back() == QLatin1Char('"');
    if (edgeBlank || looksQuoted)
        return QLatin1Char('"') + text + QLatin1Char('"');
    return text;
}

QString IniDocument::DecodeValue(const QString& stored)
{
    if (stored.size() >= 2 && stored.front() == QLatin1Char('"') && stored.back() == QLatin1Char('"'))
        return stored.mid(1, stored.size() - 2);
    return stored;
}

int IniDocument::FindSection(const QString& name) const
{
    for (int i = 1; i < m_sections.size(); ++i)
        if (SameName(m_sections[i].name, name))
            return i;
    return -1;
}

int IniDocument::FindKey(const Section& section, const QString& key)
{
    for (int i = 0; i < section.lines.size(); ++i)
        if (section.lines[i].isEntry && SameName(section.lines[i].key, key))
            return i;
    return -1;
}

std::optional<QString> IniDocument::Value(const QString& section, const QString& key) const
{
    const int s = FindSection(section);
    if (s < 0)
        return std::nullopt;
    const int k = FindKey(m_sections[s], key);
    if (k < 0)
        return std::nullopt;
    return DecodeValue(m_sections[s].lines[k].value);
}

void IniDocument::SetValue(const QString& section, const QString& key, const QString& value)
{
    if (m_sections.isEmpty())
        m_sections.append(Section{}); // a document taken over by a move keeps its leading part
    int s = FindSection(section);
    if (s < 0) {
        // A blank line between sections, as the program has always written them.
        Section& previous = m_sections.last();
        if (m_sections.size() > 1 || !previous.lines.isEmpty())
            if (previous.lines.isEmpty() || !previous.lines.last().text.trimmed().isEmpty()
                || previous.lines.last().isEntry)
                previous.lines.append(Line{});
        Section created;
        created.name = section;
        created.header = QLatin1Char('[') + section + QLatin1Char(']');
        m_sections.append(created);
        s = int(m_sections.size()) - 1;
    }
    Section& target = m_sections[s];
    const QString stored = EncodeValue(value);
    const int k = FindKey(target, key);
    if (k >= 0) {
        target.lines[k].value = stored;
        return;
    }
    Line line;
    line.isEntry = true;
    line.key = key;
    line.value = stored;
    // After the section's last entry, so trailing blank lines keep separating sections.
    int insertAt = 0;
    for (int i = 0; i < target.lines.size(); ++i)
        if (target.lines[i].isEntry || !target.lines[i].text.trimmed().isEmpty())
            insertAt = i + 1;
    target.lines.insert(insertAt, line);
}

void IniDocument::RemoveKey(const QString& section, const QString& key)
{
    const int s = FindSection(section);
    if (s < 0)
        return;
    for (int k = FindKey(m_sections[s], key); k >= 0; k = FindKey(m_sections[s], key))
        m_sections[s].lines.removeAt(k);
}

QStringList IniDocument::SectionValues(const QString& section) const
{
    QStringList result;
    const int s = FindSection(section);
    if (s < 0)
        return result;
    for (const Line& line : m_sections[s].lines)
        if (line.isEntry)
            result.append(line.key + QLatin1Char('=') + DecodeValue(line.value));
    return result;
}

QStringList IniDocument::Keys(const QString& section) const
{
    QStringList result;
    const int s = FindSection(section);
    if (s < 0)
        return result;
    for (const Line& line : m_sections[s].lines)
        if (line.isEntry)
            result.append(line.key);
    return result;
}
