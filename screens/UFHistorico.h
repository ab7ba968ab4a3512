#pragma once

#include "ControlModels.h"
#include "DateTime.h"
#include "ListModels.h"
#include "UPai.h"

class IServidorCiclo;

// Who changed what in one cycle (or in one of its records), newest first, one line per change in the
// operator's words: "Quantidade 10 → 12, OPERADOR, 14/12/2026 08:31, tablet LINHA-3".
// Parameters: the cycle's code and, to show one record's changes only, the record's key (0: all).
class TFHistorico : public TFPai
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are created by the main form")
    Q_PROPERTY(TListBoxModel* LbxHistorico MEMBER LbxHistorico CONSTANT)
    Q_PROPERTY(TLabelModel* LblTitulo MEMBER LblTitulo CONSTANT)
    Q_PROPERTY(TLabelModel* LblMensagem MEMBER LblMensagem CONSTANT)

public:
    static inline const QString Titulo = QStringLiteral("Histórico");

    explicit TFHistorico(TServicos& Servicos);

    // Opens the page over `origem` for a cycle, or for one record of it.
    static TFHistorico* Abrir(TFPai& origem, int32_t ciclo, int32_t registro = 0);

    [[nodiscard]] QString NomeView() const override { return QStringLiteral("UFHistorico"); }
    void ProcessarParametros(const TVariantArray& Parametros) override;
    void FormShow() override;
    void HardwareBackButtonTap() override;

    Q_INVOKABLE void BtnVoltarClick();

    // One row of the trail as the server lists it.
    struct TAlteracao
    {
        QString Tabela;
        QString Operacao; // I, A, E
        int Tipo = -1;    // a record's process, a detail's kind (-1: none)
        int64_t Chave = 0;
        QString Alteracoes; // [[column, old, new], ...] as JSON text
        QString Usuario;
        TDateTime Momento = 0;
        QString Dispositivo; // the session's name=value lines
    };
    // Heading ("Alteração — Item produzido 1234") and line of a change.
    [[nodiscard]] static QString Cabecalho(const TAlteracao& a);
    [[nodiscard]] static QString Linha(const TAlteracao& a);

    // The server to ask; the session's by default (tests may count its calls).
    void SetServidor(std::shared_ptr<IServidorCiclo> servidor) { FServidor = std::move(servidor); }

    TListBoxModel* LbxHistorico;
    TLabelModel* LblTitulo;
    TLabelModel* LblMensagem;

private:
    void Carregar();

    int32_t FCiclo = 0;
    int32_t FRegistro = 0;
    std::shared_ptr<IServidorCiclo> FServidor;
};
