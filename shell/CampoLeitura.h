#pragma once

#include "ControlModels.h"

#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>

// A field for keyboard-emulating bar-code scanners: each reading is a burst of characters ended by
// Enter, and readings often come back to back. The view hands every key to this model instead of
// editing text itself, so a reading is closed the moment its Enter arrives: characters that come
// while the previous reading is still being handled (a wait box or a question lets events through)
// start the next reading instead of landing in, or being wiped from, the one in hand. Readings are
// handled one at a time, in the order they were read, each exactly once.
class TCampoLeitura : public TEditModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen's presenter")
    Q_PROPERTY(bool retido READ Retido NOTIFY retidoChanged)
    Q_PROPERTY(int pendentes READ Pendentes NOTIFY pendentesChanged)

public:
    // Handles one reading; false when it failed and its text should stay in view.
    using THandler = std::function<bool(const QString& Leitura)>;

    explicit TCampoLeitura(const QString& name, QObject* parent = nullptr);

    THandler AoLer;

    // Key input from the view: printable text, the Enter key, the erase key.
    Q_INVOKABLE void Tecla(const QString& Texto);
    Q_INVOKABLE void Enter();
    Q_INVOKABLE void Apagar();
    // Text that arrived as a whole (an on-screen keyboard's composition or a paste).
    Q_INVOKABLE void Substituir(const QString& Texto);

    // A failed reading is shown until the next key: typing then starts afresh, Enter reads it again.
    [[nodiscard]] bool Retido() const { return FRetido; }
    // Readings closed by Enter and not yet handled.
    [[nodiscard]] int Pendentes() const { return static_cast<int>(FFila.size()); }

signals:
    void retidoChanged();
    void pendentesChanged();
    // Every reading handed to the handler, in order (also when there is no handler).
    void lido(const QString& Leitura);

private:
    void Processar();
    void SetRetido(bool Valor);

    QStringList FFila;
    bool FProcessando = false;
    bool FRetido = false;
};
