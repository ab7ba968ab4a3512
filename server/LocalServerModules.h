#pragma once

#include "Variant.h"

#include <QMetaObject>
#include <QString>

// The registry behind TFuncoesDataSnap::ExecuteMethods_Local: QObject classes by upper-case name,
// called through their Q_INVOKABLE methods.
void RegisterLocalClass(const QMetaObject& classe);
[[nodiscard]] Variant InvokeLocalMethod(const QString& Metodo, const TVariantArray& Parametros_Valor);

// Rows of a data packet held by a variant (0 when it holds none).
[[nodiscard]] int PacketRowCount(const Variant& pacote);
