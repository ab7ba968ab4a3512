#pragma once

#include <LocalDatabase.h>

#include <QString>

#include <functional>
#include <vector>

// Brings the local database and the settings file up to the version this build expects, one
// registered step at a time, and records each step reached in both places.
class TControladorVersao
{
public:
    using TMetodoDeAtualizacao = std::function<void()>;

    explicit TControladorVersao(LocalDatabase& conLocal);
    virtual ~TControladorVersao();

    // Runs the steps in order, each with the settings file open, stopping after VersaoAtual().
    void Atualizar();
    void AddMetodoDeAtualizacao(const QString& Versao, TMetodoDeAtualizacao Metodo);
    [[nodiscard]] QString GetVersaoDB();
    [[nodiscard]] static QString GetVersaoIni();

    // A version's major.minor read as a decimal number: "5.2.7" is 5.2 and "5.10" is 5.1.
    [[nodiscard]] static double ValorDaVersao(const QString& Versao);
    // <0, 0, >0 comparing the numbers to four decimals.
    [[nodiscard]] static int CompararVersoes(const QString& A, const QString& B);
    [[nodiscard]] static bool VersaoMenor(const QString& A, const QString& B) { return CompararVersoes(A, B) < 0; }

    // The version this build brings the data to.
    [[nodiscard]] static QString VersaoAtual() { return QStringLiteral("5.2"); }

protected:
    virtual void GravarVersao(const QString& Versao);
    virtual void Atualizar_0();
    virtual void CarregarMetodosDeAtualizacao() = 0;
    [[nodiscard]] virtual QString GetNomeDoArquivo() = 0;

    LocalDatabase& FConexao;

private:
    struct TPasso
    {
        QString Versao;
        TMetodoDeAtualizacao Metodo;
    };
    std::vector<TPasso> FMetodos;
};

// The steps of this program: "1.0" creates the tables, "5.1" writes the option defaults into an
// older settings file, "5.2" adds the shift columns to PERFIL.
class TControladorVersaoApontamento : public TControladorVersao
{
public:
    using TControladorVersao::TControladorVersao;

protected:
    void GravarVersao(const QString& Versao) override;
    void Atualizar_0() override;
    void CarregarMetodosDeAtualizacao() override;
    [[nodiscard]] QString GetNomeDoArquivo() override;

private:
    void Atualizar_5_1();
    void Atualizar_5_2();
};
