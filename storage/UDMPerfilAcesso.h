#pragma once

#include "ClassPerfilConexao.h"

#include <ClientDataSet.h>
#include <LocalDatabase.h>
#include <SqliteProvider.h>

#include <memory>
#include <vector>

using TListaPerfis = std::vector<std::unique_ptr<TPerfilConexao>>;

// Reads and writes the connection profiles of table PERFIL. QryCadastro is the editing buffer the
// profile screens share: its changes are stored with the statements of UDCadastro, every value
// bound as a parameter.
class TDMPerfilAcesso
{
public:
    explicit TDMPerfilAcesso(LocalDatabase& conLocal);
    ~TDMPerfilAcesso();
    TDMPerfilAcesso(const TDMPerfilAcesso&) = delete;
    TDMPerfilAcesso& operator=(const TDMPerfilAcesso&) = delete;

    // Empties Colecao and fills it with one profile per row. Filtro is a condition written by
    // the program (never text typed by the user); empty for every profile.
    void Buscar(TListaPerfis& Colecao, const QString& Filtro = {});
    // Reopens QryCadastro with fresh rows (the code is not used).
    void AbrirCadastro(int codigo);
    // Stores QryCadastro's pending changes; a row the database refuses fails with its message.
    void GravarCadastro();
    // Deletes the current row of QryCadastro and stores the deletion.
    void ApagarRegistroSelecionado();

    [[nodiscard]] int MaiorCodigo() const { return FMaiorCodigo; }

    // Texts of the generated statements (and the one Buscar runs).
    [[nodiscard]] static TUpdateStatements ComandosDeAtualizacao();
    [[nodiscard]] static QString SqlBuscar(const QString& Filtro);

    TClientDataSet QryCadastro;
    const TUpdateStatements UDCadastro;

private:
    void CalcularMaiorCodigo();
    void NumerarNovoRegistro(TClientDataSet& dataSet);

    LocalDatabase& FConexao;
    int FMaiorCodigo = 0;
};
