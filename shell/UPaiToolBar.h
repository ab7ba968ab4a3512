#pragma once

#include "UPai.h"

#include <QColor>

// Base screen with a 48-high top bar holding the back button (sbtnVoltar) and the title (lblTitulo).
class TFPaiToolBar : public TFPai
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are created by the main form")
    Q_PROPERTY(QColor ToolBarCor READ ToolBarCor NOTIFY ToolBarChanged)
    Q_PROPERTY(QString lblTitulo READ lblTitulo NOTIFY ToolBarChanged)
    Q_PROPERTY(int lblTituloMargemEsquerda READ lblTituloMargemEsquerda NOTIFY ToolBarChanged)
    Q_PROPERTY(bool lblTituloCentralizado READ lblTituloCentralizado NOTIFY ToolBarChanged)

public:
    // The colour of this program's entry in the maker's table of applications.
    static constexpr QRgb CorAplicativo = 0xFF2D8426;

    explicit TFPaiToolBar(TServicos& Servicos);

    void FormCreate() override;

    Q_INVOKABLE virtual void sbtnVoltarClick();

    [[nodiscard]] QColor ToolBarCor() const { return FToolBarCor; }
    void SetToolBarCor(const QColor& c);
    [[nodiscard]] QString lblTitulo() const { return FTitulo; }
    void SetTitulo(const QString& t);
    [[nodiscard]] int lblTituloMargemEsquerda() const { return FMargemTitulo; }
    [[nodiscard]] bool lblTituloCentralizado() const { return FTituloCentralizado; }
    void SetLayoutTitulo(int margemEsquerda, bool centralizado);

signals:
    void ToolBarChanged();

private:
    QColor FToolBarCor{0xFFCDCDCDu};
    QString FTitulo = QStringLiteral("Titulo");
    int FMargemTitulo = 0;
    bool FTituloCentralizado = false;
};
