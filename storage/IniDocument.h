#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The text of a settings file kept line by line, so that writing one key leaves comments, order
// and every other line as they were. Section and key names compare without regard to case.
class IniDocument
{
public:
    IniDocument() { m_sections.append(Section{}); }

    // Accepts UTF-8 with or without BOM, UTF-16 with BOM, CRLF or LF; bytes that are not UTF-8
    // are read as Latin-1 (files written by old Windows builds).
    static IniDocument Parse(const QByteArray& bytes);
    [[nodiscard]] QByteArray Serialize() const;

    [[nodiscard]] std::optional<QString> Value(const QString& section, const QString& key) const;
    void SetValue(const QString& section, const QString& key, const QString& value);
    void RemoveKey(const QString& section, const QString& key);
    // name=value lines of the section, values unquoted.
    [[nodiscard]] QStringList SectionValues(const QString& section) const;
    [[nodiscard]] QStringList Keys(const QString& section) const;

    // How a value is written: quoted when the reader would otherwise change it; line breaks
    // become spaces because a value is one line.
    [[nodiscard]] static QString EncodeValue(const QString& value);
    [[nodiscard]] static QString DecodeValue(const QString& stored);

private:
    struct Line
    {
        QString text;   // the line as read, for lines that are not key=value
        QString key;    // empty for other lines
        QString value;  // stored form (maybe quoted)
        bool isEntry = false;
    };
    struct Section
    {
        QString name;     // empty for lines before the first section
        QString header;   // the header line as read
        QList<Line> lines;
    };

    [[nodiscard]] int FindSection(const QString& name) const;
    [[nodiscard]] static int FindKey(const Section& section, const QString& key);

    QList<Section> m_sections;
    bool m_bom = false;
    bool m_crlf = false;
};
