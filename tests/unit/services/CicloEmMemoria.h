#pragma once

#include <ServidorCiclo.h>

#include <ClientDataSet.h>
#include <MemoryProvider.h>

#include <QHash>
#include <QStringList>

#include <functional>
#include <memory>

// The cycle provider's structure held in memory, with a scripted server around it: scalar and
// reader answers by SQL text, apportionment weights, and a count of every server request.
class TServidorEmMemoria : public IServidorCiclo
{
public:
    TServidorEmMemoria();

    // The provider's table: one row per cycle, details nested.
    std::shared_ptr<TClientDataSet> Tabela;
    std::shared_ptr<TMemoryProvider> Provider;

    TDateTime Relogio = 0;                 // DataHoraServidor and "current_timestamp"
    TVariantArray Pesos;                   // CalcularFatorRateioItens' answer
    std::function<Variant(const QString& sql)> Escalar; // other scalar queries
    std::function<Variant(const QString& sql)> Leitor;  // reader queries (a packet)
    int64_t ProximaChave = 1000;
    int Chamadas = 0;
    QStringList Metodos;   // every server request, in order
    TDataPacket UltimoPacoteItens; // what CalcularFatorRateioItens received
    TVariantArray UltimosParametros;
    Variant Previstos; // GetPecasPrevistasParaSetor's answer
    QString UltimoSQL;

    void VerificarConexao() override;
    Variant ExecuteScalar(const QString& sql) override;
    Variant ExecuteReader(const QString& sql) override;
    TDateTime DataHoraServidor() override;
    int64_t ProximoCodigo(const QString& tabela) override;
    Variant ExecuteMethods(const QString& metodo, const TVariantArray& parametros) override;
    std::shared_ptr<IDataProvider> Provedor(const QString& classe, const QString& provedor) override;
    int32_t EmpresaAtual() override { return 1; }
    int32_t StatusInativo() override { return 2; }

    // Adds a stored cycle (code, start, end, formula) to the table, returns nothing: tests then add
    // detail rows through the module and apply.
    void AdicionarCiclo(int32_t codigo, const Variant& inicio, const Variant& termino, int32_t formula,
                        int32_t setor = 10);
};
