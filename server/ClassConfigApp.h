#pragma once

#include "Currency.h"

#include <QString>

#include <memory>

// The device as the sign-in request describes it. Each value is read from the system on first use
// and kept.
class TDispositivo
{
public:
    [[nodiscard]] QString Nome();               // network name, at most 15 characters
    [[nodiscard]] QString Modelo();             // "WIN32"
    [[nodiscard]] QString Serial();             // system volume serial, 8 upper-case hex digits or empty
    [[nodiscard]] static QString Plataforma() { return QStringLiteral("App"); }
    [[nodiscard]] QString SistemaOperacional(); // product name of the operating system
    [[nodiscard]] QString IP();                 // own IPv4 by resolving the host name; empty on failure
    [[nodiscard]] static QString Aplicacao() { return QStringLiteral("Varizo.exe"); }
    [[nodiscard]] Currency SistemaOperacional_Versao() const { return FSistemaOperacional_Versao; }

private:
    QString FNome;
    QString FModelo;
    QString FSerial;
    QString FSistemaOperacional;
    Currency FSistemaOperacional_Versao;
    QString FIP;
    bool FSerialLido = false;
    bool FIPLido = false;
};

// The application configuration, one instance for the run.
class TConfigApp
{
public:
    [[nodiscard]] int Codigo() const { return FCodigo; }
    void SetCodigo(int v) { FCodigo = v; }
    [[nodiscard]] QString Descricao() const { return FDescricao; }
    void SetDescricao(const QString& v) { FDescricao = v; }
    [[nodiscard]] bool HabilitaApontPorPeca() const { return FHabilitaApontPorPeca; }
    void SetHabilitaApontPorPeca(bool v) { FHabilitaApontPorPeca = v; }
    [[nodiscard]] bool HabilitaApontPotCiclo() const { return FHabilitaApontPotCiclo; }
    void SetHabilitaApontPotCiclo(bool v) { FHabilitaApontPotCiclo = v; }
    [[nodiscard]] bool PreencheQtdePrevAoAltItem() const { return FPreencheQtdePrevAoAltItem; }
    void SetPreencheQtdePrevAoAltItem(bool v) { FPreencheQtdePrevAoAltItem = v; }
    [[nodiscard]] TDispositivo& Dispositivo() { return FDispositivo; }

private:
    int FCodigo = 0;
    QString FDescricao;
    bool FHabilitaApontPorPeca = false;
    bool FHabilitaApontPotCiclo = false;
    bool FPreencheQtdePrevAoAltItem = false;
    TDispositivo FDispositivo;
};

// The one application configuration (UI thread only); created on first use.
[[nodiscard]] TConfigApp* ConfigApp();
// Replaces it (the main form creates it at start-up and frees it at the end).
void SetConfigApp(std::unique_ptr<TConfigApp> config);
