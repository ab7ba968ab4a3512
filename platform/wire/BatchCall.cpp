/*
 * Builds a batch of server calls, each with an optional callback, and reads the batch reply into
 * one result per call. The reply must be [server time, results] with the results in call order.
 * Callbacks run only after every entry has been parsed.
 */
#include "BatchCall.h"

#include "WireErrors.h"

int TLoteDeChamadas::Adicionar(const QString& metodo, const TVariantArray& argumentos, TAoResponder aoResponder)
{
    // The three lists share one index, which is returned as the call's place in the batch and in
    // the reply.
    m_metodos.append(metodo);
    m_aoResponder.append(std::move(aoResponder));
    m_chamadas.append(VarArrayOf({metodo, Variant(argumentos)}));
    return int(m_metodos.size()) - 1;
}

const Variant& TResultadoDeChamada::Valor() const
{
    // Reading a failed call's value throws its error, which is the message plus the method name.
    if (!Sucesso)
        throw EServerError(Erro, Classe);
    return Resultado;
}

TRespostaDeLote LerRespostaDeLote(const TLoteDeChamadas& lote, const Variant& resposta)
{
    auto invalida = [] {
        return EServerError(QStringLiteral("Resposta inválida do servidor para um lote de chamadas"), QString());
    };
    if (!resposta.IsArray() || resposta.ToArray().size() != 2 || !resposta.ToArray()[1].IsArray())
        throw invalida();
    const TVariantArray& partes = resposta.ToArray();
    const TVariantArray resultados = partes[1].ToArray();
    // A count mismatch rejects the whole reply.
    if (resultados.size() != lote.Tamanho())
        throw invalida();
    TRespostaDeLote r;
    if (!partes[0].IsNullOrEmpty())
        r.HoraDoServidor = partes[0].ToDateTime();
    for (int i = 0; i < lote.Tamanho(); ++i) {
        const Variant& item = resultados[i];
        if (!item.IsArray() || item.ToArray().isEmpty())
            throw invalida();
        const TVariantArray& campos = item.ToArray();
        TResultadoDeChamada c;
        c.Metodo = lote.MetodoDe(i);
        // Entries are [true, result] or [false, message, class]; missing parts stay empty.
        c.Sucesso = campos[0].ToBool();
        if (c.Sucesso) {
            if (campos.size() > 1)
                c.Resultado = campos[1];
        } else {
            c.Mensagem = campos.size() > 1 ? campos[1].ToString() : QString();
            c.Classe = campos.size() > 2 ? campos[2].ToString() : QString();
            c.Erro = c.Mensagem + QStringLiteral("\r\n\r\nExecução do método: ") + c.Metodo;
        }
        r.Resultados.append(std::move(c));
    }
    // Run after parsing, so a malformed entry throws before any callback runs.
    for (int i = 0; i < lote.Tamanho(); ++i)
        if (lote.m_aoResponder[i])
            lote.m_aoResponder[i](r.Resultados[i]);
    return r;
}
