/*
 * Holds the top-bar state for screens built on TFPaiToolBar; every setter stores its value and
 * emits ToolBarChanged, so all four QML-bound properties refresh together.
 */
#include "UPaiToolBar.h"

TFPaiToolBar::TFPaiToolBar(TServicos& Servicos) : TFPai(Servicos) {}

void TFPaiToolBar::FormCreate()
{
    // The parent's creation step runs first; after it the title layout and the bar colour are set.
    TFPai::FormCreate();
    SetLayoutTitulo(72, false);
    SetToolBarCor(QColor(CorAplicativo));
}

void TFPaiToolBar::sbtnVoltarClick()
{
    // The back button goes through Evento into the same handler as the hardware back key.
    Evento([this] { HardwareBackButtonTap(); });
}

void TFPaiToolBar::SetToolBarCor(const QColor& c)
{
    FToolBarCor = c;
    emit ToolBarChanged();
}

void TFPaiToolBar::SetTitulo(const QString& t)
{
    FTitulo = t;
    emit ToolBarChanged();
}

void TFPaiToolBar::SetLayoutTitulo(int margemEsquerda, bool centralizado)
{
    FMargemTitulo = margemEsquerda;
    FTituloCentralizado = centralizado;
    emit ToolBarChanged();
}
