#pragma once

#include <QString>

// Device services: the telephone and the values that describe this device.
class TUtilUX
{
public:
    // Asks the platform's dialling service to call Numero; does nothing where there is none.
    static void FazerLigacaoTelefonica(const QString& Numero);
    [[nodiscard]] static bool VerificarServicoTelefonico();

    [[nodiscard]] static QString Device_Nome();
    [[nodiscard]] static QString Device_Modelo();
    [[nodiscard]] static QString Device_Serie();
    [[nodiscard]] static QString Device_OS();
    [[nodiscard]] static QString Device_Versao();
    [[nodiscard]] static QString Device_IP();
};
