/*
 * Opens the HTTP transport for a server connection. When the program is linked with the
 * implementation, the weak entry point is non-null and is called directly. Otherwise the library
 * beside the executable is loaded on the first call, and its entry point is kept for the rest of
 * the run. A load failure is kept too, so every later call throws the same ESocketError without
 * trying to load again.
 */
#include "HttpTransport.h"

#include "WireErrors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

// Present when the program is linked with the implementation; otherwise null, and the module is loaded.
extern "C" IHttpTransport* varizo_open_http_transport(const char* host, int port, int https, int connectTimeoutSeconds)
    __attribute__((weak));

namespace {

using Factory = IHttpTransport* (*)(const char*, int, int, int);

QString ExecutableFolder()
{
    // Without a Qt application object, the executable's own path is read from /proc/self/exe and
    // its last component dropped.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
}

Factory LoadModule(QString& error)
{
    QLibrary module(QDir(ExecutableFolder()).filePath(QStringLiteral("varizo-http")));
    if (!module.load()) {
        error = module.errorString();
        return nullptr;
    }
    // The module stays loaded for the life of the program.
    auto factory = reinterpret_cast<Factory>(module.resolve("varizo_open_http_transport"));
    if (!factory)
        error = module.errorString();
    return factory;
}

} // namespace

std::unique_ptr<IHttpTransport> OpenHttpTransport(const std::string& host, int port, bool https,
                                                  int connectTimeoutSeconds)
{
    if (varizo_open_http_transport)
        return std::unique_ptr<IHttpTransport>(
            varizo_open_http_transport(host.c_str(), port, https ? 1 : 0, connectTimeoutSeconds));
    static QString loadError;
    static const Factory loaded = LoadModule(loadError);
    if (!loaded)
        throw ESocketError("Socket error: the HTTP module of the program could not be loaded (" + loadError + ").");
    return std::unique_ptr<IHttpTransport>(loaded(host.c_str(), port, https ? 1 : 0, connectTimeoutSeconds));
}
