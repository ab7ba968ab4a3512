#pragma once

#include <QString>

#include <functional>

class QQuickWindow;

// Builds the dialog layer, the main form and its window, shows the login screen and runs the loop.
struct TOpcoesAplicacao
{
    // Called once the first frame of the login screen is on screen (benchmarks); null in the program.
    std::function<void(QQuickWindow&)> AoPrimeiroQuadro;
    // `--self-test`: instead of the login, check every view (AutoTeste.h) and end with its result.
    bool AutoTeste = false;
};

int ExecutarAplicacao(const TOpcoesAplicacao& opcoes = {});
