/*
 * Remembers one login token for the last user, in the system keychain through QtKeychain or, when
 * that fails, in an owner-only JSON file in the data folder. Both stores keep the secret under the
 * key SenhaUltimoUsuario as compact JSON with the normalized user and the token. Writes try the
 * keychain first and clear the file copy when that works; reads try the keychain before the file.
 */
#include "ClassSenhaLembrada.h"

#include "AppFolders.h"
#include "ClassArquivoINI.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <qt6keychain/keychain.h>

#include <Exceptions.h>
#include <cstdio>

namespace {

const QString ChaveDoSegredo = QStringLiteral("SenhaUltimoUsuario");
// Each keychain job gets five seconds; one not finished by then counts as failed.
constexpr int EsperaDoCofreMs = 5000;

std::shared_ptr<ICofreDeSenhas>& CofreInjetado()
{
    static std::shared_ptr<ICofreDeSenhas> cofre;
    return cofre;
}

// With nothing injected, each call builds a fresh TCofreDoSistema named after the executable.
std::shared_ptr<ICofreDeSenhas> CofreDoSistema()
{
    if (CofreInjetado())
        return CofreInjetado();
    return std::make_shared<TCofreDoSistema>(AppFolders::ExecutableBaseName());
}

TCofreEmArquivo CofreDeReserva()
{
    return TCofreEmArquivo(TSenhaLembrada::ArquivoDeReserva());
}

// Runs a keychain job to its end; a job that does not answer in time is left to delete itself.
bool Executar(QKeychain::Job* job)
{
    // Auto-delete is off so the job outlives its finished signal and the caller can read its
    // result before deleting it.
    job->setAutoDelete(false);
    QEventLoop loop;
    bool terminou = false;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        terminou = true;
        loop.quit();
    });
    QTimer::singleShot(EsperaDoCofreMs, &loop, &QEventLoop::quit);
    job->start();
    // A job that finishes inside start() has already set terminou, so the loop is not entered.
    if (!terminou)
        loop.exec();
    if (!terminou) {
        // The lambda captures this frame's locals, so it is cut off before they go; callers must
        // not delete a job after false.
        QObject::disconnect(job, nullptr, &loop, nullptr);
        QObject::connect(job, &QKeychain::Job::finished, job, &QObject::deleteLater);
        return false;
    }
    return true;
}

struct SegredoGuardado
{
    QString usuario;
    QString token;
};

QByteArray Empacotar(const QString& usuario, const QString& token)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("usuario"), usuario}, {QStringLiteral("token"), token}})
        .toJson(QJsonDocument::Compact);
}

std::optional<SegredoGuardado> Desempacotar(const std::optional<QByteArray>& bytes)
{
    if (!bytes)
        return std::nullopt;
    // Bytes that are not a JSON object give an empty object and so an empty token, which counts as
    // nothing stored.
    const QJsonObject json = QJsonDocument::fromJson(*bytes).object();
    SegredoGuardado segredo{json.value(QStringLiteral("usuario")).toString(),
                            json.value(QStringLiteral("token")).toString()};
    if (segredo.token.isEmpty())
        return std::nullopt;
    return segredo;
}

std::optional<SegredoGuardado> LerGuardado()
{
    if (auto segredo = Desempacotar(CofreDoSistema()->Ler(ChaveDoSegredo)))
        return segredo;
    // The file is consulted only when the keychain gives nothing usable.
    return Desempacotar(CofreDeReserva().Ler(ChaveDoSegredo));
}

} // namespace

TCofreDoSistema::TCofreDoSistema(QString servico) : m_servico(std::move(servico)) {}

bool TCofreDoSistema::Gravar(const QString& chave, const QByteArray& segredo)
{
    auto* job = new QKeychain::WritePasswordJob(m_servico);
    job->setKey(chave);
    job->setBinaryData(segredo);
    // On a timeout the job is not deleted here, as it frees itself later.
    if (!Executar(job))
        return false;
    const bool ok = job->error() == QKeychain::NoError;
    delete job;
    return ok;
}

std::optional<QByteArray> TCofreDoSistema::Ler(const QString& chave)
{
    auto* job = new QKeychain::ReadPasswordJob(m_servico);
    job->setKey(chave);
    if (!Executar(job))
        return std::nullopt;
    std::optional<QByteArray> result;
    if (job->error() == QKeychain::NoError)
        result = job->binaryData();
    delete job;
    return result;
}

void TCofreDoSistema::Apagar(const QString& chave)
{
    auto* job = new QKeychain::DeletePasswordJob(m_servico);
    job->setKey(chave);
    if (Executar(job))
        delete job;
}

TCofreEmArquivo::TCofreEmArquivo(QString caminho) : m_caminho(std::move(caminho)) {}

