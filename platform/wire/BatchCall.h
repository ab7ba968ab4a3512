#pragma once

#include "DateTime.h"
#include "Variant.h"

#include <QList>
#include <QString>

#include <functional>

struct TResultadoDeChamada;
struct TRespostaDeLote;

// A batch call: several server methods in one request, through the server method
// TSMConexao.ExecutarLote (docs/protocol.md, "Batch call"). The server runs them in order, each as a
// call of its own would run, and answers each result or error in its place, with its clock's time.
// The batch travels as one ordinary call, so the call layer's lost-connection rule (reconnect, sign
// in again, repeat once) applies to the batch as a whole.
class TLoteDeChamadas
{
public:
    static inline const QString Metodo = QStringLiteral("TSMConexao.ExecutarLote");

    using TAoResponder = std::function<void(const TResultadoDeChamada&)>;

    // Adds a call; returns its position in the answer. Arguments go as they are and the server
    // converts them to the declared types (no metadata is asked for the calls inside a batch).
    // aoResponder, when given, receives the call's outcome as soon as the answer is read.
    int Adicionar(const QString& metodo, const TVariantArray& argumentos, TAoResponder aoResponder = {});
    [[nodiscard]] bool Vazio() const { return m_metodos.isEmpty(); }
    [[nodiscard]] int Tamanho() const { return int(m_metodos.size()); }
    [[nodiscard]] const QString& MetodoDe(int i) const { return m_metodos.at(i); }

    // The argument of TSMConexao.ExecutarLote: [[method, [arguments...]], ...].
    [[nodiscard]] Variant Argumento() const { return Variant(m_chamadas); }

private:
    friend TRespostaDeLote LerRespostaDeLote(const TLoteDeChamadas& lote, const Variant& resposta);
    QList<QString> m_metodos;
    QList<TAoResponder> m_aoResponder;
    TVariantArray m_chamadas;
};

// The outcome of one call of a batch.
struct TResultadoDeChamada
{
    QString Metodo;
    bool Sucesso = false;
    Variant Resultado;   // on success
    QString Mensagem;    // on failure, the server's message
    QString Classe;      // on failure, the server's error class
    // On failure, the text Valor() throws: at first the server's message with CR LF CR LF
    // "Execução do método: Class.Method" appended, as the call layer reports a single call's failure;
    // a caller that words its failures otherwise may rewrite it.
    QString Erro;

    // The result; a failure is thrown as an EServerError with Erro.
    [[nodiscard]] const Variant& Valor() const;
};

struct TRespostaDeLote
{
    TDateTime HoraDoServidor = 0; // the server's clock when it answered; 0 when it did not say
    QList<TResultadoDeChamada> Resultados;

    [[nodiscard]] const Variant& Valor(int i) const { return Resultados.at(i).Valor(); }
};

// Reads the answer of TSMConexao.ExecutarLote for the batch sent; throws EServerError when the answer
// has another shape or another number of results.
[[nodiscard]] TRespostaDeLote LerRespostaDeLote(const TLoteDeChamadas& lote, const Variant& resposta);
