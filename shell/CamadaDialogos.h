#pragma once

#include "ClassCaixasDeDialogos.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QEventLoop;

// The dialog service of the running program: the QML layer (DialogLayer.qml) shows the top box;
// each call waits in a nested event loop until the user answers, so boxes are modal for the caller.
class TCamadaDialogos : public QObject, public IDialogService
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The dialog layer is created by the program")
    Q_PROPERTY(bool Visivel READ Visivel NOTIFY CaixaChanged)
    Q_PROPERTY(int Tipo READ Tipo NOTIFY CaixaChanged)
    Q_PROPERTY(QString Titulo READ Titulo NOTIFY CaixaChanged)
    Q_PROPERTY(QString Mensagem READ Mensagem NOTIFY CaixaChanged)
    Q_PROPERTY(bool Confirmacao READ Confirmacao NOTIFY CaixaChanged)

public:
    // The answers a box gives, for views (TCamadaDialogos.MrYes).
    enum TResultadoModal
    {
        MrNone = mrNone,
        MrOk = mrOk,
        MrCancel = mrCancel,
        MrYes = mrYes,
        MrNo = mrNo,
    };
    Q_ENUM(TResultadoModal)

    explicit TCamadaDialogos(QObject* parent = nullptr);
    ~TCamadaDialogos() override;

    int MostrarCaixa(TMsgDlgType tipo, const QString& mensagem, const QList<int>& botoes, int botaoPadrao) override;
    void MostrarErro(const QString& mensagem) override;

    // The user's answer (a TResultadoModal) to the box on top.
    Q_INVOKABLE void Responder(int resultado);

    [[nodiscard]] bool Visivel() const { return !FPilha.isEmpty(); }
    [[nodiscard]] int Tipo() const;
    [[nodiscard]] QString Titulo() const;
    [[nodiscard]] QString Mensagem() const;
    [[nodiscard]] bool Confirmacao() const;

signals:
    void CaixaChanged();

private:
    struct Caixa
    {
        TMsgDlgType Tipo;
        QString Mensagem;
        QList<int> Botoes;
        int Resultado = mrNone;
        QEventLoop* Laco = nullptr;
    };
    QList<Caixa*> FPilha;
};