namespace {

QJsonObject LerConteudo(const QString& caminho)
{
    QFile arquivo(caminho);
    // A missing or unreadable file, or one that is not a JSON object, reads as empty, so a later
    // Gravar starts a fresh file with only its key.
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(arquivo.readAll()).object();
}

bool EscreverConteudo(const QString& caminho, const QJsonObject& conteudo)
{
    // Removing the last key removes the file; true when it is already absent.
    if (conteudo.isEmpty())
        return !QFile::exists(caminho) || QFile::remove(caminho);
    // Created owner-only from the first byte, then moved over the old file in one step.
    const QString temporario = caminho + QStringLiteral(".tmp");
    QFile::remove(temporario);
    QFile arquivo(temporario);
    // NewOnly refuses an existing file, hence the leftover temporary is removed first.
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    const QByteArray bytes = QJsonDocument(conteudo).toJson(QJsonDocument::Compact);
    const bool escrito = arquivo.write(bytes) == bytes.size() && arquivo.flush();
    arquivo.close();
    // On a short write, failed flush or failed rename the temporary is removed and the old file
    // stays as it was.
    if (!escrito
        || std::rename(QFile::encodeName(temporario).constData(), QFile::encodeName(caminho).constData()) != 0) {
        QFile::remove(temporario);
        return false;
    }
    return true;
}

} // namespace

bool TCofreEmArquivo::Gravar(const QString& chave, const QByteArray& segredo)
{
    QJsonObject conteudo = LerConteudo(m_caminho);
    // JSON holds text, so the bytes go in as Base64; other keys in the file are kept.
    conteudo.insert(chave, QString::fromLatin1(segredo.toBase64()));
    return EscreverConteudo(m_caminho, conteudo);
}

std::optional<QByteArray> TCofreEmArquivo::Ler(const QString& chave)
{
    const QJsonValue valor = LerConteudo(m_caminho).value(chave);
    if (!valor.isString())
        return std::nullopt;
    return QByteArray::fromBase64(valor.toString().toLatin1());
}

void TCofreEmArquivo::Apagar(const QString& chave)
{
    QJsonObject conteudo = LerConteudo(m_caminho);
    if (!conteudo.contains(chave))
        return;
    conteudo.remove(chave);
    // A failed rewrite throws, unlike Gravar, which reports through its result.
    if (!EscreverConteudo(m_caminho, conteudo))
        throw Exception(QStringLiteral("Não foi possível apagar a senha lembrada de %1").arg(m_caminho));
}

QString TSenhaLembrada::Marcador()
{
    // Eight bullets: no one types these, and upper-casing leaves them as they are.
    return QString(8, QChar(0x25CF));
}

bool TSenhaLembrada::Existe(const QString& usuario)
{
    return !Token(usuario).isEmpty();
}

QString TSenhaLembrada::Token(const QString& usuario)
{
    const auto guardado = LerGuardado();
    // A token stored for another user is not returned: the normalized names must be equal.
    if (!guardado || TCredenciais::Normalizar(guardado->usuario) != TCredenciais::Normalizar(usuario))
        return {};
    return guardado->token;
}

TCredenciais TSenhaLembrada::CredenciaisParaEntrar(const QString& usuario, const QString& senhaDigitada)
{
    // With no token for this user, the marker itself goes on to DaSenha as the typed password.
    if (senhaDigitada == Marcador()) {
        const QString token = Token(usuario);
        if (!token.isEmpty())
            return {TCredenciais::Normalizar(usuario), token};
    }
    return TCredenciais::DaSenha(usuario, senhaDigitada);
}

void TSenhaLembrada::Registrar(const QString& usuario, const QString& token, bool lembrar)
{
    // The clear-text key in the settings file is blanked on every call, whether or not anything is
    // remembered.
    TArquivoINI::Gravar(QStringLiteral("App"), ChaveDoSegredo, QString());
    if (!lembrar || token.isEmpty()) {
        Apagar();
        return;
    }
    const QByteArray segredo = Empacotar(TCredenciais::Normalizar(usuario), token);
    TCofreEmArquivo reserva = CofreDeReserva();
    // After a keychain write succeeds the file copy is removed, leaving one stored secret; the
    // file is written only when the keychain fails.
    if (CofreDoSistema()->Gravar(ChaveDoSegredo, segredo)) {
        reserva.Apagar(ChaveDoSegredo);
        return;
    }
    if (!reserva.Gravar(ChaveDoSegredo, segredo))
        throw Exception(QStringLiteral("Não foi possível guardar a senha lembrada em %1").arg(ArquivoDeReserva()));
}

void TSenhaLembrada::Apagar()
{
    CofreDoSistema()->Apagar(ChaveDoSegredo);
    CofreDeReserva().Apagar(ChaveDoSegredo);
}

void TSenhaLembrada::MigrarSenhaDoArquivoIni()
{
    const bool abriu = TArquivoINI::Abrir();
    try {
        const QString senha = TArquivoINI::Ler(QStringLiteral("App"), ChaveDoSegredo);
        if (!senha.isEmpty()) {
            const QString usuario = TArquivoINI::Ler(QStringLiteral("App"), QStringLiteral("UltimoUsuario"));
            // Registrar blanks the settings key, so the next start finds it empty and migrates
            // nothing.
            Registrar(usuario, TCredenciais::Cifrar(senha), true);
        }
    } catch (...) {
        if (abriu)
            TArquivoINI::Fechar();
        throw;
    }
    if (abriu)
        TArquivoINI::Fechar();
}

QString TSenhaLembrada::ArquivoDeReserva()
{
    return QDir(AppFolders::DataFolder()).filePath(AppFolders::ExecutableBaseName() + QStringLiteral(".credencial"));
}

void TSenhaLembrada::DefinirCofreDoSistema(std::shared_ptr<ICofreDeSenhas> cofre)
{
    // A null pointer makes CofreDoSistema build the system keychain store again.
    CofreInjetado() = std::move(cofre);
}
