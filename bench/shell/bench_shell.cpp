// Cold start of the client to the first frame of the login screen against a bare Qt Quick window
// (each a fresh process, offscreen), and the screen switch of MostrarForm with real views.
#include "Aplicacao.h"
#include "AppFolders.h"
#include "CamadaDialogos.h"
#include "ClassCaixasDeDialogos.h"
#include "ClassControladorVersao.h"
#include "ClassSenhaLembrada.h"
#include "HospedeiroViewsQml.h"
#include "LocalDatabase.h"
#include "UHome.h"
#include "ULogin.h"
#include "UPrincipal.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

Q_IMPORT_QML_PLUGIN(VarizoPlugin)

namespace {

QString g_pasta;
std::vector<double> g_varizo;
std::vector<double> g_vazia;

void UsarPasta(const QString& pasta)
{
    AppFolders::SetExecutableFolder(pasta);
    AppFolders::SetExecutableBaseName(QStringLiteral("Varizo"));
    AppFolders::SetUserDataFolder(QDir(pasta).filePath(QStringLiteral("usuario")));
    // A machine without a session bus would make the system keychain wait for its time-out.
    TSenhaLembrada::DefinirCofreDoSistema(std::make_shared<TCofreEmArquivo>(QDir(pasta).filePath(QStringLiteral("cofre"))));
}

int FilhoSemear(const QString& pasta)
{
    UsarPasta(pasta);
    LocalDatabase db;
    TControladorVersaoApontamento(db).Atualizar();
    db.Execute(QStringLiteral("insert into PERFIL (DESCRICAO_PERF, IP_PERF, PORTA_PERF, EMPRESA_PERF, "
                              "FILTRAR_OP_POR_CODIGO_PERF) values ('Local', '127.0.0.1', 5700, 0, 1)"));
    return 0;
}

// The first frame is reported on stdout and the child leaves at once, so teardown never counts; the
// frame may come while the login is still being shown, before the main loop runs.
[[noreturn]] void AvisarPrimeiroQuadro()
{
    std::fputs("quadro\n", stdout);
    std::fflush(stdout);
    std::_Exit(0);
}

int FilhoVarizo(const QString& pasta)
{
    UsarPasta(pasta);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    TOpcoesAplicacao opcoes;
    opcoes.AoPrimeiroQuadro = [](QQuickWindow&) { AvisarPrimeiroQuadro(); };
    return ExecutarAplicacao(opcoes);
}

// Seconds from starting the child to its first frame (or to its end, for children that draw nothing);
// -1 when it failed.
double Partida(const QStringList& args, bool esperaQuadro, const QString& programa = QCoreApplication::applicationFilePath())
{
    QProcess filho;
    filho.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer relogio;
    relogio.start();
    filho.start(programa, args);
    double segundos = -1;
    if (esperaQuadro) {
        while (filho.waitForReadyRead(60000)) {
            if (filho.readAll().contains("quadro")) {
                segundos = static_cast<double>(relogio.nsecsElapsed()) / 1e9;
                break;
            }
        }
    }
    if (!filho.waitForFinished(60000) || filho.exitStatus() != QProcess::NormalExit || filho.exitCode() != 0)
        return -1;
    return esperaQuadro ? segundos : static_cast<double>(relogio.nsecsElapsed()) / 1e9;
}

// Cold starts of the client and of the minimal window, taken in turns so that the load of a shared
// machine weighs on both alike; false when a child failed.
bool MedirPartidas(int vezes)
{
    const QString minima = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("janela_vazia_minima"));
    for (int i = 0; i < vezes; ++i) {
        const double vazia = Partida({}, true, minima);
        const double login = Partida({QStringLiteral("--filho-varizo"), g_pasta}, true);
        if (vazia < 0 || login < 0)
            return false;
        if (i == 0)
            continue; // the first pair warms the file cache
        g_vazia.push_back(vazia);
        g_varizo.push_back(login);
    }
    return true;
}

void BM_MostrarForm_TrocaDeTela(benchmark::State& state)
{
    UsarPasta(g_pasta);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    TCamadaDialogos dialogos;
    TCaixasDeDialogo::SetServico(&dialogos);
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    TFPrincipal principal;
    engine.setInitialProperties({{QStringLiteral("principal"), QVariant::fromValue<QObject*>(&principal)},
                                 {QStringLiteral("dialogos"), QVariant::fromValue<QObject*>(&dialogos)}});
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Varizo/Main.qml")));
    auto* janela = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    THospedeiroViewsQml hospedeiro(engine, janela->findChild<QQuickItem*>(QStringLiteral("LayoutContainer")));
    principal.SetHospedeiroViews(&hospedeiro);
    principal.FormShow();
    principal.MostrarForm<TFHome>(principal.Referencia<TFHome>(), nullptr);
    bool home = false;
    for (auto _ : state) {
        if (home)
            principal.MostrarForm<TFHome>(principal.Referencia<TFHome>(), nullptr);
        else
            principal.MostrarForm<TFLogin>(principal.Referencia<TFLogin>(), nullptr);
        // The switch counts until the new screen has been drawn.
        (void)janela->grabWindow();
        home = !home;
    }
    principal.SetHospedeiroViews(nullptr);
    delete janela;
    TCaixasDeDialogo::SetServico(nullptr);
}

BENCHMARK(BM_MostrarForm_TrocaDeTela)->Unit(benchmark::kMillisecond);

double Mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "--filho-varizo") == 0)
        return FilhoVarizo(QString::fromLocal8Bit(argv[2]));
    if (argc >= 3 && std::strcmp(argv[1], "--filho-semear") == 0)
        return FilhoSemear(QString::fromLocal8Bit(argv[2]));

    QTemporaryDir pasta;
    g_pasta = pasta.path();
    if (Partida({QStringLiteral("--filho-semear"), g_pasta}, false) < 0) {
        std::fprintf(stderr, "não foi possível preparar a pasta do cliente\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!MedirPartidas(16)) {
        std::fprintf(stderr, "um dos programas não chegou ao primeiro quadro\n");
        return 1;
    }
    {
        const double login = Mediana(g_varizo) * 1000;
        const double vazia = Mediana(g_vazia) * 1000;
        std::printf("partida a frio até o primeiro quadro (mediana de %zu, em turnos): login %.1f ms, janela vazia %.1f ms, "
                    "razão %.2f (meta <= 2)\n",
                    g_varizo.size(), login, vazia, login / vazia);
    }
    return 0;
}
