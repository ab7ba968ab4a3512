/*
 * Declares a connection profile and the optional logging restrictions it owns, both TClassePai
 * objects copied through GetInstancia and Assign. A profile holds the server, port, company and
 * login data; its restrictions live in a separately allocated object that exists only after
 * ConfiguracoesApontamento is called or Assign copies one in. The restriction defaults mirror the
 * PERFIL table's column defaults.
 */
#pragma once

#include <ClassePai.h>

#include <QString>

#include <cstdint>
#include <memory>

// Logging restrictions of a connection profile.
class TConfiguracoesApontamento : public TClassePai
{
public:
    // Returns a new default-constructed object of this class, holding none of this object's
    // values.
    [[nodiscard]] std::unique_ptr<TClassePai> GetInstancia() const override;
    // Copies Source's seven fields into this object; Source must be a TConfiguracoesApontamento.
    void Assign(const TClassePai& Source) override;

    [[nodiscard]] int SetorUnico() const { return FSetorUnico; }
    void SetSetorUnico(int value) { FSetorUnico = value; }
    [[nodiscard]] int PostoUnico() const { return FPostoUnico; }
    void SetPostoUnico(int value) { FPostoUnico = value; }
    [[nodiscard]] bool FiltrarOpPorCodigo() const { return FFiltrarOpPorCodigo; }
    void SetFiltrarOpPorCodigo(bool value) { FFiltrarOpPorCodigo = value; }
    [[nodiscard]] bool FiltrarOpPorLote() const { return FFiltrarOpPorLote; }
    void SetFiltrarOpPorLote(bool value) { FFiltrarOpPorLote = value; }
    [[nodiscard]] bool FiltrarOpPorReferencia() const { return FFiltrarOpPorReferencia; }
    void SetFiltrarOpPorReferencia(bool value) { FFiltrarOpPorReferencia = value; }
    [[nodiscard]] bool FiltrarOpPorTurno() const { return FFiltrarOPPorTurno; }
    void SetFiltrarOpPorTurno(bool value) { FFiltrarOPPorTurno = value; }
    // -1: no single shift.
    [[nodiscard]] int16_t TurnoUnicoOp() const { return FTurnoUnicoOP; }
    void SetTurnoUnicoOp(int16_t value) { FTurnoUnicoOP = value; }

private:
    int FSetorUnico = 0;
    int FPostoUnico = 0;
    // True, as FILTRAR_OP_POR_CODIGO_PERF defaults to 1; the other filters start off like their
    // columns.
    bool FFiltrarOpPorCodigo = true;
    bool FFiltrarOpPorLote = false;
    bool FFiltrarOpPorReferencia = false;
    bool FFiltrarOPPorTurno = false;
    // -1, like the TURNO_UNICO_OP_APONTAMENTO_PERF column default.
    int16_t FTurnoUnicoOP = -1;
};

// A connection profile: one application server and the restrictions that apply through it.
class TPerfilConexao : public TClassePai
{
public:
    TPerfilConexao() = default;
    // Copying is deleted; Assign copies one profile, restrictions included, into another.
    TPerfilConexao(const TPerfilConexao&) = delete;
    TPerfilConexao& operator=(const TPerfilConexao&) = delete;

    [[nodiscard]] std::unique_ptr<TClassePai> GetInstancia() const override;
    // Copies Source into this object; the restrictions follow Source's: copied when it has them,
    // dropped when it has none.
    void Assign(const TClassePai& Source) override;

    [[nodiscard]] int Codigo() const { return FCodigo; }
    void SetCodigo(int value) { FCodigo = value; }
    [[nodiscard]] const QString& Descricao() const { return FDescricao; }
    void SetDescricao(const QString& value) { FDescricao = value; }
    [[nodiscard]] const QString& Servidor() const { return FServidor; }
    void SetServidor(const QString& value) { FServidor = value; }
    [[nodiscard]] int Porta() const { return FPorta; }
    void SetPorta(int value) { FPorta = value; }
    // 0: any company.
    [[nodiscard]] int Empresa() const { return FEmpresa; }
    void SetEmpresa(int value) { FEmpresa = value; }
    [[nodiscard]] const QString& Usuario() const { return FUsuario; }
    void SetUsuario(const QString& value) { FUsuario = value; }
    [[nodiscard]] const QString& Senha() const { return FSenha; }
    void SetSenha(const QString& value) { FSenha = value; }

    // Created on first read; the profile owns it.
    [[nodiscard]] TConfiguracoesApontamento& ConfiguracoesApontamento();
    // Lets callers test for restrictions without creating them as a side effect.
    [[nodiscard]] bool TemConfiguracoesApontamento() const { return FConfiguracoesApontamento != nullptr; }

private:
    int FCodigo = 0;
    // A new profile's description reads INDEFINIDO until set.
    QString FDescricao = QStringLiteral("INDEFINIDO");
    QString FServidor;
    int FPorta = 0;
    int FEmpresa = 0;
    QString FUsuario;
    QString FSenha;
    // Null until first requested; Assign resets it when the source has none.
    std::unique_ptr<TConfiguracoesApontamento> FConfiguracoesApontamento;
};
