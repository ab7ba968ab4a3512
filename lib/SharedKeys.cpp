/*
 * Loads the shared key values from INI-style files into one process-wide instance guarded by a
 * mutex. On first use the instance is filled from the built-in Qt resource. When a Qt application
 * object exists, a file beside the executable is read next. Carregar can later lay another file
 * over it. ReadInto assigns only the names it recognises, so each later file overrides just the
 * values it lists.
 */
#include "SharedKeys.h"

#include "Exceptions.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <mutex>

namespace {
std::mutex g_mutex;

void ReadInto(const QString& path, TChavesCompartilhadas& keys)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Exception("Não foi possível ler o arquivo de chaves: " + path);
    QTextStream in(&f);
    bool inSection = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            // Only lines under the [ChavesCompartilhadas] header count. Any other header switches
            // reading off until that header appears again.
            inSection = line.compare("[ChavesCompartilhadas]", Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (!inSection || eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        // Key names match in any case. An IndicePrograma that is not a number becomes 0 through
        // toInt.
        if (key.compare("ChavePadraoCifra", Qt::CaseInsensitive) == 0)
            keys.ChavePadraoCifra = value;
        else if (key.compare("ChaveAutenticacao", Qt::CaseInsensitive) == 0)
            keys.ChaveAutenticacao = value;
        else if (key.compare("IdentificadorConsumidor", Qt::CaseInsensitive) == 0)
            keys.IdentificadorConsumidor = value;
        else if (key.compare("IndicePrograma", Qt::CaseInsensitive) == 0)
            keys.IndicePrograma = value.toInt();
    }
}

TChavesCompartilhadas& Instance()
{
    static TChavesCompartilhadas keys = [] {
        TChavesCompartilhadas k;
        ReadInto(":/config/shared-keys.ini", k);
        // A deployment's own values sit beside the executable.
        if (QCoreApplication::instance()) {
            const QString local = QCoreApplication::applicationDirPath() + "/shared-keys.ini";
            if (QFile::exists(local))
                ReadInto(local, k);
        }
        return k;
    }();
    return keys;
}
} // namespace

const TChavesCompartilhadas& TChavesCompartilhadas::Get()
{
    std::lock_guard lock(g_mutex);
    return Instance();
}

void TChavesCompartilhadas::Carregar(const QString& path)
{
    std::lock_guard lock(g_mutex);
    // The copy takes the file's values first. If ReadInto throws, the shared instance stays
    // exactly as it was.
    TChavesCompartilhadas copy = Instance();
    ReadInto(path, copy);
    Instance() = copy;
}
