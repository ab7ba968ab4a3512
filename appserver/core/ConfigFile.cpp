/*
 * Turns a "key = value" configuration file into command-line arguments, and reads a password from
 * a file that only its owner may access. Both functions report every problem by throwing Exception
 * with the file's path, and for the configuration file also its line number.
 */
#include "ConfigFile.h"

#include "Exceptions.h"

#include <QFile>
#include <QFileDevice>

#include <algorithm>

QStringList ArgumentsWithConfigFile(const QStringList& arguments, const QList<QCommandLineOption>& options,
                                    const QString& file, const QStringList& notAllowed)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Exception("não foi possível ler o arquivo de configuração: " + file);
    QStringList fromFile;
    int lineNumber = 0;
    while (!f.atEnd()) {
        ++lineNumber;
        // Each line is decoded as UTF-8 and trimmed, so an indented "# note" still counts as a
        // comment.
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QString where = QString("%1:%2: ").arg(file).arg(lineNumber);
        const qsizetype eq = line.indexOf('=');
        // Covers both a line with no '=' (indexOf gives -1) and a line with an empty key such as
        // "= x" (indexOf gives 0).
        if (eq <= 0)
            throw Exception(where + "esperado chave = valor");
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        // A key matches if it is any of the option's names, not only its long one.
        const auto option = std::find_if(options.begin(), options.end(),
                                         [&](const QCommandLineOption& o) { return o.names().contains(key); });
        if (option == options.end() || notAllowed.contains(key))
            throw Exception(where + "chave desconhecida ou não permitida no arquivo: " + key);
        // An option without a value name is a flag. "true" adds "--key" and "false" adds nothing,
        // so a file can never switch off a flag given on the command line.
        if (option->valueName().isEmpty()) {
            if (value == "true")
                fromFile << "--" + key;
            else if (value != "false")
                throw Exception(where + key + " aceita true ou false");
        }
        else
            fromFile << "--" + key << value;
    }
    // For example, {prog, --port, 1} and a file holding "listen = x" give {prog, --listen, x,
    // --port, 1}. The command line's copy of an option comes later, so the parser takes that one.
    QStringList out{arguments.value(0)};
    out += fromFile;
    out += arguments.mid(1);
    return out;
}

QString ReadSecretFile(const QString& path)
{
    QFile f(path);
    if (!f.exists())
        throw Exception("arquivo de senha não encontrado: " + path);
    // Only the group and other read and write bits are checked; execute bits do not matter.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther;
    if (f.permissions() & others)
        throw Exception("o arquivo de senha pode ser lido por outros usuários (use chmod 600): " + path);
    if (!f.open(QIODevice::ReadOnly))
        throw Exception("não foi possível ler o arquivo de senha: " + path);
    // Only the first line is read. Trailing '\n' and '\r' characters are stripped, so "pw\r\n"
    // gives "pw". Spaces are kept as part of the secret.
    QByteArray line = f.readLine();
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}
