#pragma once
// Driving a screen through the real window as a person would: taps (a press, the events it causes,
// then the release), keys, and boxes answered by a tap on their button. The boxes are shown by the
// program's own dialog layer, which waits for the answer in a nested event loop as on the device.
//
// TEntregaDeEntrada watches the window's input events while they are delivered: a nested event loop
// (a box, a server call that waits, the wait box painting) run from inside one of them is counted,
// with what was being delivered, since it lets the delivery go on over a changed scene.
#include "CamadaDialogos.h"
#include "ClassCaixasDeDialogos.h"
#include "UPaiPrincipal.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

class TEntregaDeEntrada : public QObject
{
public:
    explicit TEntregaDeEntrada(QQuickWindow& Janela) : FJanela(Janela)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~TEntregaDeEntrada() override { QCoreApplication::instance()->removeEventFilter(this); }

    [[nodiscard]] bool Entregando() const { return FProfundidade > 0; }
    // One line per nested event loop seen inside an input event: the event being delivered.
    QStringList LacosDentro;

protected:
    bool eventFilter(QObject* Alvo, QEvent* Evento) override
    {
        const QEvent::Type tipo = Evento->type();
        if (FProfundidade > 0 && (tipo == QEvent::Timer || tipo == QEvent::MetaCall)) {
            if (FUltimoLaco != FEntregaAtual)
                LacosDentro << FEntregaAtual;
            FUltimoLaco = FEntregaAtual;
        }
        if (Alvo != &FJanela || !Entrada(tipo))
            return false;
        const QString antes = FEntregaAtual;
        FEntregaAtual = QStringLiteral("%1 #%2").arg(int(tipo)).arg(++FEntregas);
        ++FProfundidade;
        const auto fim = qScopeGuard([&] {
            --FProfundidade;
            FEntregaAtual = antes;
        });
        static_cast<QObject&>(FJanela).event(Evento);
        return true;
    }

private:
    static bool Entrada(QEvent::Type tipo)
    {
        switch (tipo) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            return true;
        default:
            return false;
        }
    }

    QQuickWindow& FJanela;
    int FProfundidade = 0;
    int FEntregas = 0;
    QString FEntregaAtual;
    QString FUltimoLaco;
};

// The visible item of that object name, anywhere in the window.
inline QQuickItem* ItemNaJanela(QQuickWindow& Janela, const QString& Nome)
{
    QList<QQuickItem*> pilha{Janela.contentItem()};
    while (!pilha.isEmpty()) {
        QQuickItem* item = pilha.takeFirst();
        if (item->objectName() == Nome && item->isVisible() && item->height() > 0)
            return item;
        pilha << item->childItems();
    }
    return nullptr;
}

// A tap on the middle of the item: the press with what it causes, then the release.
inline void Tocar(QQuickWindow& Janela, QQuickItem* Item)
{
    const QPoint ponto = Item->mapToScene(QPointF(Item->width() / 2, Item->height() / 2)).toPoint();
    QTest::mousePress(&Janela, Qt::LeftButton, Qt::NoModifier, ponto);
    QTest::mouseRelease(&Janela, Qt::LeftButton, Qt::NoModifier, ponto);
}

inline void DigitarNaJanela(QQuickWindow& Janela, const QString& Texto)
{
    for (const QChar c : Texto)
        QTest::keyClick(&Janela, c.toLatin1());
}

// The dialog layer as the dialog service; every box is answered by a tap on its OK (or "Sim") once
// it shows. What the boxes said is kept in order.
class TCaixasNaJanela
{
public:
    TCaixasNaJanela(TCamadaDialogos& Camada, QQuickWindow& Janela)
        : FCamada(Camada), FJanela(Janela), FAnterior(TCaixasDeDialogo::Servico())
    {
        TCaixasDeDialogo::SetServico(&FCamada);
        FConexao = QObject::connect(&FCamada, &TCamadaDialogos::CaixaChanged, [this] {
            const bool visivel = FCamada.Visivel();
            if (visivel && !FAberta) {
                Mensagens << FCamada.Mensagem();
                QTimer::singleShot(30, &FCamada, [this] { Responder(); });
            }
            FAberta = visivel;
        });
    }
    ~TCaixasNaJanela()
    {
        QObject::disconnect(FConexao);
        TCaixasDeDialogo::SetServico(FAnterior);
    }
    TCaixasNaJanela(const TCaixasNaJanela&) = delete;
    TCaixasNaJanela& operator=(const TCaixasNaJanela&) = delete;

    QStringList Mensagens;

private:
    void Responder()
    {
        QQuickItem* botao = ItemNaJanela(FJanela, FCamada.Confirmacao() ? QStringLiteral("BtnSim") : QStringLiteral("BtnOK"));
        if (botao)
            Tocar(FJanela, botao);
        else
            FCamada.Responder(FCamada.Confirmacao() ? mrYes : mrOk);
    }

    TCamadaDialogos& FCamada;
    QQuickWindow& FJanela;
    IDialogService* FAnterior;
    QMetaObject::Connection FConexao;
    bool FAberta = false;
};
