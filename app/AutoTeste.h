#pragma once

class QQmlEngine;
class QQuickWindow;
class TFPrincipal;
class THospedeiroViewsQml;

// The program's own check (`Varizo --self-test`): compiles every QML file of every UI module and
// builds every screen with its view in the real window, with every message box answered by its
// default button. Returns 0, or 1 after naming on stderr each file or view that failed.
int ExecutarAutoTeste(TFPrincipal& principal, THospedeiroViewsQml& hospedeiro, QQmlEngine& engine,
                      QQuickWindow& janela);
