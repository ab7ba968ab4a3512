#include "AutoTeste.h"

#include "ClassCaixasDeDialogos.h"
#include "Exceptions.h"
#include "HospedeiroViewsQml.h"
#include "UCadPerfilAcesso.h"
#include "UFCad_CicloProdutivo.h"
#include "UFCicloProdutivo.h"
#include "UFCicloProdutivo_Ajuste.h"
#include "UFCicloProdutivo_Interrupcao.h"
#include "UFCicloProdutivo_NaoConformidade.h"
#include "UFCicloProdutivo_Producao.h"
#include "UFCons_GenericaApontamento.h"
#include "UFCons_ItemApontamento.h"
#include "UFConsulta.h"
#include "UFConsultaCiclosProdutivos.h"
#include "UFFiltrosCicloProdutivo.h"
#include "UFDesempenho.h"
#include "UFHistorico.h"
#include "UHome.h"
#include "UListaPerfis.h"
#include "ULogin.h"
#include "UPrincipal.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSet>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

QStringList g_avisos;
QtMessageHandler g_anterior = nullptr;

void GuardarAviso(QtMsgType tipo, const QMessageLogContext& contexto, const QString& mensagem)
{
    if (tipo >= QtWarningMsg && !mensagem.contains(QStringLiteral("XDG_RUNTIME_DIR")))
        g_avisos << mensagem;
    if (g_anterior)
        g_anterior(tipo, contexto, mensagem);
}

void Relatar(const QString& texto)
{
    std::fprintf(stderr, "%s\n", qPrintable(texto));
}

using TFabrica = std::function<TFPai*(TServicos&)>;

template <class T>
TFabrica Fabrica()
{
    return [](TServicos& s) -> TFPai* { return new T(s); };
}

// Every screen of the program. A view whose presenter is missing here fails the check, so a new
// screen cannot skip it.
std::vector<TFabrica> Telas()
{
    return {Fabrica<TFLogin>(),
            Fabrica<TFListaPerfis>(),
            Fabrica<TFCadPerfilAcesso>(),
            Fabrica<TFHome>(),
            Fabrica<TFConsulta>(),
            Fabrica<TFCons_GenericaApontamento>(),
            Fabrica<TFCons_ItemApontamento>(),
            Fabrica<TFCad_CicloProdutivo>(),
            Fabrica<TFCicloProdutivo>(),
            Fabrica<TFCicloProdutivo_Interrupcao>(),
            Fabrica<TFCicloProdutivo_Ajuste>(),
            Fabrica<TFCicloProdutivo_Producao>(),
            Fabrica<TFCicloProdutivo_NaoConformidade>(),
            Fabrica<TFConsultaCiclosProdutivos>(),
            Fabrica<TFFiltrosCicloProdutivo>(),
            Fabrica<TFDesempenho>(),
            Fabrica<TFHistorico>()};
}

// The modules' files: name → resource path. A screen's view lives in a screen folder's module
// (Varizo/<Folder>/) and declares its presenter as `required property <Type> screen`.
struct TArquivoQml
{
    QString Caminho;
    bool ViewDeTela = false;
};

QHash<QString, TArquivoQml> ArquivosQml()
{
    static const QRegularExpression apresentador(QStringLiteral(R"(required\s+property\s+\w+\s+screen\b)"));
    QHash<QString, TArquivoQml> r;
    QDirIterator it(QStringLiteral(":/qt/qml/Varizo"), {QStringLiteral("*.qml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        QFile f(caminho);
        f.open(QIODevice::ReadOnly);
        const bool emPastaDeTelas = QFileInfo(caminho).path() != QStringLiteral(":/qt/qml/Varizo");
        r.insert(QFileInfo(caminho).completeBaseName(),
                 {caminho, emPastaDeTelas && apresentador.match(QString::fromUtf8(f.readAll())).hasMatch()});
    }
    return r;
}

} // namespace

int ExecutarAutoTeste(TFPrincipal& principal, THospedeiroViewsQml& hospedeiro, QQmlEngine& engine,
                      QQuickWindow& janela)
{
    // Every box is answered at once, as an operator tapping its default button would.
    TRespondedorRoteirizado respostas;
    g_anterior = qInstallMessageHandler(GuardarAviso);

    int falhas = 0;
    const auto arquivos = ArquivosQml();

    // 1. Every file compiles (types, imports, properties of typed presenters).
    for (auto it = arquivos.cbegin(); it != arquivos.cend(); ++it) {
        QQmlComponent componente(&engine, QUrl(QStringLiteral("qrc") + it->Caminho));
        if (componente.isError()) {
            Relatar(QStringLiteral("FALHA %1: %2").arg(it.key(), componente.errorString().trimmed()));
            ++falhas;
        }
    }

    // 2. Every screen and its view in the real window: no error, no warning.
    QSet<QString> vistas;
    for (const TFabrica& criar : Telas()) {
        g_avisos.clear();
        QString nome = QStringLiteral("?");
        try {
            std::unique_ptr<TFPai> tela(criar(principal.Servicos()));
            nome = tela->NomeView();
            vistas.insert(nome);
            hospedeiro.CriarView(tela.get());
            janela.grabWindow(); // polish, lay out and draw once, as a shown screen would
            QCoreApplication::processEvents();
            hospedeiro.RemoverView(tela.get());
            // The view goes before its presenter, as when a screen closes.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } catch (const std::exception& e) {
            g_avisos << ExceptionMessage(e);
        }
        if (!g_avisos.isEmpty()) {
            Relatar(QStringLiteral("FALHA %1:\n  %2").arg(nome, g_avisos.join(QStringLiteral("\n  "))));
            ++falhas;
        } else {
            Relatar(QStringLiteral("ok %1").arg(nome));
        }
    }
    for (auto it = arquivos.cbegin(); it != arquivos.cend(); ++it) {
        if (it->ViewDeTela && !vistas.contains(it.key())) {
            Relatar(QStringLiteral("FALHA %1: a tela não é construída pelo auto-teste").arg(it.key()));
            ++falhas;
        }
    }

    qInstallMessageHandler(g_anterior);
    Relatar(falhas ? QStringLiteral("auto-teste: %1 falha(s)").arg(falhas)
                   : QStringLiteral("auto-teste: %1 arquivos, %2 telas, sem falhas").arg(arquivos.size()).arg(vistas.size()));
    return falhas ? 1 : 0;
}
